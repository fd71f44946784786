#include "controls/FoEmboss.h"

#include "controls/FcCheckBox.h"
#include "controls/FcComboBox.h"
#include "controls/FcSlider.h"

void FoEmboss::BuildCtrls()
{
    AddRow(new FcCheckBox("Enable Emboss"), "styles.emboss.enable");
    AddRow(new FcSlider("Depth, (%d%%)", 0, 150), "styles.emboss.depth");
    AddRow(new FcSlider("Size, (%d)", 1, 10), "styles.emboss.size");
    AddRow(new FcSlider("Soften, (%d)", 1, 10), "styles.emboss.soften");
    AddRow(new FcSlider("Angle, (%d')", 0, 360), "styles.emboss.angle");
    AddRow(new FcComboBox("Contour:", {"Linear", "Exponent", "Logarithm", "U-shape", "W-shape", "Sine", "Stairs", "Gaussian"}),
           "styles.emboss.contour", 100);
    OnValueChanged("enable", GetCtrlValue("enable"), 0);
}

void FoEmboss::OnValueChanged(const std::string& name, intptr_t value, int)
{
    if (NameIs(name, "enable")) EnableCtrls("depth,size,soften,angle,contour", value != 0);
}
