#include "controls/FoInGlow.h"

#include "controls/FcCheckBox.h"
#include "controls/FcColorSel.h"
#include "controls/FcComboBox.h"
#include "controls/FcSlider.h"

void FoInGlow::BuildCtrls()
{
    AddRow(new FcCheckBox("Enable Inner Glow"), "styles.inglow.enable");
    AddRow(new FcSlider("Opacity, (%d%%)", 0, 100), "styles.inglow.opacity");
    AddRow(new FcSlider("Size, (%d%%)", 0, 100), "styles.inglow.size");
    AddRow(new FcSlider("Choke, (%d%%)", 0, 100), "styles.inglow.choke");
    AddRow(new FcComboBox("Style:", {"Edge", "Center"}), "styles.inglow.style", 70);
    AddRow(new FcColorSel("Color:", 0), "styles.inglow.color", 70);
}

void FoInGlow::OnValueChanged(const std::string& name, intptr_t value, int)
{
    if (NameIs(name, "enable")) EnableCtrls("color,opacity,size,choke,style", value != 0);
}
