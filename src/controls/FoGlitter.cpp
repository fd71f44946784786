/*
 * Builds the Gloss page and keeps its gloss editor, preset list and the document in step. A change
 * to opacity or to either gradient row copies that row's value into the editor for its preview. A
 * change to those rows or to the shape whose user flag is 1 sets the list back to "Custom" (entry
 * 0). Choosing entry 1 to 7 writes that preset's points and four values to the document inside one
 * scene edit, then reloads the rows from it.
 */
#include "controls/FoGlitter.h"

#include "controls/FcCheckBox.h"
#include "controls/FcComboBox.h"
#include "controls/FcGloss.h"
#include "controls/FcSlider.h"
#include "scene/PqScene.h"
#include "scene/SceneEdit.h"
#include "scene/StBase.h"

// Each entry follows Preset: name, the editor's four points, then opacity, rotation, gradient and
// gradient angle.
const FoGlitter::Preset FoGlitter::kPreset[kPresets] = {
    {"Line 1", {{-1000, 0, 0}, {-333, 0, 0}, {333, 0, 0}, {1000, 0, 0}}, 50, 0, 0, 0},
    {"Line 2", {{-1000, 0, 0}, {-333, 0, 0}, {333, 0, 0}, {1000, 0, 0}}, 50, 180, 100, 0},
    {"Arc 1", {{-1000, 0, 0}, {-500, 500, 0}, {500, 500, 0}, {1000, 0, 0}}, 50, 0, 100, 0},
    {"Arc 2", {{-1000, 0, 0}, {-500, 500, 0}, {500, 500, 0}, {1000, 0, 0}}, 50, -180, 75, 0},
    {"Wave 1", {{-1000, 0, 0}, {-500, -500, 0}, {500, 500, 0}, {1000, 0, 0}}, 100, 0, 100, 0},
    {"Wave 2", {{-1000, 0, 0}, {-500, 200, 0}, {500, -200, 0}, {1000, 0, 0}}, 75, 180, 75, 0},
    {"Zigzag", {{-1000, 0, 0}, {250, 1000, 0}, {-250, -1000, 0}, {1000, 0, 0}}, 75, 0, 75, 0},
};

void FoGlitter::BuildCtrls()
{
    AddRow(std::make_unique<FcCheckBox>("Enable Gloss"), "styles.glitter.enable");
    AddRow(std::make_unique<FcSlider>("Opacity, (%d%%)", 0, 100), "styles.glitter.opacity");
    // "Custom" comes first, so list entry n stands for kPreset[n - 1].
    std::vector<std::string> names{"Custom"};
    for (const Preset& p : kPreset) names.push_back(p.name);
    // The key "presets" has no dot, so the row's name is the whole key.
    AddRow(std::make_unique<FcComboBox>("Shape Presets:", names), "presets");
    // Puts the new list on "Custom" at once, before the later rows are added.
    ShowCustom();
    AddRow(std::make_unique<FcSlider>("Angle, (%d°)", -180, 180), "styles.glitter.rotate");
    AddRow(std::make_unique<FcGloss>(), "styles.glitter.shape", 0, 4);
    AddRow(std::make_unique<FcSlider>("Gradient, (%d%%)", 0, 100), "styles.glitter.grad");
    AddRow(std::make_unique<FcSlider>("Gradient Angle, (%d°)", 0, 360), "styles.glitter.grada");
}

GlossBtn* FoGlitter::Editor() const
{
    // Null when there is no "shape" row or it is not an FcGloss, so callers must check.
    auto* row = dynamic_cast<FcGloss*>(FindCtrl("shape"));
    return row ? &row->gbtn : nullptr;
}

void FoGlitter::ShowCustom()
{
    // The combo row is busy while it sets, so this reset is not posted back as a change.
    if (FcCtrl* presets = FindCtrl("presets")) presets->SetValue(0);
}

void FoGlitter::OnValueChanged(const std::string& name, intptr_t value, int user)
{
    GlossBtn* gb = Editor();
    if (NameIs(name, "enable")) EnableCtrls("opacity,presets,rotate,shape,grad,grada", value != 0);
    // The editor previews the highlight with the page's own values.
    const struct {
        const char* row;
        int GlossBtn::*field;
    } previews[] = {{"grada", &GlossBtn::grada}, {"grad", &GlossBtn::grad}, {"opacity", &GlossBtn::opacity}};
    for (const auto& p : previews) {
        if (!NameIs(name, p.row)) continue;
        if (gb) {
            // Reads the row's current value rather than value; e.g. a change to "grad" writes
            // gb->grad and redraws.
            gb->*p.field = static_cast<int>(GetCtrlValue(p.row));
            gb->RedrawNow();
        }
        if (user == 1) ShowCustom();
    }
    if (NameIs(name, "shape") && user == 1) ShowCustom();
    // Example: value 3 applies kPreset[2], "Arc 1"; 0 ("Custom") and values past kPresets apply
    // nothing.
    if (NameIs(name, "presets") && value >= 1 && value <= kPresets) ApplyPreset(kPreset[value - 1]);
}

void FoGlitter::ApplyPreset(const Preset& p)
{
    // Made before the writes and kept until the method returns, so all five writes and the reload
    // happen while this one edit object lives.
    SceneEdit edit(StBase::gscene, SceneEdit::kRun, EditRun());
    // With no scene nothing is written, but the rows still reload.
    if (PqScene* doc = StBase::gscene) {
        // The points go in as an address, in the same form the gloss row posts its value.
        doc->SetParam("styles.glitter.shape", reinterpret_cast<intptr_t>(p.pts));
        doc->SetParam("styles.glitter.opacity", p.opacity);
        doc->SetParam("styles.glitter.rotate", p.rotate);
        doc->SetParam("styles.glitter.grad", p.grad);
        doc->SetParam("styles.glitter.grada", p.grada);
    }
    ReloadValues();
}
