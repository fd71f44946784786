/*
 * Fills the Shape Fill page and enables rows by the fill list's index: 0 is solid colour, 1 linear
 * gradient and 2 radial gradient.
 */
#include "controls/FoGradient.h"

#include "controls/FcColorSel.h"
#include "controls/FcComboBox.h"
#include "controls/FcSlider.h"

void FoGradient::BuildCtrls()
{
    AddRow(std::make_unique<FcComboBox>("Fill Type:",
                                        FcComboBox::Items{"Solid Color", "Linear Gradient", "Radial Gradient"}), "styles.gradient.fill");
    AddRow(std::make_unique<FcColorSel>("Solid Color:", 0), "styles.gradient.color", 80);
    AddRow(std::make_unique<FcSlider>("Opacity, (%d%%)", 0, 100), "styles.gradient.opacity");
    AddRow(std::make_unique<FcSlider>("Angle, (%d°)", 0, 360), "styles.gradient.angle");
    AddRow(std::make_unique<FcColorSel>("Gradient:", 1), "styles.gradient.gd");
    AddRow(std::make_unique<FcSlider>("Scale, (%d%%)", 50, 150), "styles.gradient.scale");
    AddRow(std::make_unique<FcSlider>("Origin (H), (%d%%)", -100, 100), "styles.gradient.horg");
    AddRow(std::make_unique<FcSlider>("Origin (V), (%d%%)", -100, 100), "styles.gradient.vorg");
}

void FoGradient::OnValueChanged(const std::string& name, intptr_t value, int)
{
    // Only the fill list decides which rows are on; changes to other rows need no response here.
    if (!NameIs(name, "fill")) return;
    // Example: value 2 (radial) enables scale, both origins and the gradient, and disables angle
    // and colour.
    EnableCtrls("scale,horg,vorg,gd", value > 0);
    // The angle applies only to a linear gradient.
    EnableCtrls("angle", value == 1);
    EnableCtrls("color", value == 0);
}
