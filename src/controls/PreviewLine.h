// One sample line of the font preview in the font of the temporary slot. A scene text holds
// its characters in one code page, so a line that mixes scripts no one page holds (Latin with
// accents, Greek with tonos and Cyrillic) is set as runs side by side, each a text of its own
// page, and the characters the chosen character set cannot hold are drawn in the mark colour:
// the user sees every character the font can show, and which of them the set would lose.
#pragma once

#include "platform/Rect.h"

#include <cstdint>
#include <string>
#include <vector>

class SImage;

class PreviewLine {
public:
    struct Run {
        std::u32string chars;
        bool held = true;  // the chosen character set holds every character of it
        bool operator==(const Run&) const = default;
    };

    // The line split where the page of its text or the set's holding changes; a blank stays
    // with the run before it. A character that no page holds with the font is a marked '?'.
    static std::vector<Run> Split(const std::u32string& chars, int codePage);
    // Draws the line centred and fitted into r less a margin, in rgb and the runs the set
    // cannot hold in markRgb. A band too low for the margin shows nothing.
    static void Draw(SImage& si, const std::u32string& chars, const Rect& r, uint32_t rgb, uint32_t markRgb);
};
