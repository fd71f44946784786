#include "controls/FoReflect.h"

#include "controls/FcCheckBox.h"
#include "controls/FcSlider.h"

void FoReflect::BuildCtrls()
{
    AddRow(new FcCheckBox("Enable Reflections"), "styles.reflect.enable");
    AddRow(new FcSlider("Opacity, (%d%%)", 0, 100), "styles.reflect.opacity");
    AddRow(new FcSlider("Distance, (%d%%)", -100, 100), "styles.reflect.pos");
    AddRow(new FcSlider("Size, (%d%%)", 0, 100), "styles.reflect.size");
}

void FoReflect::OnValueChanged(const std::string& name, intptr_t value, int)
{
    if (NameIs(name, "enable")) EnableCtrls("opacity,pos,size", value != 0);
}
