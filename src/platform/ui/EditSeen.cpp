// The single-line field's caret, keys, clicks and selection on a line whose characters are not
// shown left to right in typed order.
#include <algorithm>
#include <numeric>
#include <vector>

#include "platform/ui/Edit.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/Utf8.h"
#include "platform/window/VirtualKey.h"

namespace {

// The byte offsets a caret can stand at, left to right as they are seen.
std::vector<size_t> SeenOffsets(const std::string& text, const UiLine& line)
{
    std::vector<size_t> at;
    for (size_t i = 0; i < text.size(); i = NextBoundary(text, i)) at.push_back(i);
    at.push_back(text.size());
    std::stable_sort(at.begin(), at.end(), [&](size_t a, size_t b) { return line.carets[a] < line.carets[b]; });
    return at;
}

}  // namespace

int Edit::CaretX(size_t offset) const
{
    offset = std::min(offset, text_.size());
    if (!UiFont::NeedsLine(text_)) return Font()->TextWidth(text_.substr(0, offset));
    return Font()->Line(text_).carets[offset];
}

size_t Edit::SeenOffset(unsigned vkey) const
{
    const UiLine line = Font()->Line(text_);
    const std::vector<size_t> seen = SeenOffsets(text_, line);
    const size_t last = seen.size() - 1;
    size_t i = static_cast<size_t>(std::find(seen.begin(), seen.end(), caret_) - seen.begin());
    if (i > last) i = 0;
    switch (vkey) {
    case VKEY_LEFT: i = i > 0 ? i - 1 : 0; break;
    case VKEY_RIGHT: i = std::min(last, i + 1); break;
    // A line that reads right to left starts at its right end.
    case VKEY_HOME: i = line.rtl ? last : 0; break;
    case VKEY_END: i = line.rtl ? 0 : last; break;
    default: break;
    }
    return seen[i];
}

int Edit::HitSeen(int x) const
{
    const UiLine line = Font()->Line(text_);
    const int at = x - (TextArea().left - scrollX_);
    size_t best = 0;
    int dist = -1;
    for (size_t o : SeenOffsets(text_, line)) {
        const int d = std::abs(line.carets[o] - at);
        if (dist < 0 || d < dist) {
            dist = d;
            best = o;
        }
    }
    return static_cast<int>(best);
}

// The selected characters may lie apart on the line: each one's cell is highlighted and its
// glyphs drawn again over it in the highlight's text colour.
void Edit::PaintSeenSelection(Dc& dc, int x0, int y, size_t a, size_t b)
{
    const auto f = dc.Font();
    const UiLine line = f->Line(text_);
    const Rect saved = dc.Clip();
    for (size_t o = a; o < b; o = NextBoundary(text_, o)) {
        const Rect cell{x0 + line.lefts[o], y, x0 + line.rights[o], y + f->Height()};
        dc.FillRect(cell, COLOR_HIGHLIGHT);
        Rect clip = cell;
        clip.OffsetRect(dc.Origin());
        clip.IntersectRect(clip, saved);
        dc.SetClip(clip);
        dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        dc.TextOut(x0, y, text_);
        dc.SetClip(saved);
    }
}
