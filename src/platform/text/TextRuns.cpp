/*
 * Splits a line of UTF-32 text into runs in display order, using FriBidi for direction and order
 * and HarfBuzz's Unicode functions for scripts and mark categories. LineNeedsShaping is a quick
 * scan that answers whether any character needs more than left-to-right glyph placement.
 * VisualRuns computes the bidi levels and the display-to-typed map and gives each character a
 * script through Scripts. It then walks the map, joining neighbours that are adjacent in typed
 * order and share a level and a script into one TextRun, and flags the runs that need the shaper.
 */
#include "platform/text/TextRuns.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>

namespace {

bool IsMark(hb_unicode_funcs_t* uf, char32_t c)
{
    const hb_unicode_general_category_t g = hb_unicode_general_category(uf, c);
    return g == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || g == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

// Scripts whose characters are one glyph each, placed side by side left to right.
bool IsSimpleScript(hb_script_t s)
{
    switch (s) {
    case HB_SCRIPT_COMMON:
    case HB_SCRIPT_INHERITED:
    case HB_SCRIPT_UNKNOWN:
    case HB_SCRIPT_LATIN:
    case HB_SCRIPT_GREEK:
    case HB_SCRIPT_CYRILLIC:
    case HB_SCRIPT_ARMENIAN:
    case HB_SCRIPT_GEORGIAN:
    case HB_SCRIPT_HAN:
    case HB_SCRIPT_HIRAGANA:
    case HB_SCRIPT_KATAKANA:
    case HB_SCRIPT_BOPOMOFO:
    case HB_SCRIPT_HANGUL:
        return true;
    default:
        return false;
    }
}

bool IsRtlType(FriBidiCharType t)
{
    // Explicit right-to-left embeddings, overrides and isolates count as well as the strong
    // right-to-left letters.
    return t == FRIBIDI_TYPE_RTL || t == FRIBIDI_TYPE_AL || t == FRIBIDI_TYPE_RLE || t == FRIBIDI_TYPE_RLO ||
           t == FRIBIDI_TYPE_RLI;
}

// Each character's script, where the characters every script shares (blanks, digits,
// punctuation, marks) take the script of the letters before them, or after them at the start.
std::vector<hb_script_t> Scripts(hb_unicode_funcs_t* uf, const std::u32string& chars)
{
    std::vector<hb_script_t> s(chars.size());
    hb_script_t last = HB_SCRIPT_COMMON;
    for (size_t i = 0; i < chars.size(); i++) {
        const hb_script_t own = hb_unicode_script(uf, chars[i]);
        if (own != HB_SCRIPT_COMMON && own != HB_SCRIPT_INHERITED && own != HB_SCRIPT_UNKNOWN) last = own;
        // A character with no script of its own takes the last real script seen; before any such
        // script it stays COMMON for the backward pass.
        s[i] = (own == HB_SCRIPT_COMMON || own == HB_SCRIPT_INHERITED || own == HB_SCRIPT_UNKNOWN) ? last : own;
    }
    hb_script_t next = HB_SCRIPT_COMMON;
    // The backward pass fills only the leading characters that are still COMMON: in "12 αβ" the
    // digits and the blank become GREEK.
    for (size_t i = chars.size(); i-- > 0;) {
        if (s[i] != HB_SCRIPT_COMMON) next = s[i];
        else s[i] = next;
    }
    return s;
}

} // namespace

bool LineNeedsShaping(const std::u32string& chars)
{
    hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
    for (char32_t c : chars) {
        // Below the combining marks every character is Latin or shared, and left to right.
        if (c < 0x300) continue;
        // One mark, one script outside the simple list or one right-to-left type is enough to send
        // the whole line to the shaper.
        if (IsMark(uf, c) || !IsSimpleScript(hb_unicode_script(uf, c)) || IsRtlType(fribidi_get_bidi_type(c)))
            return true;
    }
    return false;
}

std::vector<TextRun> VisualRuns(const std::u32string& chars, bool* rtlLine)
{
    std::vector<TextRun> runs;
    if (rtlLine) *rtlLine = false;
    const FriBidiStrIndex n = static_cast<FriBidiStrIndex>(chars.size());
    // An empty line gives no runs, and rtlLine stays false.
    if (n == 0) return runs;
    std::vector<FriBidiChar> str(chars.begin(), chars.end());
    const size_t len = chars.size();
    std::vector<FriBidiCharType> types(len);
    std::vector<FriBidiBracketType> brackets(len);
    std::vector<FriBidiLevel> levels(len);
    std::vector<FriBidiStrIndex> map(len);
    fribidi_get_bidi_types(str.data(), n, types.data());
    fribidi_get_bracket_types(str.data(), n, types.data(), brackets.data());
    // FRIBIDI_PAR_ON lets FriBidi take the paragraph direction from the first strong character,
    // and dir returns that direction.
    FriBidiParType dir = FRIBIDI_PAR_ON;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &dir, levels.data())) {
        // FriBidi out of memory: typed order, as one left-to-right line.
        std::fill(levels.begin(), levels.end(), FriBidiLevel(0));
        dir = FRIBIDI_PAR_LTR;
    }
    // The map starts as identity because fribidi_reorder_line permutes the given map rather than
    // filling it.
    for (FriBidiStrIndex i = 0; i < n; i++) map[size_t(i)] = i;
    // Marks stay after their letters in typed order: the shaper places them.
    if (!fribidi_reorder_line(0, types.data(), n, 0, dir, levels.data(), nullptr, map.data())) {
        // If reordering fails, the line falls back to typed order with every level 0.
        for (FriBidiStrIndex i = 0; i < n; i++) map[size_t(i)] = i;
        std::fill(levels.begin(), levels.end(), FriBidiLevel(0));
    }
    if (rtlLine) *rtlLine = FRIBIDI_IS_RTL(dir);

    hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
    const std::vector<hb_script_t> scripts = Scripts(uf, chars);
    for (FriBidiStrIndex v = 0; v < n;) {
        // v walks display positions, and first is the typed index shown at v.
        const int first = map[size_t(v)];
        const FriBidiLevel level = levels[size_t(first)];
        const bool rtl = level & 1;
        // In a right-to-left run the typed indices fall as the display positions rise, so the next
        // character shown must be last - 1.
        const int step = rtl ? -1 : 1;
        int last = first;
        FriBidiStrIndex w = v + 1;
        // Hebrew typed at 5..7 is shown as 7, 6, 5, so first = 7, last = 5 and the run is [5, 8).
        while (w < n && map[size_t(w)] == last + step && levels[size_t(map[size_t(w)])] == level &&
               scripts[size_t(map[size_t(w)])] == scripts[size_t(first)])
            last = map[size_t(w++)];
        TextRun r;
        r.start = std::min(first, last);
        r.end = std::max(first, last) + 1;
        r.rtl = rtl;
        r.script = scripts[size_t(first)];
        // Right-to-left runs and complex scripts always go to the shaper; otherwise any mark in
        // the run sends it there.
        r.shape = rtl || !IsSimpleScript(scripts[size_t(first)]);
        for (int i = r.start; i < r.end && !r.shape; i++) r.shape = IsMark(uf, chars[size_t(i)]);
        runs.push_back(r);
        v = w;
    }
    return runs;
}
