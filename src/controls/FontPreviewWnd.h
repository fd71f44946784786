// The sample of a font in the install-fonts dialog: the window text (the test string, UTF-8)
// and the two alphabet lines, each fitted into its band of the box, drawn in the font of the
// font table's temporary slot; a font without Latin letters shows no alphabet lines. While
// that slot is empty, or the text is, it is a white framed box.
#pragma once

#include "controls/BaseButton.h"

class FontPreviewWnd : public BaseButton {
public:
    void Draw(PaintDc& dc, const Rect& client) override;
    // Draws the preview of a w by h client into si.
    void Render(SImage& si, int w, int h) const;
};
