/*
 * Fills the General page with a composition list, opacity and shape-spread sliders and an
 * object-name field; no row here enables or disables another.
 */
#include "controls/FoGeneral.h"

#include "controls/FcComboBox.h"
#include "controls/FcEditLine.h"
#include "controls/FcSlider.h"

void FoGeneral::BuildCtrls()
{
    AddRow(std::make_unique<FcComboBox>("Composition:",
                                        FcComboBox::Items{"Overlay (Default)", "Knockout Mask", "Clipping Mask", "Intersection", "Addition"}),
           "styles.general.blend");
    AddRow(std::make_unique<FcSlider>("Opacity, (%d%%)", 0, 100), "styles.general.opacity");
    // Spread runs from -100 to 100, so a value of 0 sits at the slider's middle.
    AddRow(std::make_unique<FcSlider>("Shape Spread, (%d%%)", -100, 100), "styles.general.embolden");
    AddRow(std::make_unique<FcEditLine>("Object ID:"), "styles.general.objname");
}
