#include "controls/FoOutShad.h"

#include "controls/FcCheckBox.h"
#include "controls/FcColorSel.h"
#include "controls/FcSlider.h"

void FoOutShad::BuildCtrls()
{
    AddRow(new FcCheckBox("Enable Shadow"), "styles.outshad.enable");
    AddRow(new FcColorSel("Color:", 0), "styles.outshad.color", 60);
    AddRow(new FcSlider("Opacity, (%d%%)", 0, 100), "styles.outshad.opacity");
    AddRow(new FcSlider("Size, (%d%%)", 0, 100), "styles.outshad.size");
    AddRow(new FcSlider("Spread, (%d%%)", 0, 100), "styles.outshad.spread");
    AddRow(new FcSlider("Distance, (%d%%)", 0, 100), "styles.outshad.distance");
    AddRow(new FcSlider("Angle, (%d')", 0, 360), "styles.outshad.angle");
}

void FoOutShad::OnValueChanged(const std::string& name, intptr_t value, int)
{
    if (NameIs(name, "enable")) EnableCtrls("color,opacity,size,spread,distance,angle", value != 0);
}
