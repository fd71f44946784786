// The form rows: the slider's number field, the lists in index and text mode, the part
// rectangles, and the busy flag that keeps a row's own updates from being reported.
#include "FormFixture.h"

#include "controls/FcCheckBox.h"
#include "controls/FcColorSel.h"
#include "controls/FcComboBox.h"
#include "controls/FcEditLine.h"
#include "controls/FcSlider.h"
#include "platform/ui/UiMsg.h"
#include "scene/SceneEdit.h"


namespace {

class FcCtrlTest : public FormTest {
protected:
    // Destroys the form before the base TearDown clears the global scene pointer and releases the
    // document and owner, since the form is a member and would otherwise outlive them.
    void TearDown() override
    {
        form.Destroy();
        FormTest::TearDown();
    }
    // Sums the user field of the recorded changes, so entries with user 0 add nothing; with user
    // as 0 or 1 this is the number of user-marked changes.
    size_t Posted() const
    {
        size_t n = 0;
        for (const Change& c : form.changes) n += c.user;
        return n;
    }
    RowForm form;
};

// A negative or zero edge counts from the right: the resolved edge is width plus the edge, so -1
// with width 200 gives 199, 0 gives 200 and left -60 gives 140; positive edges pass through
// unchanged.
TEST_F(FcCtrlTest, PartRectanglesCountNegativeEdgesFromTheRight)
{
    const struct {
        Rect r;
        int width;
        Rect want;
    } cases[] = {
        {{5, 2, 50, 9}, 200, {5, 2, 50, 9}},
        {{5, 2, -1, 9}, 200, {5, 2, 199, 9}},     // stretched: ends a pixel before the width
        {{5, 2, 0, 9}, 200, {5, 2, 200, 9}},
        {{-60, 2, -1, 9}, 200, {140, 2, 199, 9}},  // the number field at the right edge
        {{-60, 2, 30, 9}, 200, {140, 2, 30, 9}},   // resolves to an empty rectangle
    };
    for (const auto& c : cases) EXPECT_EQ(FcCtrl::Resolve(c.r, c.width), c.want) << c.r.left << "," << c.r.right;
    // The last case resolves to left 140 and right 30, an empty part, and asking a row for it must
    // produce exactly one report.
    FcCtrl row;
    row.rect[0] = cases[4].r;
    row.GetRect(0, 200);
    EXPECT_EQ(reports.size(), 1u);  // an empty part is a failed traced call
}

// Typed text reaches the document only if the whole field, allowing leading or trailing spaces, is
// a plain integer in range: signs with junk, exponents, empty text, values past 1500 and numbers
// too long for an int are all dropped, while "-0" is taken as 0.
TEST_F(FcCtrlTest, NumberFieldAcceptsOnlyNumbersInRange)
{
    AddShape();
    // A range wider than the slider has pixels moves in steps of more than one.
    Build(form, [](RowForm& f) { f.AddRow(std::make_unique<FcSlider>("Angle, (%d')", 0, 1500), "styles.gradient.angle"); });
    auto* row = dynamic_cast<FcSlider*>(form.FindCtrl("angle"));
    ASSERT_GT(row->slider.step, 1);
    const struct {
        const char* text;
        int posted;  // -1: ignored
    } cases[] = {
        {"  12", 12}, {"-5", -1}, {"abc", -1}, {"1501", -1}, {"7", 7},   {"9999999999", -1},
        {"", -1},     {"+33x", -1}, {"1500", 1500}, {"-0", 0}, {"1e3", -1}, {"12 ", 12},
        {"99999999999999", -1},
    };
    // Each case starts from 40 with the change log emptied, so a rejected text is checked against
    // a known value and a single posted change.
    for (const auto& c : cases) {
        row->SetValue(40);
        form.changes.clear();
        row->edit.SetText(c.text);
        Pump();
        if (c.posted < 0) {
            EXPECT_EQ(Posted(), 0u) << c.text;
            EXPECT_EQ(row->GetValue(), 40) << c.text;  // the slider's value
            continue;
        }
        ASSERT_EQ(form.changes.size(), 1u) << c.text;
        EXPECT_EQ(form.changes[0].value, c.posted) << c.text;
        EXPECT_EQ(Get("styles.gradient.angle"), c.posted) << c.text;
        // The slider's index is the value divided by its step; with a step of 3, 1500 would land
        // on 500 and 7 on 2.
        EXPECT_EQ(row->slider.index, c.posted / row->slider.step) << c.text;
    }
}

// Once the field loses focus it shows the last typed text that was a valid in-range integer, or
// the value from before typing if none was; with range 0..100, "150" leaves 15 in force.
TEST_F(FcCtrlTest, ALeftNumberFieldShowsTheValueInForce)
{
    AddText();
    Build(form, [](RowForm& f) { f.AddRow(std::make_unique<FcSlider>("Warp Size, (%d%%)", 0, 100), "text.warp1"); });
    auto* row = dynamic_cast<FcSlider*>(form.FindCtrl("warp1"));
    struct Case {
        std::vector<const char*> keystrokes;  // the field's text after each
        int shown;                            // what it shows once left, and the text has
    };
    const Case cases[] = {
        {{"1", "15", "150"}, 15},  // the last text is out of range: 15 stays in force
        {{"4", "4e", "4e1"}, 4},   // an exponent is no integer: never 4 for "4e1"
        {{"8", "8x"}, 8},
        {{"", "-"}, 40},
        {{"6", "60"}, 60},
    };
    for (const Case& c : cases) {
        row->SetValue(40);
        {
            // The parameter is set inside a SceneEdit scope that closes before the field takes
            // focus, so the document holds 40 when typing begins.
            SceneEdit edit(*doc);
            doc->SetParam("text.warp1", 40);
        }
        row->edit.SetFocus();
        // Each SetText stands for one keystroke, so every intermediate text is seen by the row in
        // turn.
        for (const char* text : c.keystrokes) row->edit.SetText(text);
        Pump();
        form.SetFocus();
        Pump();
        EXPECT_EQ(row->edit.GetText(), std::to_string(c.shown)) << c.keystrokes.back();
        EXPECT_EQ(row->GetValue(), c.shown) << c.keystrokes.back();
        EXPECT_EQ(Get("text.warp1"), c.shown) << c.keystrokes.back();
    }
}

// SetValue from code clamps numbers to the slider range (-250 shows -100, 250 gives 100) and, for
// text, list and colour rows, reads a value through the address passed as intptr_t; none of it may
// post a change or touch the document.
TEST_F(FcCtrlTest, SettingAValueShowsItClampedAndPostsNothing)
{
    AddText();
    Build(form, [](RowForm& f) {
        f.AddRow(std::make_unique<FcSlider>("Italic, (%d%%)", -100, 100), "text.italic");
        f.AddRow(std::make_unique<FcCheckBox>("Enable Shadow"), "styles.outshad.enable");
        f.AddRow(std::make_unique<FcComboBox>("Warp:", FcComboBox::Items{"None", "Arc"}), "text.warp0");
        f.AddRow(std::make_unique<FcComboBox>("Font:",
                                              FcComboBox::Items{"Alpha Bold", "Beta Regular"}, 1), "text.font");
        f.AddRow(std::make_unique<FcEditLine>("Text:"), "text.text");
        f.AddRow(std::make_unique<FcColorSel>("Color:", 0), "styles.outshad.color");
    });
    auto* slider = dynamic_cast<FcSlider*>(form.FindCtrl("italic"));
    const std::string font = "beta regular", text = "Quill";
    const Vec3 red(0, 240, 120);
    form.changes.clear();
    const size_t before = SceneChanges();
    slider->SetValue(-250);
    EXPECT_EQ(slider->edit.GetText(), "-100");
    EXPECT_EQ(slider->slider.GetValue(), -100);
    slider->SetValue(250);
    EXPECT_EQ(slider->GetValue(), 100);
    form.FindCtrl("enable")->SetValue(1);
    form.FindCtrl("warp0")->SetValue(1);
    form.FindCtrl("font")->SetValue(reinterpret_cast<intptr_t>(&font));
    form.FindCtrl("text")->SetValue(reinterpret_cast<intptr_t>(&text));
    form.FindCtrl("color")->SetValue(reinterpret_cast<intptr_t>(&red));
    Pump();
    EXPECT_TRUE(form.changes.empty());
    EXPECT_EQ(SceneChanges(), before);
    EXPECT_EQ(form.GetCtrlValue("enable"), 1);
    EXPECT_EQ(form.GetCtrlValue("warp0"), 1);
    // A named list answers with its own entry's spelling, so "beta regular" comes back as "Beta
    // Regular".
    EXPECT_EQ(*reinterpret_cast<const std::string*>(form.GetCtrlValue("font")), "Beta Regular");
    EXPECT_EQ(*reinterpret_cast<const std::string*>(form.GetCtrlValue("text")), "Quill");
    EXPECT_EQ(*reinterpret_cast<const Vec3*>(form.GetCtrlValue("color")), red);
    // Null addresses keep what the rows show.
    form.FindCtrl("text")->SetValue(0);
    form.FindCtrl("color")->SetValue(0);
    EXPECT_EQ(*reinterpret_cast<const std::string*>(form.GetCtrlValue("text")), "Quill");
    EXPECT_EQ(*reinterpret_cast<const Vec3*>(form.GetCtrlValue("color")), red);
    EXPECT_TRUE(reports.empty());
}

// The index list's items stop at the first empty string, leaving two; any index outside 0..1 falls
// back to entry 0 without a report.
TEST_F(FcCtrlTest, ListsFallBackToTheirFirstEntryQuietly)
{
    Build(form, [](RowForm& f) {
        f.AddRow(std::make_unique<FcComboBox>("Style:",
                                              FcComboBox::Items{"Edge", "Center", "", "Hidden"}), "styles.inglow.style");
        f.AddRow(std::make_unique<FcComboBox>("Font:",
                                              FcComboBox::Items{"Alpha Bold", "Beta Regular"}, 1), "text.font");
    });
    auto* index = dynamic_cast<FcComboBox*>(form.FindCtrl("style"));
    auto* named = dynamic_cast<FcComboBox*>(form.FindCtrl("font"));
    EXPECT_EQ(index->combo.GetCount(), 2);  // the list ends at the first empty entry
    // 2 is rejected because it equals the item count.
    for (intptr_t damaged : {intptr_t(7), intptr_t(-3), intptr_t(2)}) {
        index->SetValue(1);
        index->SetValue(damaged);
        EXPECT_EQ(index->GetValue(), 0) << damaged;
    }
    const std::string missing = "Gamma Italic", exact = "Beta Regular";
    named->SetValue(reinterpret_cast<intptr_t>(&exact));
    EXPECT_EQ(named->combo.GetCurSel(), 1);
    // A name not in the list and a null address both select entry 0, unlike the edit line, where
    // null keeps the shown text.
    named->SetValue(reinterpret_cast<intptr_t>(&missing));
    EXPECT_EQ(named->combo.GetCurSel(), 0);
    named->SetValue(reinterpret_cast<intptr_t>(&exact));
    named->SetValue(0);
    EXPECT_EQ(named->combo.GetCurSel(), 0);
    EXPECT_TRUE(reports.empty());
}

// OnNotify answers 1 for a control id it does not own, and RouteToCtrls answers 0 once some row
// handled the id and 1 when none did, as for 9999.
TEST_F(FcCtrlTest, ABusyRowAnswersMinusOneAndRoutingGoesOn)
{
    Build(form, [](RowForm& f) {
        f.AddRow(std::make_unique<FcCheckBox>("Enable Glow"), "styles.outglow.enable");
        f.AddRow(std::make_unique<FcCheckBox>("Enable Shadow"), "styles.outshad.enable");
    });
    auto* glow = dynamic_cast<FcCheckBox*>(form.FindCtrl("enable"));
    // Both keys end in "enable" and FindCtrl returned the glow row, so the shadow row is fetched
    // by position.
    auto* shadow = dynamic_cast<FcCheckBox*>(form.Row(1));
    EXPECT_EQ(glow->OnNotify(shadow->id, BUTTON_CLICKED), 1);
    EXPECT_EQ(form.RouteToCtrls(shadow->id, BUTTON_CLICKED), 0);
    EXPECT_EQ(form.RouteToCtrls(9999, BUTTON_CLICKED), 1);
    Pump();
    form.changes.clear();
    // A row reporting its own value ignores what that causes in its own windows.
    struct Reentrant : FcCheckBox {
        using FcCheckBox::FcCheckBox;
        int inner = 99;
        void SetValue(intptr_t v) override
        {
            // The busy hold spans both the nested OnNotify and the base SetValue, so the notice
            // the row raises for its own id is answered -1 and not reported.
            Busy hold(busy);
            inner = OnNotify(id, BUTTON_CLICKED);
            FcCheckBox::SetValue(v);
        }
    };
    Reentrant probe("probe");
    int cid = 3000;
    ASSERT_EQ(probe.Create(&form, nullptr, Rect(5, 5, 100, 20), 200, cid), 1);
    probe.key = "styles.inglow.enable";
    probe.SetValue(1);
    EXPECT_EQ(probe.inner, -1);
    Pump();
    EXPECT_TRUE(form.changes.empty());
}

}  // namespace
