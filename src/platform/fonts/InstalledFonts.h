// The font families installed on the system, through fontconfig: what the install-fonts list
// offers and where the font engine finds a chosen face. Only scalable TrueType and OpenType
// faces count, and symbol-encoded faces never do (their glyphs sit on private codes, not on the
// letters a text is typed in).
//
// Family names are always literal: a name read from the settings file or typed by the user may
// hold ':', '-' or ',' and is compared as it stands, never read as a fontconfig pattern.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

inline constexpr size_t kMaxFontFamilies = 10000;

// Families with at least one face that covers codePage: it has a glyph for the page's own
// letters (CodePageLetters), all but at most one in eight, and is not a face of pictures
// (dingbats and symbols on the letters' codes, SfntClass.h). Each family is listed once, by its
// first (English) name, sorted byte-wise, at most `limit` names.
std::vector<std::string> ListFontFamilies(int codePage, size_t limit = kMaxFontFamilies);

struct FontFace {
    std::string file;  // the font file
    int index = 0;     // the face (and named instance) in the file, as FreeType takes it
};

// The face of exactly this family (case and blanks count) closest to the weight (400 regular,
// 700 bold) and slant asked for: the slant first, then the nearest weight. False when the
// family has no usable face.
bool FindFontFace(const std::string& family, int weight, bool italic, FontFace& out);

// The installed face to draw the character c in when the face of `family` lacks it: the
// first face of fontconfig's ordering for that family, weight and the character (its charset
// match, the fallback every desktop toolkit makes) that has a glyph for c. False when no
// installed face has one.
bool FindFaceForChar(char32_t c, const std::string& family, int weight, FontFace& out);
