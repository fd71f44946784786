#include "scene/TextLayout.h"

#include "imaging/Veri.h"

#include <cmath>
#include <cstring>

namespace {

// Glyphs larger than this end the layout: no real glyph comes near it.
constexpr FT_Int kMaxGlyphCount = 32000;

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
    full_ = false;
    unit = Mat4::Identity();
    boxw = boxh = 0;
    caret0 = caret1 = FT_Vector{0, 0};
    pen = 0;
    // Everything below divides by the face's height.
    if (!face || face->bbox.yMax <= face->bbox.yMin) return -1;
    const FT_Pos H = face->bbox.yMax - face->bbox.yMin;
    height = static_cast<float>(H);

    FT_Set_Transform(face, nullptr, nullptr);
    const FT_Pos spaceAdv = Trunc(double(H) * st.spacing);
    const double half = double(H) * st.spacing * 0.5;
    const int n = static_cast<int>(chars.size());
    FT_Pos x = 0;
    double cx = 0;
    bool caretSet = caret <= 0;
    FT_UInt previ = 0;
    bool havePrev = false;
    for (int i = 0; i < n && !full_; i++) {
        const FT_UInt ci = FT_Get_Char_Index(face, chars[static_cast<size_t>(i)]);
        if (FT_Load_Glyph(face, ci, FT_LOAD_NO_SCALE)) continue;
        if (FT_HAS_KERNING(face) && havePrev) {
            FT_Vector delta{0, 0};
            if (VERI_EC_T("FT_Get_Kerning(face,previ,ci,FT_KERNING_UNSCALED,&delta)",
                          FT_Get_Kerning(face, previ, ci, FT_KERNING_UNSCALED, &delta)) == 0)
                x += delta.x;
        }
        if (i == caret && i > 0) {
            cx = double(x) - half;
            caretSet = true;
        }
        FT_GlyphSlot g = face->glyph;
        if (g->format == FT_GLYPH_FORMAT_OUTLINE && g->outline.n_points > 0) {
            if (g->outline.n_points > kMaxGlyphCount || g->outline.n_contours > kMaxGlyphCount) break;
            AddGlyph(g->outline, x);
            if (full_) break;
        }
        x += spaceAdv + g->advance.x;
        previ = ci;
        havePrev = true;
    }
    // At the end, or where an oversized glyph cut the text.
    if (!caretSet) cx = double(x) - half;
    pen = x;
    caret0 = FT_Vector{Trunc(cx), face->bbox.yMin};
    caret1 = FT_Vector{Trunc(cx), face->bbox.yMax};

    BuildOutline();
    const bool has = !ol.IsEmpty();
    if (has && st.italic != 0) ol.Slant(st.italic * 0.5f);
    if (has && st.warp0 >= PQW_CIRCLE_INSIDE && st.warp0 <= PQW_ARCH) {
        const FT_BBox b = ol.CBox();
        // A flat line of glyphs has no height to bend.
        if (b.yMax > b.yMin) ol.Warp(st.warp1, st.warp2, st.warp0, height, caret0, caret1);
    }
    Frame(st.align, n > 0 ? x - spaceAdv : 0, has, face->bbox.yMin, face->bbox.yMax);
    return has ? 1 : 0;
}

void TextLayout::AddGlyph(const FT_Outline& g, FT_Pos x)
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
        pts_.push_back(FT_Vector{copy.points[i].x + x, copy.points[i].y});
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
