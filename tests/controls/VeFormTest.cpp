// The effect-form base: how a row's change travels to the document and the main window,
// reloading, layout and scrolling, and the numbering of the rows' windows.
#include "FormFixture.h"

#include "controls/FcCheckBox.h"
#include "controls/FcComboBox.h"
#include "controls/FcEditLine.h"
#include "controls/FcSlider.h"
#include "platform/ui/UiMsg.h"
#include "platform/window/VirtualKey.h"
#include "scene/SceneEdit.h"

namespace {

// Rows are found by the part of their path after the last dot, with case ignored (see the FindCtrl
// test below); the cast gives null when that row is missing or is not a slider.
FcSlider* SliderRow(VeForm& f, const char* name) { return dynamic_cast<FcSlider*>(f.FindCtrl(name)); }

// Five rows of every plain kind, as the shadow and general pages have them.
void ShadowRows(RowForm& f)
{
    // Each row's path says where in the document its value lives; the form reports the row under
    // its last segment, as "enable" here.
    f.AddRow(std::make_unique<FcCheckBox>("Enable Shadow"), "styles.outshad.enable");
    f.AddRow(std::make_unique<FcSlider>("Opacity, (%d%%)", 0, 100), "styles.outshad.opacity");
    f.AddRow(std::make_unique<FcSlider>("Angle, (%d')", 0, 360), "styles.outshad.angle");
    f.AddRow(std::make_unique<FcComboBox>("Composition:",
                                          FcComboBox::Items{"Overlay (Default)", "Knockout Mask", "Clipping Mask"}), "styles.general.blend");
    f.AddRow(std::make_unique<FcEditLine>("Object ID:"), "styles.general.objname");
}

// The form is a member, so every test builds into the same object and TearDown can close it.
class VeFormTest : public FormTest {
protected:
    void TearDown() override
    {
        // The form's windows are destroyed before the base fixture tears down the state they were
        // created under.
        form.Destroy();
        FormTest::TearDown();
    }
    RowForm form;
};

TEST_F(VeFormTest, AUserChangeWritesOnceNotifiesOnceAndReachesOnValueChanged)
{
    PqShape* s = AddShape();
    Build(form, ShadowRows);
    // The reports left by Build are dropped so the counts below start at zero.
    form.changes.clear();
    const size_t before = SceneChanges();

    struct Case {
        const char* what;
        std::function<void()> act;
        const char* path;
        const char* name;
        intptr_t want;
    };
    auto* check = dynamic_cast<FcCheckBox*>(form.FindCtrl("enable"));
    auto* list = dynamic_cast<FcComboBox*>(form.FindCtrl("blend"));
    auto* name = dynamic_cast<FcEditLine*>(form.FindCtrl("objname"));
    const Case cases[] = {
        {"check box", [&] { check->btn.Click(); }, "styles.outshad.enable", "enable", 1},
        {"number field", [&] { SliderRow(form, "opacity")->edit.SetText("64"); }, "styles.outshad.opacity", "opacity", 64},
        {"list", [&] { list->combo.SetCurSel(2); }, "styles.general.blend", "blend", 2},
    };
    // The counts are cumulative: after the k-th case both the document's change count and the
    // form's change list must have grown by exactly k, so a doubled write or notice shows up as a
    // mismatch.
    size_t n = 0;
    for (const Case& c : cases) {
        c.act();
        // Lets any posted notification be delivered before the document and the form are checked.
        Pump();
        ++n;
        EXPECT_EQ(Get(c.path), c.want) << c.what;
        EXPECT_EQ(SceneChanges() - before, n) << c.what;
        ASSERT_EQ(form.changes.size(), n) << c.what;
        EXPECT_EQ(form.changes.back(), (Change{c.name, c.want, 1})) << c.what;
    }
    // A text row posts its whole text on every keystroke, and the document takes it.
    name->edit.SetFocus();
    // Two keystrokes give two whole-text writes, "A" then "Ab", hence two more document changes.
    Key('A', 'A');
    Key('B', 'b');
    EXPECT_EQ(s->objname, "Ab");
    EXPECT_EQ(SceneChanges() - before, n + 2);
    EXPECT_TRUE(reports.empty());
}

TEST_F(VeFormTest, ArrowKeysOnTheSliderReachTheDocument)
{
    AddShape();
    Build(form, ShadowRows);
    FcSlider* angle = SliderRow(form, "angle");
    // The shape from AddShape starts at 30, which is the base for the arrow step.
    ASSERT_EQ(Get("styles.outshad.angle"), 30);
    angle->slider.SetFocus();
    Key(VKEY_RIGHT);
    // Reading the slider's own step keeps the expected value right whatever step the slider uses.
    const int want = 30 + angle->slider.step;
    EXPECT_EQ(Get("styles.outshad.angle"), want);
    EXPECT_EQ(angle->edit.GetText(), std::to_string(want));
    EXPECT_EQ(form.changes.back(), (Change{"angle", want, 1}));
}

TEST_F(VeFormTest, WithNothingSelectedRowsShowTheirZeroStateAndChangesStillNotify)
{
    // No shape is added, so the rows load from a document with nothing selected.
    Build(form, ShadowRows);
    form.ReloadValues();
    EXPECT_EQ(form.GetCtrlValue("enable"), 0);
    EXPECT_EQ(form.GetCtrlValue("opacity"), 0);
    EXPECT_EQ(form.GetCtrlValue("blend"), 0);
    EXPECT_EQ(SliderRow(form, "angle")->edit.GetText(), "0");
    // Every row with a path was reported, as the document gave it.
    ASSERT_EQ(form.changes.size(), 5u);
    EXPECT_EQ(form.changes[0], (Change{"enable", 0, 0}));
    form.changes.clear();
    const size_t before = SceneChanges();
    SliderRow(form, "opacity")->edit.SetText("10");
    Pump();
    EXPECT_EQ(SceneChanges() - before, 1u);
    EXPECT_EQ(form.changes, (std::vector<Change>{{"opacity", 10, 1}}));
}

TEST_F(VeFormTest, AKeyWithoutADotOnlyReachesOnValueChanged)
{
    PqShape* s = AddShape();
    Build(form, [](RowForm& f) { f.AddRow(std::make_unique<FcComboBox>("Shape Presets:",
                                                                       FcComboBox::Items{"Custom", "Line 1"}), "presets"); });
    form.changes.clear();
    const size_t before = SceneChanges();
    // Set before the change and checked after it, to show that a key without a dot leaves the
    // shape alone.
    s->cached = 1;
    dynamic_cast<FcComboBox*>(form.FindCtrl("presets"))->combo.SetCurSel(1);
    Pump();
    EXPECT_EQ(SceneChanges(), before);
    EXPECT_EQ(form.changes, (std::vector<Change>{{"presets", 1, 1}}));
    EXPECT_EQ(s->cached, 1);
    // Reloading skips it: it keeps what it shows.
    form.ReloadValues();
    EXPECT_EQ(form.GetCtrlValue("presets"), 1);
    EXPECT_EQ(form.changes.size(), 1u);
}

TEST_F(VeFormTest, RowsStackFromTheMarginAndStretchedRowsFollowTheWidth)
{
    Build(form, ShadowRows);
    // The client height is one top margin plus, for each of the five rows, a row unit and the
    // margin under it.
    const int m = form.Margin(), u = form.RowUnit();
    EXPECT_GT(m, 0);
    EXPECT_EQ(form.GetClientRect().Height(), m + 5 * (u + m));
    EXPECT_EQ(form.ContentHeight(), form.GetClientRect().Height());
    auto* check = dynamic_cast<FcCheckBox*>(form.FindCtrl("enable"));
    EXPECT_EQ(check->btn.GetPlacement().top, m);
    EXPECT_EQ(check->btn.GetPlacement().left, m);

    FcSlider* op = SliderRow(form, "opacity");
    const Rect list = dynamic_cast<FcComboBox*>(form.FindCtrl("blend"))->combo.GetPlacement();
    // The number field's fixed width, converted from dialog units to pixels.
    const int field = form.MapDialogRect(DlgRect{0, 0, FcSlider::kFieldDu, 0}).Width();
    for (int w : {400, 300}) {
        form.Move(Rect(0, 0, w, 500));
        Pump();
        // The usable right edge is the smaller of the width less three margins and the view's
        // right edge less one margin; at width 400 with a margin of 5 that is at most 385.
        const int width = std::min(w - 3 * m, form.ViewRect().right - m);
        EXPECT_EQ(check->btn.GetPlacement().right, width - 1) << w;
        // The number field and its arrows together keep the field's width at the right edge.
        EXPECT_EQ(op->spin.GetPlacement().right, width - 1) << w;
        EXPECT_EQ(op->edit.GetPlacement().left, width - 1 - field) << w;
        EXPECT_EQ(op->edit.GetPlacement().right, op->spin.GetPlacement().left) << w;
        EXPECT_LT(op->slider.GetPlacement().right, op->edit.GetPlacement().left) << w;
        EXPECT_EQ(dynamic_cast<FcComboBox*>(form.FindCtrl("blend"))->combo.GetPlacement().left, list.left) << w;
    }
    // Nine pixels in either direction are ignored.
    const Rect before = check->btn.GetPlacement();
    // The controls keep the placement they were given at width 300.
    form.Move(Rect(0, 0, 9, 500));
    EXPECT_EQ(check->btn.GetPlacement(), before);
    EXPECT_TRUE(reports.empty());
}

TEST_F(VeFormTest, ScrollingStaysWithinTheContent)
{
    Build(form, ShadowRows);
    const int hmax = form.ContentHeight();
    ASSERT_GT(hmax, 100);
    form.Move(Rect(0, 0, 300, 50));
    Pump();
    ASSERT_EQ(form.PageHeight(), 50);
    auto* check = dynamic_cast<FcCheckBox*>(form.FindCtrl("enable"));
    const int top = check->btn.GetPlacement().top;
    // The returned value is how far the first row has moved up from its unscrolled top, i.e. the
    // scroll position in pixels.
    auto scroll = [&](unsigned code, int pos = 0) {
        form.SendMsg(MSG_VSCROLL, MakeScroll(code, pos), 0);
        return top - check->btn.GetPlacement().top;
    };
    // Traced from 0: a line moves 5, line-ups stop at 0, a page moves the page height of 50,
    // bottom is hmax − 50, a page up from there is hmax − 100, and thumb positions are clamped, -7
    // to 0 and 30000 to hmax − 50.
    const struct {
        unsigned code;
        int pos, want;
    } cases[] = {
        {SCROLL_LINEDOWN, 0, 5},        {SCROLL_LINEDOWN, 0, 10},   {SCROLL_LINEUP, 0, 5},
        {SCROLL_LINEUP, 0, 0},          {SCROLL_LINEUP, 0, 0},      {SCROLL_PAGEDOWN, 0, 50},
        {SCROLL_BOTTOM, 0, hmax - 50},  {SCROLL_PAGEDOWN, 0, hmax - 50},
        {SCROLL_PAGEUP, 0, hmax - 100}, {SCROLL_TOP, 0, 0},         {SCROLL_THUMBTRACK, 33, 33},
        {SCROLL_THUMBPOSITION, -7, 0},  {SCROLL_THUMBTRACK, 30000, hmax - 50},
    };
    for (const auto& c : cases) EXPECT_EQ(scroll(c.code, c.pos), c.want) << c.code << " " << c.pos;
    EXPECT_EQ(form.GetScrollPos(), hmax - 50);
    // End of scrolling changes nothing and is not handled; another window's bar is not ours.
    EXPECT_EQ(form.SendMsg(MSG_VSCROLL, MakeScroll(SCROLL_END, 0), 0), 1);
    // A nonzero bar handle names another window's scroll bar, so the form's position is untouched.
    EXPECT_EQ(form.SendMsg(MSG_VSCROLL, MakeScroll(SCROLL_TOP, 0), 77), 1);
    EXPECT_EQ(form.GetScrollPos(), hmax - 50);
    // A resize goes back to the top.
    form.Move(Rect(0, 0, 300, 60));
    EXPECT_EQ(check->btn.GetPlacement().top, top);
    EXPECT_EQ(form.GetScrollPos(), 0);
    // A page taller than the content leaves nothing to scroll.
    form.Move(Rect(0, 0, 300, hmax + 40));
    EXPECT_EQ(scroll(SCROLL_PAGEDOWN), 0);
    EXPECT_EQ(scroll(SCROLL_BOTTOM), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(VeFormTest, EveryBuildNumbersItsWindowsFrom2000)
{
    AddShape();
    // One document serves all three rounds, so each click toggles the same flag: 1, then 0, then
    // 1, which is (round + 1) % 2.
    for (int round = 0; round < 3; ++round) {
        RowForm f;
        Build(f, ShadowRows);
        // Check box 1, slider 3 and 3, list 2, text 2 windows.
        EXPECT_EQ(f.NextId(), VeForm::kFirstId + 11) << round;
        EXPECT_EQ(f.GetItem(VeForm::kFirstId), &dynamic_cast<FcCheckBox*>(f.FindCtrl("enable"))->btn) << round;
        EXPECT_EQ(f.GetItem(VeForm::kFirstId + 10), &dynamic_cast<FcEditLine*>(f.FindCtrl("objname"))->edit) << round;
        // Every row still answers after the earlier forms are gone.
        dynamic_cast<FcCheckBox*>(f.FindCtrl("enable"))->btn.Click();
        Pump();
        EXPECT_EQ(Get("styles.outshad.enable"), (round + 1) % 2) << round;
    }
}

TEST_F(VeFormTest, FindCtrlIgnoresCaseAndEnableCtrlsTakesAList)
{
    Build(form, ShadowRows);
    EXPECT_EQ(form.FindCtrl("OPACITY"), form.FindCtrl("opacity"));
    EXPECT_EQ(form.FindCtrl("styles"), nullptr);
    // The list is split at commas and each name is matched without regard to case.
    form.EnableCtrls("opacity,ANGLE", 0);
    EXPECT_FALSE(SliderRow(form, "opacity")->slider.IsEnabled());
    EXPECT_FALSE(SliderRow(form, "angle")->edit.IsEnabled());
    EXPECT_TRUE(dynamic_cast<FcCheckBox*>(form.FindCtrl("enable"))->btn.IsEnabled());
    // Empty names between commas are kept rather than dropped.
    EXPECT_EQ(VeForm::SplitNames("a,b,,c"), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_TRUE(reports.empty());
    // A name that matches no row is reported once.
    form.EnableCtrls("nosuchrow", 1);
    EXPECT_EQ(reports.size(), 1u);
}

// A form's follow-up write (a warp's default strength after the warp) is part of the edit
// that set it off: one step, one notice, and no report of a change to the form itself.
TEST_F(VeFormTest, SetCtrlValueJoinsTheEditUnderWay)
{
    AddShape();
    Build(form, ShadowRows);
    form.changes.clear();
    // Clears any notices counted so far, so only those from the edit below are counted.
    notices.Take();
    {
        // Writes made while this edit is alive join it; the notice is held until the edit object
        // is destroyed at the closing brace, and the whole edit becomes one undo step.
        SceneEdit edit(*doc, SceneEdit::kRun, VeForm::EditRun());
        doc->SetParam("styles.outshad.enable", 1);
        form.SetCtrlValue("opacity", 12);
        EXPECT_EQ(notices.count, 0u);
    }
    Pump();
    EXPECT_EQ(Get("styles.outshad.opacity"), 12);
    EXPECT_EQ(SliderRow(form, "opacity")->edit.GetText(), "12");
    EXPECT_EQ(notices.Take(), 1u);
    EXPECT_EQ(doc->undoes.size(), 1u);
    EXPECT_TRUE(form.changes.empty());
}

}  // namespace
