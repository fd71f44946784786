#include "scene/TextLayout.h"

#include "imaging/Veri.h"
#include "platform/text/TextRuns.h"
#include "platform/text/TextShaper.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Glyphs larger than this end the layout: no real glyph comes near it.
constexpr FT_Int kMaxGlyphCount = 32000;
// A caret place no glyph has reached yet.
constexpr FT_Pos kUnplaced = LONG_MIN;

FT_Pos Trunc(double v)
{
    if (!std::isfinite(v)) return 0;
    return static_cast<FT_Pos>(std::fmax(-1e12, std::fmin(1e12, v)));
}

} // namespace

int TextLayout::Run(FT_Face face, const std::u32string& chars, int caret, const TextStyle& st)
{
    ol.Free();
    pts_.clear();
    tags_.clear();
    ends_.clear();
    full_ = stop_ = false;
    unit = Mat4::Identity();
    boxw = boxh = 0;
    caret0 = caret1 = FT_Vector{0, 0};
    pen = 0;
    rtl = false;
    glyphs.clear();
    const int n = static_cast<int>(chars.size());
    carets.assign(size_t(n) + 1, 0);
    // Everything below divides by the face's height.
    if (!face || face->bbox.yMax <= face->bbox.yMin) return -1;
    const FT_Pos H = face->bbox.yMax - face->bbox.yMin;
    height = static_cast<float>(H);

    FT_Set_Transform(face, nullptr, nullptr);
    Pen p;
    p.spaceAdv = Trunc(double(H) * st.spacing);
    p.half = double(H) * st.spacing * 0.5;
    std::fill(carets.begin(), carets.end(), kUnplaced);
    if (LineNeedsShaping(chars)) {
        PlaceRuns(face, chars, p);
    } else {
        TextRun all;
        all.end = n;
        PlaceSimple(face, chars, all, p);
        carets[0] = 0;
    }
    const FT_Pos x = p.x;
    // Characters after a cut stand at the end.
    for (FT_Pos& c : carets)
        if (c == kUnplaced) c = Trunc(double(x) - p.half);
    pen = x;
    const FT_Pos cx = carets[size_t(std::clamp(caret, 0, n))];
    caret0 = FT_Vector{cx, face->bbox.yMin};
    caret1 = FT_Vector{cx, face->bbox.yMax};

    BuildOutline();
    const bool has = !ol.IsEmpty();
    if (has && st.italic != 0) ol.Slant(st.italic * 0.5f);
    if (has && st.warp0 >= PQW_CIRCLE_INSIDE && st.warp0 <= PQW_ARCH) {
        const FT_BBox b = ol.CBox();
        // A flat line of glyphs has no height to bend.
        if (b.yMax > b.yMin) ol.Warp(st.warp1, st.warp2, st.warp0, height, caret0, caret1);
    }
    Frame(st.align, n > 0 ? x - p.spaceAdv : 0, has, face->bbox.yMin, face->bbox.yMax);
    return has ? 1 : 0;
}

// Left to right in typed order, one glyph a character, with the face's kerning between them;
// the caret before a character stands half a spacing before its glyph.
void TextLayout::PlaceSimple(FT_Face face, const std::u32string& chars, const TextRun& run, Pen& p)
{
    FT_UInt previ = 0;
    bool havePrev = false;
    for (int i = run.start; i < run.end && !Stopped(); i++) {
        const FT_UInt ci = FT_Get_Char_Index(face, chars[static_cast<size_t>(i)]);
        if (FT_Load_Glyph(face, ci, FT_LOAD_NO_SCALE)) {
            carets[size_t(i)] = Trunc(double(p.x) - p.half);
            continue;
        }
        if (FT_HAS_KERNING(face) && havePrev) {
            FT_Vector delta{0, 0};
            if (VERI_EC_T("FT_Get_Kerning(face,previ,ci,FT_KERNING_UNSCALED,&delta)",
                          FT_Get_Kerning(face, previ, ci, FT_KERNING_UNSCALED, &delta)) == 0)
                p.x += delta.x;
        }
        carets[size_t(i)] = Trunc(double(p.x) - p.half);
        glyphs.push_back(Glyph{ci, p.x, 0});
        FT_GlyphSlot g = face->glyph;
        if (g->format == FT_GLYPH_FORMAT_OUTLINE && g->outline.n_points > 0) {
            if (g->outline.n_points > kMaxGlyphCount || g->outline.n_contours > kMaxGlyphCount) {
                stop_ = true;
                break;
            }
            AddGlyph(g->outline, p.x);
            if (full_) break;
        }
        p.x += p.spaceAdv + g->advance.x;
        previ = ci;
        havePrev = true;
    }
    if (!Stopped() && run.end == static_cast<int>(chars.size())) carets.back() = Trunc(double(p.x) - p.half);
}

// The runs left to right as shown; a run the shaper sets gets the spacing after each cluster.
void TextLayout::PlaceRuns(FT_Face face, const std::u32string& chars, Pen& p)
{
    const std::vector<TextRun> runs = VisualRuns(chars, &rtl);
    const TextShaper shaper(face);
    for (const TextRun& r : runs) {
        if (Stopped()) break;
        if (r.shape) PlaceShaped(face, shaper, chars, r, p);
        else PlaceSimple(face, chars, r, p);
    }
    // A caret half a spacing before the line's start stays at its start, as in a simple line.
    for (FT_Pos& c : carets)
        if (c != kUnplaced && c < 0) c = 0;
}

