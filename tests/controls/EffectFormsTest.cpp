// The effect forms against real objects: every row's key is one the objects answer and shows
// what a new object has, every slider's value survives the trip through the document's
// units, and the rows that depend on another row are enabled by the rules of each page.
#include "FormFixture.h"

#include "controls/FcCheckBox.h"
#include "controls/FcColorSel.h"
#include "controls/FcComboBox.h"
#include "controls/FcEditLine.h"
#include "controls/FcSlider.h"
#include "controls/FoEmboss.h"
#include "controls/FoGeneral.h"
#include "controls/FoGlitter.h"
#include "controls/FcGloss.h"
#include "controls/FoGradient.h"
#include "controls/FoInGlow.h"
#include "controls/FoInShad.h"
#include "controls/FoOutGlow.h"
#include "controls/FoOutShad.h"
#include "controls/FoReflect.h"
#include "controls/FoStroke.h"
#include "controls/FoText.h"
#include "imaging/FtLib.h"
#include "imaging/Vec3.h"
#include "platform/Clipboard.h"
#include "platform/MessageBox.h"
#include "platform/window/VirtualKey.h"

#include <algorithm>
#include <map>

namespace {

// What a new shape or text shows in every numeric row, by key.
const std::map<std::string, int> kNewValues = {
    {"styles.general.blend", 0},      {"styles.general.opacity", 100}, {"styles.general.embolden", 0},
    {"text.bold", 0},                 {"text.italic", 0},              {"text.spacing", 0},
    {"text.warp0", 0},                {"text.warp1", 75},              {"text.warp2", 0},
    {"styles.gradient.fill", 0},      {"styles.gradient.opacity", 100}, {"styles.gradient.angle", 90},
    {"styles.gradient.scale", 100},   {"styles.gradient.horg", 0},     {"styles.gradient.vorg", 0},
    {"styles.outshad.enable", 0},     {"styles.outshad.opacity", 30},  {"styles.outshad.size", 8},
    {"styles.outshad.spread", 0},     {"styles.outshad.distance", 3},  {"styles.outshad.angle", 30},
    {"styles.outglow.enable", 0},     {"styles.outglow.opacity", 75},  {"styles.outglow.size", 20},
    {"styles.outglow.spread", 0},     {"styles.inshad.enable", 0},     {"styles.inshad.opacity", 50},
    {"styles.inshad.size", 4},        {"styles.inshad.choke", 50},     {"styles.inshad.distance", 2},
    {"styles.inshad.angle", 45},      {"styles.inglow.enable", 0},     {"styles.inglow.opacity", 75},
    {"styles.inglow.size", 4},        {"styles.inglow.choke", 50},     {"styles.inglow.style", 0},
    {"styles.emboss.enable", 0},      {"styles.emboss.depth", 100},    {"styles.emboss.size", 1},
    {"styles.emboss.soften", 1},      {"styles.emboss.angle", 90},     {"styles.emboss.contour", 3},
    {"styles.stroke.enable", 0},      {"styles.stroke.style", 1},      {"styles.stroke.opacity", 100},
    {"styles.stroke.size", 5},        {"styles.stroke.fill", 0},       {"styles.stroke.gangle", 0},
    {"styles.stroke.gscale", 100},    {"styles.reflect.enable", 0},    {"styles.reflect.opacity", 25},
    {"styles.reflect.pos", 0},        {"styles.reflect.size", 50},     {"styles.glitter.enable", 0},
    {"styles.glitter.opacity", 50},   {"styles.glitter.rotate", 0},    {"styles.glitter.grad", 50},
    {"styles.glitter.grada", 0},
};
// Colours of a new object as 0x00RRGGBB; gradients by their first and last colour.
const std::map<std::string, uint32_t> kNewColours = {
    {"styles.gradient.color", 0xFF0000}, {"styles.outshad.color", 0x000000}, {"styles.outglow.color", 0xFF0000},
    {"styles.inshad.color", 0x000000},   {"styles.inglow.color", 0xFFFFFF},  {"styles.stroke.color", 0x000000},
};
// Gradient rows are compared by their first and last stops only, each converted from HSL and
// masked to 0x00RRGGBB.
const std::map<std::string, std::pair<uint32_t, uint32_t>> kNewGradients = {
    {"styles.gradient.gd", {0xFFFFFF, 0x000000}},
    {"styles.stroke.gd", {0x000000, 0xFFFFFF}},
};

using Factory = std::function<std::unique_ptr<VeForm>()>;
// Turns a form type into a factory, so one table can list every page and each test can build its
// own fresh instance.
template <class F>
Factory Make()
{
    return [] { return std::make_unique<F>(); };
}

// page names the form in failure messages, rows is the count RowCount must give, and textOnly
// pages are skipped while a shape rather than a text is selected.
struct FormCase {
    const char* page;
    Factory make;
    int rows;
    bool textOnly;
};
// Only the Text page is textOnly; it sits at index 1, which the font and text-field tests open
// directly.
const FormCase kForms[] = {
    {"General", Make<FoGeneral>(), 4, false},   {"Text", Make<FoText>(), 8, true},
    {"Shape Fill", Make<FoGradient>(), 8, false}, {"Drop Shadow", Make<FoOutShad>(), 7, false},
    {"Outer Glow", Make<FoOutGlow>(), 5, false}, {"Inner Shadow", Make<FoInShad>(), 7, false},
    {"Inner Glow", Make<FoInGlow>(), 6, false},  {"Emboss", Make<FoEmboss>(), 6, false},
    {"Stroke", Make<FoStroke>(), 9, false},      {"Gloss", Make<FoGlitter>(), 7, false},
    {"Reflection", Make<FoReflect>(), 4, false},
};

class EffectFormsTest : public FormTest {
protected:
    // Opens a page as the style dialog would: created on the owner, shown without taking
    // activation, filled from the selection by ReloadValues, then pumped so posted messages are
    // handled before rows are read.
    std::unique_ptr<VeForm> Open(const FormCase& c)
    {
        std::unique_ptr<VeForm> f = c.make();
        EXPECT_EQ(f->Create(owner.get()), 1) << c.page;
        f->Show(SHOW_NOACTIVATE);
        f->ReloadValues();
        Pump();
        return f;
    }
    // Checks one row against what the selected object has when new.
    void CheckNew(const char* page, const char* kind, FcCtrl* row, PqText* t)
    {
        const std::string& key = row->key;
        const std::string where = std::string(page) + " " + kind + " " + key;
        // The presets row has no document key; a freshly built form shows index 0.
        if (key == "presets") {
            EXPECT_EQ(row->GetValue(), 0) << where;  // "Custom" after building
            return;
        }
        // The comma expression calls GetParam and then yields raw, so if no object writes the
        // value the sentinel stays and the key counts as unanswered.
        intptr_t raw = -12345;
        EXPECT_NE((doc->GetParam(key.c_str(), &raw), raw), -12345) << where << ": nobody answers the key";
        // GetValue gives a plain number for numeric rows but a pointer for colour, gradient,
        // gloss-shape and string rows, so each branch below reinterprets it by key.
        const intptr_t v = row->GetValue();
        if (auto n = kNewValues.find(key); n != kNewValues.end()) {
            EXPECT_EQ(v, n->second) << where;
        } else if (auto c = kNewColours.find(key); c != kNewColours.end()) {
            // Colour rows point at an HSL Vec3; converting it to RGB and dropping the top byte
            // lets it be compared with kNewColours.
            EXPECT_EQ(RgbFromHsl(*reinterpret_cast<const Vec3*>(v)) & 0xFFFFFF, c->second) << where;
        } else if (auto g = kNewGradients.find(key); g != kNewGradients.end()) {
            const GradData& gd = *reinterpret_cast<const GradData*>(v);
            ASSERT_GE(gd.colors.size(), 2u) << where;
            EXPECT_EQ(RgbFromHsl(gd.colors.front().color) & 0xFFFFFF, g->second.first) << where;
            EXPECT_EQ(RgbFromHsl(gd.colors.back().color) & 0xFFFFFF, g->second.second) << where;
        } else if (key == "styles.glitter.shape") {
            // The gloss shape is four control points read through one pointer.
            const Vec3* p = reinterpret_cast<const Vec3*>(v);
            const Vec3 want[4] = {{-1000, 500, 0}, {-500, -500, 0}, {500, -500, 0}, {1000, 500, 0}};
            for (int i = 0; i < 4; ++i) EXPECT_EQ(p[i], want[i]) << where << " point " << i;
        } else if (key == "styles.general.objname") {
            EXPECT_EQ(*reinterpret_cast<const std::string*>(v), "") << where;
        } else if (key == "text.utf8") {
            EXPECT_EQ(*reinterpret_cast<const std::string*>(v), "Logo") << where;
        } else if (key == "text.font") {
            // The font row shows the text's own font, or an empty string when a shape is selected.
            EXPECT_EQ(*reinterpret_cast<const std::string*>(v), t ? t->font : std::string()) << where;
        } else {
            // Any key not handled above fails, so every new row needs an expectation here.
            ADD_FAILURE() << where << ": no expectation";
        }
    }
};

TEST_F(EffectFormsTest, EveryRowShowsWhatANewShapeOrTextHas)
{
    // Two passes over all pages: once with a cleared document holding one shape, once with one
    // holding a text; text-only pages run only in the second.
    for (const char* kind : {"shape", "text"}) {
        doc->Clear();
        PqText* t = nullptr;
        if (std::string(kind) == "shape") AddShape();
        else t = AddText();
        if (t) {
            // A font the text form's list holds, as every text of the program has.
            ASSERT_GT(FtLib::GetFontCount(), 0);
            // The text takes the first loaded font so the Text page's font list holds it.
            t->font = FtLib::GetFontName(0);
        }
        for (const FormCase& c : kForms) {
            if (c.textOnly && !t) continue;
            std::unique_ptr<VeForm> f = Open(c);
            EXPECT_EQ(f->RowCount(), c.rows) << c.page;
            for (int n = 0; n < f->RowCount(); ++n) CheckNew(c.page, kind, f->Row(n), t);
        }
    }
    EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(EffectFormsTest, EverySliderValueSurvivesTheDocumentsUnits)
{
    // A text is selected so every page, the Text page included, has an object to write to.
    AddText();
    for (const FormCase& c : kForms) {
        std::unique_ptr<VeForm> f = Open(c);
        for (int n = 0; n < f->RowCount(); ++n) {
            auto* s = dynamic_cast<FcSlider*>(f->Row(n));
            if (!s) continue;
            // Values off the slider's steps and both ends.
            for (int v : {s->Min(), s->Min() + (s->Max() - s->Min()) * 3 / 7, s->Max() - 1, s->Max()}) {
                s->edit.SetText(std::to_string(v));
                Pump();
                intptr_t back = 0;
                // Read back from the document rather than the slider, so a conversion to the
                // document's units that rounds or clamps shows up.
                doc->GetParam(s->key.c_str(), &back);
                EXPECT_EQ(back, v) << c.page << " " << s->key;
            }
        }
    }
}

TEST_F(EffectFormsTest, StrokeRowsFollowEnableAndFill)
{
    AddShape();
    FoStroke form;
    ASSERT_EQ(form.Create(owner.get()), 1);
    const char* rows[] = {"style", "opacity", "size", "fill", "color", "gd", "gangle", "gscale"};
    const struct {
        int enable, fill;
        // The rows that must be enabled, as comma-separated names for SplitNames; an empty string
        // means none.
        const char* on;  // the rows enabled, besides the check box
    } cases[] = {
        {0, 0, ""}, {0, 2, ""},
        {1, 0, "style,opacity,size,fill,color"},
        {1, 1, "style,opacity,size,fill,gd,gangle,gscale"},
        {1, 2, "style,opacity,size,fill,gd,gscale"},
    };
    auto enabled = [&](const char* name) {
        return RowEnabled(form.FindCtrl(name));
    };
    // Values are written into the rows and ReloadValues applies the page's rules: with enable off
    // every dependent row is disabled whatever the fill; fill 0 enables the colour, 1 the gradient
    // with its angle, 2 the gradient without it.
    for (const auto& c : cases) {
        form.SetCtrlValue("fill", c.fill);
        form.SetCtrlValue("enable", c.enable);
        form.ReloadValues();
        const std::vector<std::string> on = VeForm::SplitNames(c.on);
        for (const char* r : rows) {
            const bool want = std::find(on.begin(), on.end(), r) != on.end();
            EXPECT_EQ(enabled(r), want) << c.enable << "/" << c.fill << " " << r;
        }
        // The enable box itself stays enabled in every case, or the rows could never be turned
        // back on.
        EXPECT_TRUE(enabled("enable"));
    }
}

TEST_F(EffectFormsTest, FillRowsFollowTheFillType)
{
    AddShape();
    FoGradient form;
    ASSERT_EQ(form.Create(owner.get()), 1);
    const struct {
        int fill;
        bool color, angle, gradient;
    } cases[] = {{0, true, false, false}, {1, false, true, true}, {2, false, false, true}};
    for (const auto& c : cases) {
        // Here the fill goes through the combo, so the page's own change handling must both update
        // the rows and write styles.gradient.fill.
        dynamic_cast<FcComboBox*>(form.FindCtrl("fill"))->combo.SetCurSel(c.fill);
        Pump();
        EXPECT_EQ(RowEnabled(form.FindCtrl("color")), c.color) << c.fill;
        EXPECT_EQ(RowEnabled(form.FindCtrl("angle")), c.angle) << c.fill;
        for (const char* r : {"gd", "scale", "horg", "vorg"})
            EXPECT_EQ(RowEnabled(form.FindCtrl(r)), c.gradient) << c.fill << " " << r;
        EXPECT_TRUE(RowEnabled(form.FindCtrl("opacity")));
        EXPECT_EQ(Get("styles.gradient.fill"), c.fill);
    }
}

// Each page's enable box is clicked through its button off, on and off again, and must write its
// key and enable or disable the listed rows to match.
TEST_F(EffectFormsTest, EnableBoxesEnableTheirPages)
{
    AddShape();
    const struct {
        Factory make;
        const char* key;
        const char* rows;
    } cases[] = {
        {Make<FoOutShad>(), "styles.outshad.enable", "color,opacity,size,spread,distance,angle"},
        {Make<FoOutGlow>(), "styles.outglow.enable", "color,opacity,size,spread"},
        {Make<FoInShad>(), "styles.inshad.enable", "opacity,size,choke,color,distance,angle"},
        {Make<FoInGlow>(), "styles.inglow.enable", "color,opacity,size,choke,style"},
        {Make<FoEmboss>(), "styles.emboss.enable", "depth,size,soften,angle,contour"},
        {Make<FoReflect>(), "styles.reflect.enable", "opacity,pos,size"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<VeForm> f = c.make();
        ASSERT_EQ(f->Create(owner.get()), 1);
        f->ReloadValues();
        auto* box = dynamic_cast<FcCheckBox*>(f->FindCtrl("enable"));
        for (int on : {0, 1, 0}) {
            // Clicking only when the box differs keeps the first pass from turning it on when it
            // already shows 0.
            if (box->GetValue() != on) box->btn.Click();
            Pump();
            EXPECT_EQ(Get(c.key), on) << c.key;
            for (const std::string& r : VeForm::SplitNames(c.rows))
                EXPECT_EQ(RowEnabled(f->FindCtrl(r)), on == 1) << c.key << " " << r;
        }
    }
    // The emboss page starts with its rows disabled, before any reload.
    FoEmboss fresh;
    ASSERT_EQ(fresh.Create(owner.get()), 1);
    EXPECT_FALSE(RowEnabled(fresh.FindCtrl("depth")));
}

TEST_F(EffectFormsTest, ChoosingAWarpResetsItsSizeAndOriginReadingOneDoesNot)
{
    PqText* t = AddText();
    FoText form;
    ASSERT_EQ(form.Create(owner.get()), 1);
    form.ReloadValues();
    // A new text has warp0 at 0, so warp1 starts disabled.
    EXPECT_FALSE(RowEnabled(form.FindCtrl("warp1")));
    form.SetCtrlValue("warp1", 40);
    form.SetCtrlValue("warp2", -20);
    // Read from the document: enabled, values kept.
    t->warp0 = 3;
    form.ReloadValues();
    EXPECT_TRUE(RowEnabled(form.FindCtrl("warp1")));
    EXPECT_EQ(Get("text.warp1"), 40);
    EXPECT_EQ(form.GetCtrlValue("warp2"), -20);
    // Chosen by the user: reset in the rows and the document.
    dynamic_cast<FcComboBox*>(form.FindCtrl("warp0"))->combo.SetCurSel(5);
    Pump();
    EXPECT_EQ(Get("text.warp0"), 5);
    EXPECT_EQ(Get("text.warp1"), 75);
    EXPECT_EQ(Get("text.warp2"), 0);
    EXPECT_EQ(form.GetCtrlValue("warp1"), 75);
    dynamic_cast<FcComboBox*>(form.FindCtrl("warp0"))->combo.SetCurSel(0);
    Pump();
    EXPECT_FALSE(RowEnabled(form.FindCtrl("warp2")));
}

namespace {

// Two loaded fonts of different glyph widths and a line the roomy one draws whole and the
// tight one only in part.
struct FontPair {
    std::string roomy, tight;
    std::u32string line;
};
FontPair PairWithDejaVu(const std::string& label)
{
    const std::string dejaVu = "DejaVu Sans Book";
    const std::u32string many(6000, U'@');
    const size_t inLabel = PqText::DrawnChars(label, many), inDejaVu = PqText::DrawnChars(dejaVu, many);
    if (inLabel == inDejaVu) return {};
    const bool labelRoomy = inLabel > inDejaVu;
    return {labelRoomy ? label : dejaVu, labelRoomy ? dejaVu : label, many.substr(0, std::max(inLabel, inDejaVu))};
}

}  // namespace

// A font whose glyphs make the line longer than one text draws is taken, and the notice
// under the Font field says how much is drawn; the characters stay as they were.
TEST_F(EffectFormsTest, ChoosingAFontThatDrawsOnlyPartOfTheLineSaysSo)
{
    // A second face is loaded from the system fonts; all fonts are freed at the end so the next
    // fixture's SetUp loads its label face alone.
    ASSERT_TRUE(FtLib::LoadFont(0, -1, nullptr, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    const FontPair pair = PairWithDejaVu(kLabel);
    ASSERT_NE(pair.roomy, pair.tight);
    const std::string &roomy = pair.roomy, &tight = pair.tight;
    const std::u32string& line = pair.line;
    PqText* t = AddText();
    t->font = roomy;
    // The stored text gets one '@' byte per character of the line.
    t->text = std::string(line.size(), '@');
    std::unique_ptr<VeForm> f = Open(kForms[1]);
    const auto* page = dynamic_cast<const FoText*>(f.get());
    auto* fonts = dynamic_cast<FcComboBox*>(f->FindCtrl("font"));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(fonts, nullptr);
    auto choose = [&](const std::string& font) {
        fonts->combo.SetCurSel(fonts->combo.FindStringExact(-1, font));
        Pump();
        EXPECT_EQ(t->font, font);
    };
    // The tight font is taken despite the cut: the font changes, the notice equals CutNotice for
    // that font and line, and every character is kept.
    choose(tight);
    EXPECT_EQ(page->Refusal().Text(), PqText::CutNotice(tight, line));
    EXPECT_NE(page->Refusal().Text(), "");
    EXPECT_EQ(t->Chars(), line) << "the characters are all kept";
    // Back in the font that draws it all: nothing more to say.
    t->text = "Logo";
    f->ReloadValues();
    Pump();
    const std::string said = page->Refusal().Text();
    choose(roomy);
    EXPECT_EQ(page->Refusal().Text(), said) << "no new notice for a line drawn whole";
    // The next test's fixture loads its one font again, alone.
    f.reset();
    FtLib::FreeFt();
}

// With several texts selected the font reaches them all: the notice names the first one it
// cuts and counts the others; a cut text not selected is not the choice's doing.
TEST_F(EffectFormsTest, ChoosingAFontForSeveralTextsCountsEveryOneItCuts)
{
    ASSERT_TRUE(FtLib::LoadFont(0, -1, nullptr, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    const FontPair pair = PairWithDejaVu(kLabel);
    ASSERT_NE(pair.roomy, pair.tight);
    const std::string &roomy = pair.roomy, &tight = pair.tight;
    const std::u32string& line = pair.line;
    // This text is already cut by the tight font but is not selected, so the notice must not count
    // it.
    PqText* unselected = AddText(0);
    unselected->font = tight;
    unselected->text = std::string(line.size(), '@');
    PqText* first = AddText();
    std::vector<PqText*> selected = {first, AddText(0), AddText(0)};
    for (size_t i = 0; i < selected.size(); ++i) {
        selected[i]->selected = 1;
        selected[i]->font = roomy;
        // The last one is short: drawn whole in either font.
        if (i + 1 < selected.size()) selected[i]->text = std::string(line.size(), '@');
    }
    std::unique_ptr<VeForm> f = Open(kForms[1]);
    const auto* page = dynamic_cast<const FoText*>(f.get());
    auto* fonts = dynamic_cast<FcComboBox*>(f->FindCtrl("font"));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(fonts, nullptr);
    // Of the three selected texts the first two are long: the notice names the first cut and
    // counts one more, while the short third and the unselected text add nothing.
    fonts->combo.SetCurSel(fonts->combo.FindStringExact(-1, tight));
    Pump();
    for (const PqText* t : selected) EXPECT_EQ(t->font, tight);
    EXPECT_EQ(page->Refusal().Text(), PqText::CutNotice(tight, line) + ".\nOne more text is drawn only in part too");
    EXPECT_EQ(first->Chars(), line) << "the characters are all kept";
    f.reset();
    FtLib::FreeFt();
}

TEST_F(EffectFormsTest, GlossPresetsWriteTheirValuesAndStayChosen)
{
    AddShape();
    FoGlitter form;
    ASSERT_EQ(form.Create(owner.get()), 1);
    form.ReloadValues();
    auto* presets = dynamic_cast<FcComboBox*>(form.FindCtrl("presets"));
    auto* gloss = dynamic_cast<FcGloss*>(form.FindCtrl("shape"));
    // Item 0 is "Custom" and the presets follow, so combo index n is kPreset[n - 1].
    ASSERT_EQ(presets->combo.GetCount(), 1 + FoGlitter::kPresets);
    EXPECT_EQ(presets->combo.GetItemText(4), "Arc 2");
    for (int n = 1; n <= FoGlitter::kPresets; ++n) {
        const FoGlitter::Preset& p = FoGlitter::kPreset[n - 1];
        // One choice writes several values yet must make exactly one scene change.
        const size_t before = SceneChanges();
        presets->combo.SetCurSel(n);
        Pump();
        EXPECT_EQ(SceneChanges() - before, 1u) << p.name;
        EXPECT_EQ(Get("styles.glitter.opacity"), p.opacity) << p.name;
        EXPECT_EQ(Get("styles.glitter.rotate"), p.rotate) << p.name;
        EXPECT_EQ(Get("styles.glitter.grad"), p.grad) << p.name;
        EXPECT_EQ(Get("styles.glitter.grada"), p.grada) << p.name;
        const Vec3* pts = reinterpret_cast<const Vec3*>(Get("styles.glitter.shape"));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(pts[i], p.pts[i]) << p.name << " point " << i;
            EXPECT_EQ(gloss->gbtn.pts[i], p.pts[i]) << p.name << " point " << i;
        }
        // The rotation row, the gloss editor's points, opacity and gradient must all follow the
        // preset, not only the document.
        EXPECT_EQ(form.GetCtrlValue("rotate"), p.rotate) << p.name;
        EXPECT_EQ(gloss->gbtn.opacity, p.opacity) << p.name;
        EXPECT_EQ(gloss->gbtn.grad, p.grad) << p.name;
        // After a reload the row still shows n, so the written values are recognized as that
        // preset.
        form.ReloadValues();
        EXPECT_EQ(presets->GetValue(), n) << p.name;
    }
    const Vec3* arc2 = FoGlitter::kPreset[3].pts;
    EXPECT_EQ(arc2[1], Vec3(-500, 500, 0));
    EXPECT_EQ(FoGlitter::kPreset[3].rotate, -180);
    EXPECT_EQ(FoGlitter::kPreset[3].grad, 75);

    // Edits of the shape, opacity and gradient go back to "Custom"; the rotation does not.
    const struct {
        const char* row;
        bool custom;
    } edits[] = {{"rotate", false}, {"opacity", true}, {"grad", true}, {"grada", true}, {"shape", true}};
    // Each edit starts from preset 2; only a rotation edit leaves the row on it, every other one
    // falls back to 0.
    for (const auto& e : edits) {
        presets->combo.SetCurSel(2);
        Pump();
        if (std::string(e.row) == "shape") {
            // A drag of the shape is stood in for by the message the editor posts to itself and
            // the one the form gets with the row's id.
            gloss->gbtn.PostMsg(WMU_VALUECHANGED, 0, 0);  // as after a drag step
            form.PostMsg(WMU_VALUECHANGED, gloss->id, 0);
        } else {
            dynamic_cast<FcSlider*>(form.FindCtrl(e.row))->edit.SetText("20");
        }
        Pump();
        EXPECT_EQ(presets->GetValue(), e.custom ? 0 : 2) << e.row;
    }
    // The editor previews the page's values as they change.
    dynamic_cast<FcSlider*>(form.FindCtrl("grada"))->edit.SetText("45");
    Pump();
    EXPECT_EQ(gloss->gbtn.grada, 45);
    EXPECT_TRUE(reports.empty());
}

// The Text page's bold and the General page's embolden read and write one value: -35 typed into
// one shows in the other after a reload.
TEST_F(EffectFormsTest, BoldAndShapeSpreadAreOneValue)
{
    AddText();
    FoText text;
    FoGeneral general;
    ASSERT_EQ(text.Create(owner.get()), 1);
    ASSERT_EQ(general.Create(owner.get()), 1);
    dynamic_cast<FcSlider*>(text.FindCtrl("bold"))->edit.SetText("-35");
    Pump();
    general.ReloadValues();
    EXPECT_EQ(general.GetCtrlValue("embolden"), -35);
}

}  // namespace

namespace {

// For looking at: every page on a text, as the style dialog's page area holds it.
TEST_F(EffectFormsTest, PagesRender)
{
    AddText()->font = FtLib::GetFontName(0);
    // The owner is sized to 240 by 300, the page area of the style dialog, and each page fills it;
    // Keep writes the frame only when QUILLANE_RENDER_DIR is set.
    owner->Move(Rect(100, 100, 100 + 240, 100 + 300));
    for (const FormCase& c : kForms) {
        std::unique_ptr<VeForm> f = Open(c);
        f->Move(Rect(0, 0, 240, 300));
        Pump();
        const SImage shot = FrameOf(*owner);
        ASSERT_EQ(shot.w, 240);
        Keep(shot, std::string("form-") + c.page);
        // The first row's control stands inside the page.
        EXPECT_LT(f->Row(0)->part[0]->GetPlacement().right, 240) << c.page;
    }
}

TEST_F(EffectFormsTest, TheTextFieldCarriesTypedAndPastedCharactersThroughTheTextsCodePage)
{
    std::vector<std::string> messages;
    // Any message box is recorded and answered OK, so the test can check that none appears.
    SetMessagePresenter([&](const std::string& text, int) {
        messages.push_back(text);
        return IdOk;
    });
    PqText* t = AddText();
    t->font = kLabel;
    // The text is stored in a single-byte code page; the field must show the same character as
    // UTF-8.
    t->text = "50 \x80";  // the euro sign of the text's page
    std::unique_ptr<VeForm> f = Open(kForms[1]);
    auto* row = dynamic_cast<FcEditLine*>(f->FindCtrl("utf8"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->edit.GetText(), "50 \xe2\x82\xac") << "the field shows the euro sign, not a box";
    // Clears the field by selecting all and deleting, then sends the characters one by one,
    // pumping after each as typing would.
    auto retype = [&](const std::u32string& chars) {
        row->edit.SetFocus();
        row->edit.SetSel(0, -1);
        Key(VKEY_DELETE);
        for (char32_t ch : chars) {
            ws->InputChar(ch, 0);
            Pump();
        }
    };
    retype(U" \u00e9\u20ac");  // " é€"
    // The text keeps code-page bytes, é as 0xE9 and € as 0x80, while Chars decodes them back to
    // Unicode.
    EXPECT_EQ(t->text, " \xe9\x80");
    EXPECT_EQ(t->Chars(), U" \u00e9\u20ac");
    retype(U"\u017b\u00f3\u0142\u0107");  // "Żółć": the text moves to the page that holds it
    EXPECT_EQ(t->Chars(), U"\u017b\u00f3\u0142\u0107");
    EXPECT_EQ(t->CodePage(), 1250);
    EXPECT_TRUE(messages.empty());
    // No page holds Ж together with the Polish letters, so Ж is dropped and the rest kept, with no
    // message box; the notice appears under the field and focus stays in it.
    retype(U"\u017b\u00f3\u0142\u0107 \u0416");  // no page holds Ж with the Polish letters
    EXPECT_EQ(t->Chars(), U"\u017b\u00f3\u0142\u0107 ");
    EXPECT_EQ(row->edit.GetText(), "\xc5\xbb\xc3\xb3\xc5\x82\xc4\x87 ") << "the field shows what the text has";
    // The refusal shows under the field and leaves it the keyboard: the next key goes in.
    const auto* page = dynamic_cast<const FoText*>(f.get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Refusal().Text(), FoText::RefusedCharNotice(U'\u0416', kLabel, U"\u017b\u00f3\u0142\u0107 "));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Wnd::GetFocus(), &row->edit);
    ws->InputChar(U'!', 0);
    Pump();
    EXPECT_EQ(t->Chars(), U"\u017b\u00f3\u0142\u0107 !");
    // Text from another program arrives through the clipboard as UTF-8.
    ClipContent c;
    c.text = "Caf\xc3\xa9 Zo\xc3\xab 50 \xe2\x82\xac";
    ASSERT_TRUE(Clipboard().Set(c));
    row->edit.SetFocus();
    row->edit.SetSel(0, -1);
    hb->SetModifiers(MF_CONTROL);
    Key('V');
    hb->SetModifiers(0);
    EXPECT_EQ(t->Chars(), U"Caf\u00e9 Zo\u00eb 50 \u20ac");
    EXPECT_EQ(t->text.find('?'), std::string::npos);
    EXPECT_EQ(row->edit.GetText(), *c.text);
    // The presenter captures a local vector by reference, so it is removed before that vector goes
    // out of scope.
    SetMessagePresenter(nullptr);
    EXPECT_TRUE(reports.empty());
}

}  // namespace
