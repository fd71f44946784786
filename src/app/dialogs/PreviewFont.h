// The install dialog's trial of a font: the chosen family and style loaded into the font
// table's temporary slot for the chosen code page, and its glyphs read as a text would read
// them. fontconfig lists a family from its cache without reading the font, so a damaged file
// or a face whose outlines do not load shows here for the first time.
#pragma once

#include <string>

struct PreviewFont {
    std::string family;
    int style = 0;      // 0 regular, 1 italic, 2 bold, 3 bold italic
    int codePage = -1;

    bool operator==(const PreviewFont&) const = default;

    struct Trial {
        bool usable = false;
        bool fontsFault = false;  // the font itself cannot be used, not only now
        std::string why;          // when not usable: what stopped it, to follow the family's name
    };
    // Loads the font into the temporary slot, which stays empty unless it can be used.
    Trial Load() const;
};
