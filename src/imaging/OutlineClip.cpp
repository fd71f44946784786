// Cutting outlines to a window round a bitmap: each contour is clipped to the window's four
// sides in turn (Sutherland–Hodgman), which keeps the winding of every point inside the
// window, so the exact-area coverage drawn into the bitmap does not change.
#include "imaging/OutlineClip.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

namespace {

// Pixels of margin kept round the bitmap: the sides added by the cut run there, well away from
// any pixel drawn.
constexpr FT_Pos kMargin = 1024 * 64;
// Curve pieces closer than this to the bitmap are split further instead of becoming chords.
constexpr FT_Pos kNear = 2 * 64;
// Splitting stops here whatever the piece's size (2^-40 of a curve is far below a unit).
constexpr int kMaxDepth = 40;
constexpr size_t kMaxCount = 32767;

FT_BBox Grown(int w, int h, FT_Pos by) { return {-by, -by, FT_Pos(w) * 64 + by, FT_Pos(h) * 64 + by}; }

FT_BBox HullBox(std::initializer_list<FT_Vector> pts)
{
    FT_BBox b{pts.begin()->x, pts.begin()->y, pts.begin()->x, pts.begin()->y};
    for (const FT_Vector& p : pts) {
        b.xMin = std::min(b.xMin, p.x);
        b.yMin = std::min(b.yMin, p.y);
        b.xMax = std::max(b.xMax, p.x);
        b.yMax = std::max(b.yMax, p.y);
    }
    return b;
}

bool Contains(const FT_BBox& outer, const FT_BBox& b)
{
    return b.xMin >= outer.xMin && b.yMin >= outer.yMin && b.xMax <= outer.xMax && b.yMax <= outer.yMax;
}

bool Meets(const FT_BBox& a, const FT_BBox& b)
{
    return a.xMin <= b.xMax && b.xMin <= a.xMax && a.yMin <= b.yMax && b.yMin <= a.yMax;
}

FT_Vector Mid(const FT_Vector& a, const FT_Vector& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// One side of the window: a point is inside when its coordinate (x or y) is on the kept side
// of the limit.
struct Side {
    bool vertical; // the side is a line x = limit
    FT_Pos limit;
    bool keepBelow;

    bool In(const FT_Vector& p) const
    {
        const FT_Pos v = vertical ? p.x : p.y;
        return keepBelow ? v <= limit : v >= limit;
    }
    // Where the line s-e crosses the side (s and e on either side of it).
    FT_Vector Cross(const FT_Vector& s, const FT_Vector& e) const
    {
        const double a = vertical ? double(s.x) : double(s.y), b = vertical ? double(e.x) : double(e.y);
        const double t = (double(limit) - a) / (b - a);
        const double other = vertical ? double(s.y) + t * double(e.y - s.y) : double(s.x) + t * double(e.x - s.x);
        const FT_Pos o = FT_Pos(std::llround(other));
        return vertical ? FT_Vector{limit, o} : FT_Vector{o, limit};
    }
};

} // namespace

// The callbacks of FreeType's outline walk, collecting each contour's edges.
struct OutlineClipWalk {
    static OutlineClip& Of(void* u) { return *static_cast<OutlineClip*>(u); }
    static FT_Vector Last(OutlineClip& c) { return c.current_.back().to; }

    static int MoveTo(const FT_Vector* to, void* u)
    {
        OutlineClip& c = Of(u);
        if (!c.current_.empty()) c.contours_.push_back(std::move(c.current_));
        c.current_.clear();
        c.current_.push_back({OutlineClip::Edge::Line, {}, {}, *to}); // the start, replaced by the closing edge
        return 0;
    }
    static int LineTo(const FT_Vector* to, void* u)
    {
        Of(u).current_.push_back({OutlineClip::Edge::Line, {}, {}, *to});
        return 0;
    }
    static int ConicTo(const FT_Vector* c1, const FT_Vector* to, void* u)
    {
        OutlineClip& c = Of(u);
        c.AddCurve(Last(c), {OutlineClip::Edge::Conic, *c1, {}, *to}, 0);
        return 0;
    }
    static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* u)
    {
        OutlineClip& c = Of(u);
        c.AddCurve(Last(c), {OutlineClip::Edge::Cubic, *c1, *c2, *to}, 0);
        return 0;
    }
};

bool OutlineClip::InRange(const FT_Outline& o)
{
    FT_BBox b;
    FT_Outline_Get_CBox(&o, &b);
    return b.xMin >= -kRasterLimit && b.yMin >= -kRasterLimit && b.xMax <= kRasterLimit && b.yMax <= kRasterLimit;
}

