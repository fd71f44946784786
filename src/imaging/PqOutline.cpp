/*
 * Owns a FreeType outline record and the operations on it. Init zeroes the record, Allocate fills
 * it through FT_Outline_New, and Free releases it and zeroes it again, so a null points array
 * marks an empty outline. Moves take over the raw record and zero the source. Transform, Invert
 * and Merge build on one another: Transform restores the winding afterwards, Invert relies on that
 * winding to add a counter-wound frame, and Merge builds a combined outline that is then moved
 * into this. Bounds and the unit matrix come from FreeType's control box.
 */
#include "imaging/PqOutline.h"

#include "imaging/Mat4.h"
#include "imaging/Veri.h"

#include <algorithm>
#include <cmath>

#include <cstring>
#include <utility>

// Set to 0 by each GetUnitMatrix call, and to 1 only when that call met a flat box.
int PqOutline::flatbox = 0;

namespace {

// v·scale truncated toward zero; what is no number becomes 0 and huge values are held in range.
FT_Pos Scaled(float v, float scale)
{
    // The product is taken in double and clamped to ±1e15, so the cast to FT_Pos stays defined;
    // for example, Scaled(1.5f, 65536) gives 98304.
    const double d = double(v) * scale;
    if (!std::isfinite(d)) return 0;
    return static_cast<FT_Pos>(std::clamp(d, -1e15, 1e15));
}

} // namespace

int Ft26ToInt(FT_Pos v)
{
    constexpr int64_t kLimit = int64_t(1) << 30;
    // Integer division truncates toward zero, so adding or subtracting 32 first rounds halves away
    // from zero: 96 gives 2, -96 gives -2, and 31 gives 0.
    const int64_t p = v >= 0 ? (int64_t(v) + 32) / 64 : (int64_t(v) - 32) / 64;
    return static_cast<int>(std::clamp<int64_t>(p, -kLimit, kLimit));
}

PqOutline::PqOutline(PqOutline&& o) noexcept
{
    // The record's pointers are copied as they are, then the source is zeroed so that its
    // destructor frees nothing now owned here.
    ft = o.ft;
    o.Init();
}

PqOutline& PqOutline::operator=(PqOutline&& o) noexcept
{
    if (this != &o) {
        // The old arrays are freed before o's are taken over; the self-move check keeps the arrays
        // from being freed under themselves.
        Free();
        ft = o.ft;
        o.Init();
    }
    return *this;
}

int PqOutline::Init()
{
    std::memset(&ft, 0, sizeof(ft));
    return 0;
}

void PqOutline::Free()
{
    // After Init the points pointer is null, so a second Free does nothing.
    if (ft.points) VERI_EC(FT_Outline_Done(FtLib::library, &ft));
    Init();
}

// Allocates arrays for np points and nc contours into this (empty) outline; 0 on success.
int PqOutline::Allocate(int np, int nc)
{
    int err = VERI_EC(FT_Outline_New(FtLib::library, static_cast<FT_UInt>(np), nc, &ft));
    // A failed allocation leaves the record zeroed, so IsEmpty holds afterwards.
    if (err) Init();
    return err;
}

void PqOutline::CopyTo(PqOutline* dst) const
{
    if (dst == this) return;
    // dst is freed first, so an empty source or any failure leaves dst empty.
    dst->Free();
    if (IsEmpty()) return;
    if (dst->Allocate(NumPoints(), NumContours())) return;
    if (VERI_EC(FT_Outline_Copy(&ft, &dst->ft))) dst->Free();
}

int PqOutline::IsEqual(const PqOutline& o) const
{
    // Two empty outlines are equal; an empty outline never equals a non-empty one.
    if (IsEmpty() || o.IsEmpty()) return IsEmpty() == o.IsEmpty();
    if (ft.n_points != o.ft.n_points || ft.n_contours != o.ft.n_contours) return 0;
    const size_t np = static_cast<size_t>(NumPoints()), nc = static_cast<size_t>(NumContours());
    return std::memcmp(ft.points, o.ft.points, np * sizeof(FT_Vector)) == 0 &&
           std::memcmp(ft.tags, o.ft.tags, np) == 0 &&
           std::memcmp(ft.contours, o.ft.contours, nc * sizeof(ContourT)) == 0;
}

