// A line of text cut into runs in the order they are shown, left to right: the Unicode
// bidirectional algorithm (FriBidi) orders right-to-left text, and each run keeps to one
// direction and one script. Runs of scripts whose letters stand alone and go left to right
// (Latin, Greek, Cyrillic, CJK, ...) can be set glyph by glyph; the others need a shaper:
// right-to-left scripts, scripts that join their letters (Arabic) and scripts that place marks
// over or under their letters (Thai, the Indic scripts, and any combining mark).
#pragma once

#include <string>
#include <vector>

struct TextRun {
    int start = 0, end = 0;  // the run's characters [start, end) in typed order
    bool rtl = false;        // shown right to left
    bool shape = false;      // needs the shaper; otherwise glyph by glyph
    unsigned script = 0;     // the run's script, as an ISO 15924 tag
};

// Whether a line needs more than glyph-by-glyph layout from left to right in typed order.
bool LineNeedsShaping(const std::u32string& chars);

// The line's runs, left to right as shown. rtlLine, when given, says whether the line as a
// whole reads right to left (its first strong character is a right-to-left one).
std::vector<TextRun> VisualRuns(const std::u32string& chars, bool* rtlLine = nullptr);
