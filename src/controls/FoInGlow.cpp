/*
 * Fills the Inner Glow page with an enable box, three sliders, a style list and a colour, each
 * bound to its styles.inglow key.
 */
#include "controls/FoInGlow.h"

#include "controls/FcCheckBox.h"
#include "controls/FcColorSel.h"
#include "controls/FcComboBox.h"
#include "controls/FcSlider.h"

void FoInGlow::BuildCtrls()
{
    AddRow(std::make_unique<FcCheckBox>("Enable Inner Glow"), "styles.inglow.enable");
    AddRow(std::make_unique<FcSlider>("Opacity, (%d%%)", 0, 100), "styles.inglow.opacity");
    AddRow(std::make_unique<FcSlider>("Size, (%d%%)", 0, 100), "styles.inglow.size");
    AddRow(std::make_unique<FcSlider>("Choke, (%d%%)", 0, 100), "styles.inglow.choke");
    AddRow(std::make_unique<FcComboBox>("Style:", FcComboBox::Items{"Edge", "Center"}), "styles.inglow.style", 70);
    AddRow(std::make_unique<FcColorSel>("Color:", 0), "styles.inglow.color", 70);
}

void FoInGlow::OnValueChanged(const std::string& name, intptr_t value, int)
{
    // With the box off, every other row is disabled; any nonzero value enables them all.
    if (NameIs(name, "enable")) EnableCtrls("color,opacity,size,choke,style", value != 0);
}
