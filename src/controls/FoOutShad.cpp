/*
 * Fills the Outer Shadow page with an enable box, a colour and five sliders, each bound to its
 * styles.outshad key.
 */
#include "controls/FoOutShad.h"

#include "controls/FcCheckBox.h"
#include "controls/FcColorSel.h"
#include "controls/FcSlider.h"

void FoOutShad::BuildCtrls()
{
    AddRow(std::make_unique<FcCheckBox>("Enable Shadow"), "styles.outshad.enable");
    AddRow(std::make_unique<FcColorSel>("Color:", 0), "styles.outshad.color", 60);
    AddRow(std::make_unique<FcSlider>("Opacity, (%d%%)", 0, 100), "styles.outshad.opacity");
    AddRow(std::make_unique<FcSlider>("Size, (%d%%)", 0, 100), "styles.outshad.size");
    AddRow(std::make_unique<FcSlider>("Spread, (%d%%)", 0, 100), "styles.outshad.spread");
    AddRow(std::make_unique<FcSlider>("Distance, (%d%%)", 0, 100), "styles.outshad.distance");
    AddRow(std::make_unique<FcSlider>("Angle, (%d°)", 0, 360), "styles.outshad.angle");
}

void FoOutShad::OnValueChanged(const std::string& name, intptr_t value, int)
{
    // The six names follow the last parts of the keys; each row is enabled only while the box's
    // value is nonzero.
    if (NameIs(name, "enable")) EnableCtrls("color,opacity,size,spread,distance,angle", value != 0);
}