bool PqOutline::IsOffsetOf(const PqOutline& o, FT_Pos dx, FT_Pos dy) const
{
    if (IsEmpty() || o.IsEmpty()) return IsEmpty() == o.IsEmpty();
    if (ft.n_points != o.ft.n_points || ft.n_contours != o.ft.n_contours) return false;
    const size_t np = static_cast<size_t>(NumPoints()), nc = static_cast<size_t>(NumContours());
    // Every point must be exactly o's point plus (dx, dy); tags and contour ends must match byte
    // for byte.
    for (size_t i = 0; i < np; i++)
        if (ft.points[i].x != o.ft.points[i].x + dx || ft.points[i].y != o.ft.points[i].y + dy) return false;
    return std::memcmp(ft.tags, o.ft.tags, np) == 0 &&
           std::memcmp(ft.contours, o.ft.contours, nc * sizeof(ContourT)) == 0;
}

FT_Orientation PqOutline::GetOrientation() const
{
    return FT_Outline_Get_Orientation(const_cast<FT_Outline*>(&ft));
}

void ReverseOutline(FT_Outline& o)
{
    FT_Outline_Reverse(&o);
    int first = 0;
    for (int c = 0; c < o.n_contours; c++) {
        const int last = o.contours[c];
        // A contour end before its start or past the last point stops the pass, so later contours
        // keep FreeType's reversal as it stands.
        if (last < first || last >= o.n_points) return;
        // For example, tags starting cubic, cubic, on give k = 2, and the rotation brings that
        // on-curve point to the front; a contour with no on-curve point is left as it is.
        if (FT_CURVE_TAG(o.tags[first]) == FT_CURVE_TAG_CUBIC) {
            // The same closed path read from its first on-curve point.
            int k = first;
            while (k <= last && FT_CURVE_TAG(o.tags[k]) != FT_CURVE_TAG_ON) k++;
            if (k <= last) {
                std::rotate(o.points + first, o.points + k, o.points + last + 1);
                std::rotate(o.tags + first, o.tags + k, o.tags + last + 1);
            }
        }
        first = last + 1;
    }
}

void PqOutline::FixOrientation()
{
    if (GetOrientation() == FT_ORIENTATION_POSTSCRIPT) ReverseOutline(ft);
}

void PqOutline::Transform(const Mat4& m)
{
    // FreeType's matrix is 16.16 fixed point and the translation is in 26.6 units, so a shift of
    // 2.5 pixels becomes 160.
    const FT_Matrix fm = {Scaled(m.m[0][0], 65536), Scaled(m.m[1][0], 65536), Scaled(m.m[0][1], 65536),
                          Scaled(m.m[1][1], 65536)};
    FT_Outline_Transform(&ft, &fm);
    FT_Outline_Translate(&ft, Scaled(m.m[3][0], 64), Scaled(m.m[3][1], 64));
    // A mirroring matrix turns the winding over; this restores TrueType orientation.
    FixOrientation();
}

void PqOutline::Shift(FT_Pos dx, FT_Pos dy) { FT_Outline_Translate(&ft, dx, dy); }

void PqOutline::Slant(float k)
{
    // Shears x by y·k in 26.6 units, truncating toward zero; the winding is not rechecked here.
    for (int i = 0; i < NumPoints(); i++)
        ft.points[i].x += static_cast<FT_Pos>(static_cast<float>(ft.points[i].y) * k);
}

