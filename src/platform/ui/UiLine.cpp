// UiFont's line layout: runs ordered by the bidirectional algorithm, the runs that need it
// shaped by HarfBuzz in the face that has their letters.
#include "platform/ui/UiFont.h"

#include "platform/text/TextRuns.h"
#include "platform/text/TextShaper.h"
#include "platform/ui/UiFontFace.h"
#include "platform/ui/Utf8.h"

namespace {

// Rounds a 26.6 fixed-point value (64ths of a pixel) to the nearest pixel: 95 plus 32 is 127,
// which shifted right by 6 gives 1, while 96 (exactly 1.5) gives 2.
int Round26(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

}  // namespace

bool UiFont::NeedsLine(const std::string& text)
{
    // Every character below U+0300 (two-byte sequences led by less than 0xCC) is simple.
    bool high = false;
    // Any byte of 0xCC or above sets high, a lone Latin-1 byte too, so this scan only lets simple
    // text skip decoding; the check below decides.
    for (unsigned char b : text) high = high || b >= 0xCC;
    if (!high) return false;
    std::u32string chars;
    // NextCodePoint moves i forward by at least one byte each time, so the loop ends on any input.
    for (size_t i = 0; i < text.size();) chars.push_back(NextCodePoint(text, i));
    return LineNeedsShaping(chars);
}

const UiGlyph& UiFont::IndexGlyph(const Face* face, unsigned index) const
{
    // The key holds the face as well as the index, since one glyph index names different glyphs in
    // different faces.
    const auto key = std::make_pair(face, index);
    auto it = indexed_.find(key);
    if (it != indexed_.end()) return it->second;
    // operator[] inserts an empty glyph first, so a failed load is cached as empty (no coverage,
    // zero advance) and never retried; map references stay valid across later insertions, which
    // keeps the pointers stored in UiLine usable.
    UiGlyph& g = indexed_[key];
    if (FT_Load_Glyph(face->face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) == 0) Render(*face, g);
    return g;
}

// A run in the face that has its letters (the interface face, else the fallback for its first
// letter the interface face lacks); the characters of a cluster share its width.
void UiFont::PlaceShaped(const std::u32string& chars, const TextRun& run, UiLine& line, std::vector<int>& lefts,
                         std::vector<int>& rights, int& pen) const
{
    // FT_Get_Char_Index gives 0 for a missing character, so the whole run moves to the face found
    // for its first missing letter.
    const Face* face = face_.get();
    for (int i = run.start; i < run.end; i++)
        if (FT_Get_Char_Index(face_->face, chars[size_t(i)]) == 0) {
            face = FaceFor(chars[size_t(i)]);
            break;
        }
    // FT_MulFix with the size's scales turns the shaped offsets and advances into 26.6 pixels, the
    // unit x26 is kept in.
    const FT_Size_Metrics& m = face->face->size->metrics;
    const std::vector<ShapedGlyph> shaped = TextShaper(face->face).Shape(chars, run);
    // The pen stays in 26.6 across the run and is rounded only for each position, so rounding does
    // not add up glyph by glyph.
    FT_Pos x26 = FT_Pos(pen) * 64;
    for (size_t g = 0; g < shaped.size();) {
        const int cl = shaped[g].cluster;
        const int left = Round26(x26);
        for (; g < shaped.size() && shaped[g].cluster == cl; g++) {
            const ShapedGlyph& sg = shaped[g];
            line.glyphs.push_back({&IndexGlyph(face, sg.index), Round26(x26 + FT_MulFix(sg.dx, m.x_scale)),
                                   Round26(FT_MulFix(sg.dy, m.y_scale))});
            x26 += FT_MulFix(sg.advance, m.x_scale);
        }
        // The next cluster is the smallest cluster value above cl among all glyphs, else the run's
        // end; searching every glyph keeps this right when a right-to-left run lists clusters in
        // falling order.
        int next = run.end;
        for (const ShapedGlyph& o : shaped)
            if (o.cluster > cl && o.cluster < next) next = o.cluster;
        // The cluster's width is shared out by the characters it covers: w 10 over k 3 gives
        // boundaries 0, 3, 6, 10, so widths 3, 3 and 4; k is at least 1.
        const int k = std::max(1, next - cl), w = Round26(x26) - left;
        for (int j = 0; j < next - cl; j++) {
            const int a = left + w * j / k, b = left + w * (j + 1) / k;
            // Right to left, the first character of a cluster lies at its right, so slices are
            // mirrored: with w 10, slice [0, 3) becomes [7, 10).
            lefts[size_t(cl + j)] = run.rtl ? left + w - (b - left) : a;
            rights[size_t(cl + j)] = run.rtl ? left + w - (a - left) : b;
        }
    }
    // The pen goes back rounded, so the next run starts on a whole pixel.
    pen = Round26(x26);
}

UiLine UiFont::Line(const std::string& text) const
{
    UiLine line;
    std::u32string chars;
    std::vector<size_t> starts;
    // starts keeps each character's byte offset, used below to spread its caret and extent over
    // all its bytes.
    for (size_t i = 0; i < text.size();) {
        starts.push_back(i);
        chars.push_back(NextCodePoint(text, i));
    }
    const size_t n = chars.size();
    std::vector<TextRun> runs;
    // Only text that needs shaping is ordered by VisualRuns, which also sets line.rtl; other text
    // is one left-to-right run, and empty text has no runs, width 0.
    if (LineNeedsShaping(chars)) runs = VisualRuns(chars, &line.rtl);
    else if (n > 0) runs.push_back(TextRun{0, int(n), false, false, 0});
    std::vector<int> lefts(n, 0), rights(n, 0);
    std::vector<bool> rtl(n, false);
    int pen = 0;
    for (const TextRun& r : runs) {
        for (int i = r.start; i < r.end; i++) rtl[size_t(i)] = r.rtl;
        // Without a face, shaped runs fall through to the glyph-by-glyph path below.
        if (r.shape && face_) {
            PlaceShaped(chars, r, line, lefts, rights, pen);
            continue;
        }
        for (int i = r.start; i < r.end; i++) {
            const UiGlyph& g = Glyph(chars[size_t(i)]);
            line.glyphs.push_back({&g, pen, 0});
            lefts[size_t(i)] = pen;
            pen += g.advance;
            rights[size_t(i)] = pen;
        }
    }
    line.width = pen;
    // One entry per byte plus one for the end of the text.
    line.carets.assign(text.size() + 1, 0);
    line.lefts.assign(text.size() + 1, 0);
    line.rights.assign(text.size() + 1, 0);
    for (size_t c = 0; c < n; c++) {
        const size_t to = c + 1 < n ? starts[c + 1] : text.size();
        for (size_t o = starts[c]; o < to; o++) {
            // A right-to-left character is entered from its right edge, so its caret sits there.
            line.carets[o] = rtl[c] ? rights[c] : lefts[c];
            line.lefts[o] = lefts[c];
            line.rights[o] = rights[c];
        }
    }
    // The end caret follows the last character: its left edge when it reads right to left, else
    // its right edge; empty text keeps all zeros.
    if (n > 0) line.carets[text.size()] = line.lefts[text.size()] = line.rights[text.size()] =
        rtl[n - 1] ? lefts[n - 1] : rights[n - 1];
    return line;
}
