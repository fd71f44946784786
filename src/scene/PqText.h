// One line of text set in a font of the font table. The text is laid out into an outline on
// every uncached update and then takes every shape effect exactly like a library shape; the
// object also keeps the editing caret that the canvas moves with the keyboard.
//
// The characters are 8-bit, in the code page of the text's font; they reach FreeType through
// the platform's code-page conversion.
#pragma once

#include "scene/PqShape.h"
#include "scene/TextLayout.h"

#include <string>

class PqText : public PqShape {
public:
    static constexpr int32_t kTextVersion = 1;

    PqText();

    void CopyTo(PqObj* dst) const override;
    int IsEqual(const PqObj* o, EqualBy by = kEqualState) const override;
    void ImportLegacy(const PqOldObj& record) override;
    bool GetParam(const char* path, intptr_t* value) override;
    void SetParam(const char* path, intptr_t value) override;
    PqObj* FindSelText(PqObj* o) override;
    int Update(const Mat4& m0, const Mat4& ms, const Mat4& mo) override;
    int Load(Archive& ar) override;
    int Store(Archive& ar) override;

    // Keyboard editing at the caret. With is_char, key is a byte of the font's code page to
    // insert; otherwise a virtual key (back, delete, home, end, left, right). 0 when handled
    // (the object is invalidated), 1 for a key that means nothing here.
    int EditKey(int key, int is_char);
    // Inserts a typed character, converted to the font's code page (one or more bytes).
    int EditChar(char32_t ch);
    void CaretToEnd();

    // The code page of the characters: the font's, or the system's "ANSI" page.
    int CodePage() const;
    // The name a new text takes: one of the default faces, chosen by Rand().
    static std::string DefaultFont();

    std::string text;
    std::string font;
    float spacing = 0;
    float italic = 0;
    float warp1 = 0.75f;
    float warp2 = 0;
    int32_t warp0 = PQW_NONE;
    int32_t align = PQT_OUTLINEBOX;
    int32_t caret = 0;
    Vec3 caret0, caret1;  // the caret's lower and upper end in device coordinates

private:
    void ClampCaret();
    void ClampSettings();
    bool TextParam(const std::string& key, intptr_t* get, const intptr_t* set);
};