// A curve wholly inside the window stays a curve. A piece whose control points all miss the
// bitmap's surroundings becomes its chord: the area between them lies within those points, so
// no pixel's winding changes. The rest is split in halves.
void OutlineClip::AddCurve(const FT_Vector& from, const Edge& e, int depth)
{
    const bool cubic = e.kind == Edge::Cubic;
    const FT_BBox hull = cubic ? HullBox({from, e.c1, e.c2, e.to}) : HullBox({from, e.c1, e.to});
    if (Contains(keep_, hull)) {
        current_.push_back(e);
        return;
    }
    if (!Meets(near_, hull) || depth >= kMaxDepth) {
        current_.push_back({Edge::Line, {}, {}, e.to});
        return;
    }
    if (!cubic) {
        const FT_Vector a = Mid(from, e.c1), b = Mid(e.c1, e.to), m = Mid(a, b);
        AddCurve(from, {e.kind, a, {}, m}, depth + 1);
        AddCurve(m, {e.kind, b, {}, e.to}, depth + 1);
        return;
    }
    const FT_Vector a = Mid(from, e.c1), b = Mid(e.c1, e.c2), c = Mid(e.c2, e.to);
    const FT_Vector ab = Mid(a, b), bc = Mid(b, c), m = Mid(ab, bc);
    AddCurve(from, {e.kind, a, ab, m}, depth + 1);
    AddCurve(m, {e.kind, bc, c, e.to}, depth + 1);
}

// Clips the closed contour (each edge runs from the previous edge's end) to the window. Curves
// are inside the window by now, so only lines are cut.
void OutlineClip::ClipContour(Contour& c) const
{
    const Side sides[4] = {{true, keep_.xMin, false}, {true, keep_.xMax, true}, {false, keep_.yMin, false}, {false, keep_.yMax, true}};
    for (const Side& side : sides) {
        if (c.empty()) return;
        Contour out;
        out.reserve(c.size() + 4);
        FT_Vector s = c.back().to;
        for (const Edge& e : c) {
            const bool sIn = side.In(s), eIn = side.In(e.to);
            if (e.kind != Edge::Line || (sIn && eIn)) {
                out.push_back(e);
            } else if (sIn) {
                out.push_back({Edge::Line, {}, {}, side.Cross(s, e.to)});
            } else if (eIn) {
                out.push_back({Edge::Line, {}, {}, side.Cross(s, e.to)});
                out.push_back(e);
            }
            s = e.to;
        }
        c.swap(out);
    }
}

// Appends the contour as FreeType points: its start (the last edge's end), then each edge's
// control points and end, the last edge closing on the start.
bool OutlineClip::Emit(const Contour& c)
{
    const bool curved = std::any_of(c.begin(), c.end(), [](const Edge& e) { return e.kind != Edge::Line; });
    if (c.size() < (curved ? 2u : 3u)) return true;
    points_.push_back(c.back().to);
    tags_.push_back(FT_CURVE_TAG_ON);
    for (size_t i = 0; i < c.size(); i++) {
        const Edge& e = c[i];
        if (e.kind == Edge::Conic) {
            points_.push_back(e.c1);
            tags_.push_back(FT_CURVE_TAG_CONIC);
        } else if (e.kind == Edge::Cubic) {
            points_.insert(points_.end(), {e.c1, e.c2});
            tags_.insert(tags_.end(), 2, FT_CURVE_TAG_CUBIC);
        }
        if (i + 1 < c.size()) {
            points_.push_back(e.to);
            tags_.push_back(FT_CURVE_TAG_ON);
        }
    }
    if (points_.size() > kMaxCount || ends_.size() >= kMaxCount) return false;
    ends_.push_back(static_cast<decltype(ends_)::value_type>(points_.size() - 1));
    return true;
}

bool OutlineClip::Cut(const FT_Outline& o, int w, int h)
{
    keep_ = Grown(w, h, kMargin);
    near_ = Grown(w, h, kNear);
    current_.clear();
    contours_.clear();
    points_.clear();
    tags_.clear();
    ends_.clear();
    flags_ = o.flags;

    const FT_Outline_Funcs funcs{OutlineClipWalk::MoveTo, OutlineClipWalk::LineTo, OutlineClipWalk::ConicTo,
                                 OutlineClipWalk::CubicTo, 0, 0};
    if (FT_Outline_Decompose(const_cast<FT_Outline*>(&o), &funcs, this) != 0) return false;
    if (!current_.empty()) contours_.push_back(std::move(current_));
    for (Contour& c : contours_) {
        // The walk closes each contour with an edge back to its start, so the start itself is
        // not an edge.
        c.erase(c.begin());
        ClipContour(c);
        if (!Emit(c)) return false;
    }
    return true;
}

FT_Outline OutlineClip::Result()
{
    FT_Outline r{};
    r.n_points = static_cast<decltype(r.n_points)>(points_.size());
    r.n_contours = static_cast<decltype(r.n_contours)>(ends_.size());
    r.points = points_.data();
    r.tags = tags_.data();
    r.contours = ends_.data();
    r.flags = flags_;
    return r;
}