// Each cluster's characters share its width; the caret before a character stands at the
// cluster's leading edge, the right one in a right-to-left run.
void TextLayout::PlaceShaped(FT_Face face, const TextShaper& shaper, const std::u32string& chars, const TextRun& r,
                             Pen& p)
{
    const std::vector<ShapedGlyph> shaped = shaper.Shape(chars, r);
    for (size_t g = 0; g < shaped.size() && !Stopped();) {
        const int cl = shaped[g].cluster;
        const FT_Pos left = p.x;
        for (; g < shaped.size() && shaped[g].cluster == cl && !Stopped(); g++) {
            const ShapedGlyph& sg = shaped[g];
            glyphs.push_back(Glyph{sg.index, p.x + sg.dx, sg.dy});
            if (FT_Load_Glyph(face, sg.index, FT_LOAD_NO_SCALE) == 0) {
                const FT_Outline& o = face->glyph->outline;
                if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && o.n_points > 0) {
                    if (o.n_points > kMaxGlyphCount || o.n_contours > kMaxGlyphCount) stop_ = true;
                    else AddGlyph(o, p.x + sg.dx, sg.dy);
                }
            }
            p.x += sg.advance;
        }
        if (Stopped()) break;
        // The cluster's characters: from its own to the next cluster's in typed order.
        int next = r.end;
        for (const ShapedGlyph& o : shaped)
            if (o.cluster > cl && o.cluster < next) next = o.cluster;
        const int k = std::max(1, next - cl);
        const double w = double(p.x - left);
        for (int j = 0; j < next - cl; j++) {
            const double at = r.rtl ? double(p.x) - w * j / k : double(left) + w * j / k;
            // The gap after the cluster, or before it, is the spacing's.
            const double gap = j == 0 ? (r.rtl ? double(p.spaceAdv) - p.half : -p.half) : 0;
            carets[size_t(cl + j)] = Trunc(at + gap);
        }
        if (r.end == static_cast<int>(chars.size()) && cl + k >= r.end)
            carets.back() = Trunc(r.rtl ? double(left) - p.half : double(p.x + p.spaceAdv) - p.half);
        p.x += p.spaceAdv;
    }
}

void TextLayout::AddGlyph(const FT_Outline& g, FT_Pos x, FT_Pos y)
{
    const size_t np = static_cast<size_t>(g.n_points), nc = static_cast<size_t>(g.n_contours);
    if (pts_.size() + np > size_t(PqOutline::kMaxCount) || ends_.size() + nc > size_t(PqOutline::kMaxCount) ||
        nc == 0) {
        full_ = nc != 0;
        return;
    }
    // Outer contours must run the TrueType way, as every outline of the program does.
    FT_Outline copy = g;
    if (FT_Outline_Get_Orientation(&copy) == FT_ORIENTATION_POSTSCRIPT) ReverseOutline(copy);
    const int base = static_cast<int>(pts_.size());
    for (size_t i = 0; i < np; i++) {
        pts_.push_back(FT_Vector{copy.points[i].x + x, copy.points[i].y + y});
        tags_.push_back(static_cast<char>(FT_CURVE_TAG(copy.tags[i])));
    }
    for (size_t i = 0; i < nc; i++) ends_.push_back(base + static_cast<int>(copy.contours[i]));
}

void TextLayout::BuildOutline()
{
    if (pts_.empty()) return;
    const int np = static_cast<int>(pts_.size()), nc = static_cast<int>(ends_.size());
    if (VERI_EC(FT_Outline_New(FtLib::library, static_cast<FT_UInt>(np), nc, &ol.ft))) {
        ol.Init();
        return;
    }
    std::memcpy(ol.ft.points, pts_.data(), pts_.size() * sizeof(FT_Vector));
    std::memcpy(ol.ft.tags, tags_.data(), tags_.size());
    for (int i = 0; i < nc; i++) ol.ft.contours[i] = static_cast<PqOutline::ContourT>(ends_[size_t(i)]);
}

void TextLayout::Frame(int align, FT_Pos penEnd, bool hasOutline, FT_Pos faceY0, FT_Pos faceY1)
{
    // Without glyph outlines (blanks only) the pen's run and the font's box stand in.
    const FT_BBox b = hasOutline ? ol.CBox() : FT_BBox{0, faceY0, penEnd, faceY1};
    const double fy0 = double(faceY0) / 64, fy1 = double(faceY1) / 64;
    const double cx0 = double(b.xMin) / 64, cx1 = double(b.xMax) / 64;
    const double cy0 = double(b.yMin) / 64, cy1 = double(b.yMax) / 64;
    double X0, Y0;
    if (align & PQT_RIGHT)
        X0 = -double(penEnd) / 64;
    else if (align & PQT_LEFT)
        X0 = 0;
    else
        X0 = -cx0 - (cx1 - cx0) / 2;
    if (align & PQT_BOTTOM)
        Y0 = -fy0;
    else if (align & PQT_TOP)
        Y0 = -fy1;
    else if (align & PQT_OUTLINEBOX)
        Y0 = -cy0 - (cy1 - cy0) / 2;
    else
        Y0 = -fy0 - (fy1 - fy0) / 2;
    const double k = 64.0 / double(height);
    unit = Mat4::Scale(float(k)) * Mat4::Scale(1, -1) * Mat4::Translate(float(X0), float(Y0));
    boxw = float(k * (cx1 - cx0) / 2);
    boxh = float((align & PQT_OUTLINEBOX) ? k * (cy1 - cy0) / 2 : k * (fy1 - fy0) / 2);
}
