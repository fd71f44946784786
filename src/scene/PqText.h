// One line of text set in a font of the font table. The text is laid out into an outline on
// every uncached update and then takes every shape effect exactly like a library shape; the
// object also keeps the editing caret that the canvas moves with the keyboard.
//
// The characters are 8-bit, in the text's code page: its font's, until typing brings a
// character that page lacks and the text moves to a page that holds every character (the
// font must have them all). They reach FreeType through the platform's code-page conversion.
#pragma once

#include "scene/PqShape.h"
#include "scene/TextLayout.h"

#include <string>

class PqText : public PqShape {
public:
    // Version 2 adds the text's own code page; a text without one is still written as 1.
    static constexpr int32_t kTextVersion = 2;

    PqText();

    void CopyTo(PqObj* dst) const override;
    int IsEqual(const PqObj* o, EqualBy by = kEqualState) const override;
    void ImportLegacy(const PqOldObj& record) override;
    bool GetParam(const char* path, intptr_t* value) override;
    void SetParam(const char* path, intptr_t value) override;
    PqObj* FindSelText(PqObj* o) override;
    int Load(Archive& ar) override;
    int Store(Archive& ar) override;

    // Keyboard editing at the caret. With is_char, key is a byte of the font's code page to
    // insert; otherwise a virtual key (back, delete, home, end, left, right). 0 when handled
    // (the object is invalidated), 1 for a key that means nothing here.
    int EditKey(int key, int is_char);
    // Inserts a typed character at the caret, in the text's code page (one or more bytes), or
    // in the first supported page that holds it with every other character when the text's
    // own lacks it and the font has them all. 0 when inserted; 1 when no page can hold it
    // with the rest or the line would grow beyond what LineFits allows (the text stays as it
    // was): a character never turns into another.
    int EditChar(char32_t ch);
    // The characters as Unicode; and set from Unicode in the same way, leaving out the
    // characters no page can hold with the others: the characters taken. The caret keeps its
    // place among the characters.
    std::u32string Chars() const;
    std::u32string SetChars(const std::u32string& chars);
    void CaretToEnd();

    // The code page of the characters: the text's own, else the font's, else the system's
    // "ANSI" page.
    int CodePage() const;
    // Whether the installed font of that name has a glyph for the character.
    static bool FontHasChar(const std::string& font, char32_t ch);
    // Whether the characters in that font make a line one outline can hold (some thousand
    // glyphs of an ordinary face): a longer one is refused rather than cut.
    static bool LineFits(const std::string& font, const std::u32string& chars);
    // How many of the characters, from the first, one outline in the font draws: all of them
    // unless the line is beyond what LineFits allows.
    static size_t DrawnChars(const std::string& font, const std::u32string& chars);
    // What the user is told of a text whose line one outline cannot draw whole (one opened,
    // pasted or set in a font of larger glyphs): empty when it is drawn whole. The characters
    // are kept as they are; only the drawing stops.
    static std::string CutNotice(const std::string& font, const std::u32string& chars);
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
    int32_t page = -1;  // the text's own code page; -1 while it uses its font's
    Vec3 caret0, caret1;  // the caret's lower and upper end in device coordinates

protected:
    void Place(const Mat4& m0, const Mat4& ms, const Mat4& mo) override;

private:
    // The page that holds every character of chars: from, or another the font has the
    // characters for; -1 when there is none.
    int PageFor(const std::u32string& chars, int from) const;
    // Left, Right, Home and End in a line that is not simply left to right in typed order
    // move the caret as it is seen; false for a line that is (the keys then step through
    // the characters in typed order).
    bool MoveAsSeen(int key);
    void Take(const std::u32string& chars, int to, size_t caretChars);
    void ClampCaret();
    void ClampSettings();
    bool TextParam(const std::string& key, intptr_t* get, const intptr_t* set);

    std::string utf8;  // the characters as the "text.utf8" path last gave them
};
