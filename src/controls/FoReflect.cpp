/*
 * Fills the Reflections page with an enable box and three sliders bound to styles.reflect keys.
 */
#include "controls/FoReflect.h"

#include "controls/FcCheckBox.h"
#include "controls/FcSlider.h"

void FoReflect::BuildCtrls()
{
    AddRow(std::make_unique<FcCheckBox>("Enable Reflections"), "styles.reflect.enable");
    AddRow(std::make_unique<FcSlider>("Opacity, (%d%%)", 0, 100), "styles.reflect.opacity");
    // The key ends in "pos", so this row's name is "pos", not "distance".
    AddRow(std::make_unique<FcSlider>("Distance, (%d%%)", -100, 100), "styles.reflect.pos");
    AddRow(std::make_unique<FcSlider>("Size, (%d%%)", 0, 100), "styles.reflect.size");
}

void FoReflect::OnValueChanged(const std::string& name, intptr_t value, int)
{
    // The three sliders are enabled only while the box is checked.
    if (NameIs(name, "enable")) EnableCtrls("opacity,pos,size", value != 0);
}
