/*
 * Fills the Outer Glow page with an enable box, a colour and three sliders bound to styles.outglow
 * keys.
 */
#include "controls/FoOutGlow.h"

#include "controls/FcCheckBox.h"
#include "controls/FcColorSel.h"
#include "controls/FcSlider.h"

void FoOutGlow::BuildCtrls()
{
    AddRow(std::make_unique<FcCheckBox>("Enable Glow"), "styles.outglow.enable");
    AddRow(std::make_unique<FcColorSel>("Color:", 0), "styles.outglow.color", 60);
    AddRow(std::make_unique<FcSlider>("Opacity, (%d%%)", 0, 100), "styles.outglow.opacity");
    AddRow(std::make_unique<FcSlider>("Size, (%d%%)", 0, 100), "styles.outglow.size");
    AddRow(std::make_unique<FcSlider>("Spread, (%d%%)", 0, 100), "styles.outglow.spread");
}

void FoOutGlow::OnValueChanged(const std::string& name, intptr_t value, int)
{
    // The other four rows are enabled only while the box's value is nonzero.
    if (NameIs(name, "enable")) EnableCtrls("color,opacity,size,spread", value != 0);
}
