#include "controls/FoGeneral.h"

#include "controls/FcComboBox.h"
#include "controls/FcEditLine.h"
#include "controls/FcSlider.h"

void FoGeneral::BuildCtrls()
{
    AddRow(new FcComboBox("Composition:", {"Overlay (Default)", "Knockout Mask", "Clipping Mask", "Intersection", "Addition"}),
           "styles.general.blend");
    AddRow(new FcSlider("Opacity, (%d%%)", 0, 100), "styles.general.opacity");
    AddRow(new FcSlider("Shape Spread, (%d%%)", -100, 100), "styles.general.embolden");
    AddRow(new FcEditLine("Object ID:"), "styles.general.objname");
}
