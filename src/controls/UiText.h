// The one-line text label of the controls: a scene text used outside any document, built on
// the stack in a drawing operation, measured or fitted, and rendered into the control's image
// by the program's own outline renderer. Nothing is cached; every paint lays it out again.
#pragma once

#include "scene/PqText.h"
#include "scene/TextLayout.h"

#include <cstdint>

class UiText : public PqText {
public:
    // The text at a height of (size + 16) × k pixels, where k is 1 for a negative scale, the
    // interface scale for 0, and the smaller of scale and the interface scale otherwise.
    // Opaque black in the label face.
    UiText(float scale, const char* text, int size);

    void SetFont(const char* face);
    // A solid fill of rgb (0x00RRGGBB) at opacity 0..1.
    void SetColor(float opacity, uint32_t rgb);
    // A soft shadow one pixel down and right of the fill's colour.
    void SetShadow(float opacity);
    // Width and height of the laid-out text with its effects; returns 0.
    int GetExtent(int sz[2]);
    // Scales the text to fit box, keeping its proportions; returns 0. A text without
    // extent (empty, only blanks, no glyphs in the font) or a box without area stays as it is.
    int FitTo(const Size& box);
    // Renders into img anchored in r by align: PQT_LEFT, PQT_CENTER or PQT_RIGHT, plus
    // PQT_TOP or PQT_BOTTOM (bottom wins) for the vertical anchor, else the middle. Returns 0.
    using PqText::Render;
    int Render(SImage& img, const Rect& r, int align);

    // The anchor point of r for align.
    static Point Anchor(const Rect& r, int align);

private:
    int Layout();
};
