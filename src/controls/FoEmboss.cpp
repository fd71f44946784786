/*
 * Fills the Emboss page with an enable box, four sliders and a contour list, each bound to its
 * styles.emboss key, and disables the other rows while the box is off.
 */
#include "controls/FoEmboss.h"

#include "controls/FcCheckBox.h"
#include "controls/FcComboBox.h"
#include "controls/FcSlider.h"

void FoEmboss::BuildCtrls()
{
    AddRow(std::make_unique<FcCheckBox>("Enable Emboss"), "styles.emboss.enable");
    AddRow(std::make_unique<FcSlider>("Depth, (%d%%)", 0, 150), "styles.emboss.depth");
    AddRow(std::make_unique<FcSlider>("Size, (%d)", 1, 10), "styles.emboss.size");
    AddRow(std::make_unique<FcSlider>("Soften, (%d)", 1, 10), "styles.emboss.soften");
    AddRow(std::make_unique<FcSlider>("Angle, (%d°)", 0, 360), "styles.emboss.angle");
    AddRow(std::make_unique<FcComboBox>("Contour:",
                                        FcComboBox::Items{"Linear", "Exponent", "Logarithm", "U-shape", "W-shape", "Sine", "Stairs", "Gaussian"}),
           "styles.emboss.contour", 100);
    // Applies the box's value once after building, so the other rows start enabled or disabled to
    // match it.
    OnValueChanged("enable", GetCtrlValue("enable"), 0);
}

void FoEmboss::OnValueChanged(const std::string& name, intptr_t value, int)
{
    // The listed names are the last parts of the keys given in BuildCtrls, e.g. "depth" for
    // "styles.emboss.depth".
    if (NameIs(name, "enable")) EnableCtrls("depth,size,soften,angle,contour", value != 0);
}
