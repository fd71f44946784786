/*
 * Builds the Stroke page's rows, each bound to a "styles.stroke.*" path, and keeps their enabled
 * state in step with the Enable box and the fill type. Only a change of "enable" or "fill"
 * re-evaluates the rows; other edits change nothing here.
 */
#include "controls/FoStroke.h"

#include "controls/FcCheckBox.h"
#include "controls/FcColorSel.h"
#include "controls/FcComboBox.h"
#include "controls/FcSlider.h"

void FoStroke::BuildCtrls()
{
    AddRow(std::make_unique<FcCheckBox>("Enable Stroke"), "styles.stroke.enable");
    AddRow(std::make_unique<FcComboBox>("Style:",
                                        FcComboBox::Items{"Center", "Outside", "Inside"}), "styles.stroke.style", 80);
    AddRow(std::make_unique<FcSlider>("Opacity, (%d%%)", 0, 100), "styles.stroke.opacity");
    AddRow(std::make_unique<FcSlider>("Size, (%d%%)", 1, 100), "styles.stroke.size");
    AddRow(std::make_unique<FcComboBox>("Fill Type:",
                                        FcComboBox::Items{"Solid Color", "Linear Gradient", "Radial Gradient"}), "styles.stroke.fill");
    AddRow(std::make_unique<FcColorSel>("Solid Color:", 0), "styles.stroke.color", 80);
    AddRow(std::make_unique<FcColorSel>("Gradient:", 1), "styles.stroke.gd");
    AddRow(std::make_unique<FcSlider>("Gradient Angle, (%d°)", 0, 360), "styles.stroke.gangle");
    AddRow(std::make_unique<FcSlider>("Gradient Scale, (%d%%)", 50, 150), "styles.stroke.gscale");
}

void FoStroke::OnValueChanged(const std::string& name, intptr_t, int)
{
    // Both values are re-read from the controls, so the result does not depend on which of the two
    // changed.
    if (!NameIs(name, "enable") && !NameIs(name, "fill")) return;
    const intptr_t e = GetCtrlValue("enable"), f = GetCtrlValue("fill");
    EnableCtrls("style,opacity,size,fill", e != 0);
    // The fill indices follow the combo's order: 0 solid, 1 linear, 2 radial. For example, fill 1
    // enables gangle, gd and gscale and disables color; fill 2 enables gd and gscale but not
    // gangle.
    EnableCtrls("color", e != 0 && f == 0);
    EnableCtrls("gangle", e != 0 && f == 1);
    EnableCtrls("gd,gscale", e != 0 && f != 0);
}
