/*
 * Fills the Inner Shadow page with an enable box, colour, opacity, size, choke, distance and angle
 * rows, each bound to its styles.inshad key.
 */
#include "controls/FoInShad.h"

#include "controls/FcCheckBox.h"
#include "controls/FcColorSel.h"
#include "controls/FcSlider.h"

void FoInShad::BuildCtrls()
{
    AddRow(std::make_unique<FcCheckBox>("Enable Inner Shadow"), "styles.inshad.enable");
    AddRow(std::make_unique<FcSlider>("Opacity, (%d%%)", 0, 100), "styles.inshad.opacity");
    AddRow(std::make_unique<FcSlider>("Size, (%d%%)", 0, 100), "styles.inshad.size");
    AddRow(std::make_unique<FcSlider>("Choke, (%d%%)", 0, 100), "styles.inshad.choke");
    AddRow(std::make_unique<FcColorSel>("Color:", 0), "styles.inshad.color", 60);
    AddRow(std::make_unique<FcSlider>("Distance, (%d%%)", 0, 100), "styles.inshad.distance");
    AddRow(std::make_unique<FcSlider>("Angle, (%d°)", 0, 360), "styles.inshad.angle");
}

void FoInShad::OnValueChanged(const std::string& name, intptr_t value, int)
{
    // Every row but the box follows its value: disabled at 0, enabled at anything else.
    if (NameIs(name, "enable")) EnableCtrls("opacity,size,choke,color,distance,angle", value != 0);
}
