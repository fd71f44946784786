#include "controls/FoInShad.h"

#include "controls/FcCheckBox.h"
#include "controls/FcColorSel.h"
#include "controls/FcSlider.h"

void FoInShad::BuildCtrls()
{
    AddRow(new FcCheckBox("Enable Inner Shadow"), "styles.inshad.enable");
    AddRow(new FcSlider("Opacity, (%d%%)", 0, 100), "styles.inshad.opacity");
    AddRow(new FcSlider("Size, (%d%%)", 0, 100), "styles.inshad.size");
    AddRow(new FcSlider("Choke, (%d%%)", 0, 100), "styles.inshad.choke");
    AddRow(new FcColorSel("Color:", 0), "styles.inshad.color", 60);
    AddRow(new FcSlider("Distance, (%d%%)", 0, 100), "styles.inshad.distance");
    AddRow(new FcSlider("Angle, (%d')", 0, 360), "styles.inshad.angle");
}

void FoInShad::OnValueChanged(const std::string& name, intptr_t value, int)
{
    if (NameIs(name, "enable")) EnableCtrls("opacity,size,choke,color,distance,angle", value != 0);
}
