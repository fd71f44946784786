// The hue, saturation and lightness sliders of the colour picker: a ramp of the one value
// with the other two fixed, and a ring marker at the position. The type is the first
// parameter of Create: 1 hue, 2 saturation, 3 lightness. A press or drag moves the position
// (the base's normalised x) and posts WMU_DRAG to the picker.
//
// The lightness ramp starts at the middle grey-free colour (lightness 120), so the pure
// colour sits at the ends and white in the middle; its position is kept shifted by a half
// to match, and SetPos and GetPos translate.
#pragma once

#include "controls/BaseButton.h"
#include "imaging/Vec3.h"

class ColorSliderHSL : public BaseButton {
public:
    enum { kHue = 1, kSat = 2, kLight = 3 };

    // The hue of the saturation and lightness ramps; no redraw.
    void SetHue(float h) { hue = h; }
    // The value 0..1 of the slider's quantity; redraws.
    void SetPos(float x);
    float GetPos() const;
    // The colour the ramp shows at e (0..1 along it).
    Vec3 RampColor(float e) const;

    void Draw(PaintDc& dc, const Rect& client) override;

    float hue = 0;
};
