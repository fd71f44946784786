// The sample of a font in the install-fonts dialog: the window text (the test string, UTF-8)
// and the two alphabet lines, each fitted into its band of the box, drawn in the font of the
// font table's temporary slot (PreviewLine: every character the font shows, those the slot's
// character set cannot hold in red); a font without Latin letters shows no alphabet lines. While
// that slot is empty, or the text is, it is a white framed box, with the note if it has one.
#pragma once

#include "controls/BaseButton.h"

#include <string>

class FontPreviewWnd : public BaseButton {
public:
    void Draw(PaintDc& dc, const Rect& client) override;
    // Draws the preview of a w by h client into si.
    void Render(SImage& si, int w, int h) const;
    // A line that says why the slot holds no font (the chosen one cannot be used), shown in
    // place of the sample while the slot is empty; empty for none.
    void SetNote(const std::string& note) { note_ = note; }
    const std::string& Note() const { return note_; }

private:
    std::string note_;
};