int PqOutline::Invert(const Rect& r0)
{
    // The outline's winding has to be known before the frame can be made to wind against it.
    FixOrientation();
    PqOutline brd;
    if (brd.Allocate(4, 1)) return -1;
    const FT_Pos l = FT_Pos(r0.left) * 64, t = FT_Pos(r0.top) * 64;
    const FT_Pos r = FT_Pos(r0.right) * 64, b = FT_Pos(r0.bottom) * 64;
    const FT_Vector corners[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
    for (int i = 0; i < 4; i++) {
        brd.ft.points[i] = corners[i];
        brd.ft.tags[i] = FT_CURVE_TAG_ON;
    }
    brd.ft.contours[0] = 3;
    // The frame must wind against the (TrueType-oriented) outline: under the non-zero rule the
    // two then cancel inside the former area and the frame alone covers the rest of r0.
    if (brd.GetOrientation() == FT_ORIENTATION_TRUETYPE) FT_Outline_Reverse(&brd.ft);
    return VERI_EC_T("Merge(brd)", Merge(brd));
}

int PqOutline::Merge(const PqOutline& o)
{
    const int p1 = NumPoints(), c1 = NumContours();
    const int p2 = o.NumPoints(), c2 = o.NumContours();
    // The counts are checked before anything is allocated; o must have points and contours, while
    // this may be empty.
    if (p1 + p2 > kMaxCount || c1 + c2 > kMaxCount) return -1;
    if (!VERI_T("(p1>=0)&&(c1>=0)&&(p2>0)&&(c2>0)", (p1 >= 0) && (c1 >= 0) && (p2 > 0) && (c2 > 0)))
        return -1;

    PqOutline n;
    if (n.Allocate(p1 + p2, c1 + c2)) return -1;
    if (p1 > 0 && c1 > 0) {
        std::memcpy(n.ft.points, ft.points, size_t(p1) * sizeof(FT_Vector));
        std::memcpy(n.ft.tags, ft.tags, size_t(p1));
        std::memcpy(n.ft.contours, ft.contours, size_t(c1) * sizeof(ContourT));
    }
    std::memcpy(n.ft.points + p1, o.ft.points, size_t(p2) * sizeof(FT_Vector));
    std::memcpy(n.ft.tags + p1, o.ft.tags, size_t(p2));
    // o's contour ends are point indices, so they move up by p1 (p1 = 10 turns an end of 3 into
    // 13); the move assignment then frees the old arrays and leaves n empty.
    for (int i = 0; i < c2; i++) n.ft.contours[c1 + i] = static_cast<ContourT>(o.ContourEnd(i) + p1);
    *this = std::move(n);
    return 0;
}

int PqOutline::GetContour(int i, PqOutline* o2) const
{
    o2->Free();
    if (i < 0 || i >= NumContours()) return -1;
    // With contour ends 4 and 9, contour 1 spans points 5 to 9, so np is 5.
    const int first = i == 0 ? 0 : ContourEnd(i - 1) + 1, last = ContourEnd(i);
    const int np = last - first + 1;
    if (np <= 0 || o2->Allocate(np, 1)) return -1;
    std::memcpy(o2->ft.points, ft.points + first, size_t(np) * sizeof(FT_Vector));
    std::memcpy(o2->ft.tags, ft.tags + first, size_t(np));
    o2->ft.contours[0] = static_cast<ContourT>(np - 1);
    return 0;
}

void PqOutline::GetCBox(FT_BBox* box) const
{
    // An empty outline gives an all-zero box rather than passing null arrays to FreeType.
    if (IsEmpty()) {
        *box = FT_BBox{0, 0, 0, 0};
        return;
    }
    FT_Outline_Get_CBox(&ft, box);
}

FT_BBox PqOutline::CBox() const
{
    FT_BBox b;
    GetCBox(&b);
    return b;
}

void PqOutline::GetBounds(Rect& r, int margin) const
{
    const FT_BBox b = CBox();
    // Each side widens by margin plus one pixel: xMin 100 rounds to 2, so margin 0 gives left 1.
    const int m = margin + 1;
    r.SetRect(Ft26ToInt(b.xMin) - m, Ft26ToInt(b.yMin) - m, Ft26ToInt(b.xMax) + m, Ft26ToInt(b.yMax) + m);
}

bool PqOutline::HasArea() const
{
    const FT_BBox b = CBox();
    return float(b.xMax - b.xMin) / 64.0f > 0.0f && float(b.yMax - b.yMin) / 64.0f > 0.0f;
}

int PqOutline::GetUnitMatrix(Mat4& m, float* hw, float* hh) const
{
    flatbox = 0;
    const FT_BBox b = CBox();
    const float w = float(b.xMax - b.xMin) / 64.0f, h = float(b.yMax - b.yMin) / 64.0f;
    // A zero side would divide by zero when computing the scale below.
    if (w == 0 || h == 0) {
        m = Mat4::Identity();
        return flatbox = 1;
    }
    // A box of 128 by 64 units gives w 2, h 1, s 0.5, hw 0.5 and hh 0.25.
    const float s = 1.0f / std::max(w, h);
    if (hw) *hw = s * w * 0.5f;
    if (hh) *hh = s * h * 0.5f;
    // Centre the box on the origin, make its larger side 1, then turn y upwards.
    const Mat4 t = Mat4::Translate(-float(b.xMin) / 64.0f - w / 2, -float(b.yMin) / 64.0f - h / 2);
    m = Mat4::RotateX(3.1415927f) * Mat4::Scale(s) * t;
    return 0;
}
