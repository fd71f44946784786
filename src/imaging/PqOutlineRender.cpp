// Coverage rendering, stroking and offsetting of outlines.
#include "imaging/PqOutline.h"

#include "imaging/OutlineClip.h"
#include "imaging/PqAlpha.h"
#include "imaging/Veri.h"
#include "platform/ThreadPool.h"

#include FT_STROKER_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Masks are drawn in strips of rows on the pixel threads once a strip holds this many pixels:
// each strip walks the whole outline, so strips smaller than this would mostly repeat that.
constexpr int64_t kMinStripPixels = int64_t(1) << 16;

// A piece of the mask: rows r0 .. r1 − 1 and columns c0 .. c1 − 1.
struct Piece {
    int r0, r1, c0, c1;
};

// Draws one piece of the mask of the outline placed with pos at the mask's origin. Each piece
// translates a copy of the points of its own (the outline is shared by every strip) and draws
// into a bitmap of its own rows and columns: coverage is exact area, so pieces give the bytes
// of one pass. Returns FreeType's error.
FT_Error RenderPiece(const FT_Outline& src, PqAlpha& ai, Point pos, const Piece& pc)
{
    std::vector<FT_Vector> points(src.points, src.points + src.n_points);
    const FT_Pos dx = (FT_Pos(pos.x) + pc.c0) * 64, dy = (FT_Pos(pos.y) + pc.r0) * 64;
    for (FT_Vector& p : points) {
        p.x -= dx;
        p.y -= dy;
    }
    FT_Outline o = src;
    o.points = points.data();

    // A negative pitch makes FreeType write outline row y into buffer row y from the top, so
    // the mask holds the outline the same way up as the image.
    FT_Bitmap bm{};
    bm.rows = static_cast<unsigned>(pc.r1 - pc.r0);
    bm.width = static_cast<unsigned>(pc.c1 - pc.c0);
    bm.pitch = -ai.w;
    bm.buffer = ai.buf + size_t(pc.r0) * size_t(ai.w) + size_t(pc.c0);
    bm.num_grays = 256;
    bm.pixel_mode = FT_PIXEL_MODE_GRAY;

    FT_Raster_Params params{};
    params.target = &bm;
    params.flags = FT_RASTER_FLAG_AA;
    if (!OutlineClip::InRange(o)) {
        // Too far out for the rasteriser: drawn cut to the piece's surroundings.
        OutlineClip clip;
        if (!clip.Cut(o, int(bm.width), int(bm.rows))) return FT_Err_Invalid_Outline;
        const FT_Outline cut = clip.Result();
        return FT_Outline_Render(FtLib::library, const_cast<FT_Outline*>(&cut), &params);
    }
    // Strips may run side by side on the one shared library handle. FreeType asks for a lock only
    // around creating and freeing faces; rendering an outline reads the library's renderer list,
    // which is fixed once the library is set up, and the smooth rasteriser keeps all its working
    // state (cells, spans) on the calling thread's stack. Each strip has its own points and target
    // rows, so nothing written is shared. Faces are only opened on the interface thread.
    return FT_Outline_Render(FtLib::library, &o, &params);
}

// The rasteriser's working memory is a fixed pool on the stack: a row crossed by more edges
// than it holds (a long line of text in a wide mask) overflows it, and nothing of that row is
// drawn. Such a piece is drawn again as two halves, split across its columns while it is wide
// and across its rows after, until each half fits; what still fails is returned.
FT_Error RenderSplitting(const FT_Outline& src, PqAlpha& ai, Point pos, const Piece& pc)
{
    const FT_Error err = RenderPiece(src, ai, pos, pc);
    if (err != FT_Err_Raster_Overflow) return err;
    const int w = pc.c1 - pc.c0, h = pc.r1 - pc.r0;
    if (w <= 1 && h <= 1) return err;
    Piece a = pc, b = pc;
    if (w > 1) {
        a.c1 = b.c0 = pc.c0 + w / 2;
    } else {
        a.r1 = b.r0 = pc.r0 + h / 2;
    }
    // A failed pass may have drawn part of its piece: clear it before drawing the halves.
    for (int r = pc.r0; r < pc.r1; r++) std::fill_n(ai.buf + size_t(r) * size_t(ai.w) + size_t(pc.c0), w, uint8_t(0));
    const FT_Error ea = RenderSplitting(src, ai, pos, a);
    const FT_Error eb = RenderSplitting(src, ai, pos, b);
    return ea ? ea : eb;
}

} // namespace

int PqOutline::Render(PqAlpha& ai, Point pos)
{
    // An empty outline has nothing to render: reported (code 1), then nothing is drawn.
    if (VERI_EC(IsEmpty())) return 0;
    if (!ai.buf || ai.w <= 0 || ai.h <= 0) return 0;
    const int64_t grain = (kMinStripPixels + ai.w - 1) / ai.w;
    std::atomic<int> failed{0};
    ThreadPool::Get().For(ai.h, grain, [&](int64_t r0, int64_t r1) {
        const FT_Error err = RenderSplitting(ft, ai, pos, Piece{int(r0), int(r1), 0, ai.w});
        if (err) failed.store(err, std::memory_order_relaxed);
    });
    return failed.load();
}

int PqOutline::Stroke(float radius, const PqOutline& src)
{
    return StrokeWith(radius, src, false);
}

int PqOutline::StrokeBorder(float radius, const PqOutline& src)
{
    return StrokeWith(radius, src, true);
}

namespace {

// The radius in whole outline units, truncated toward zero (and kept in FreeType's range).
FT_Fixed StrokeRadius(float radius)
{
    if (!std::isfinite(radius)) return 0;
    const float lim = 1e9f;
    return static_cast<FT_Fixed>(std::fmax(-lim, std::fmin(lim, radius)));
}

// The least step, each way in 26.6 units, that FreeType's stroker does not pass over.
constexpr FT_Pos kStrokerStep = 2;

// Owns a stroker for the length of one operation.
struct StrokerHold {
    FT_Stroker s = nullptr;
    ~StrokerHold() { if (s) FT_Stroker_Done(s); }
};

} // namespace

bool PqOutline::HasSegment() const
{
    if (IsEmpty()) return false;
    int first = 0;
    for (int c = 0; c < NumContours(); c++) {
        const int last = ContourEnd(c);
        for (int i = first + 1; i <= last; i++)
            if (std::llabs(ft.points[i].x - ft.points[first].x) >= kStrokerStep ||
                std::llabs(ft.points[i].y - ft.points[first].y) >= kStrokerStep)
                return true;
        first = last + 1;
    }
    return false;
}

int PqOutline::StrokeWith(float radius, const PqOutline& src, bool borderOnly)
{
    // Stroking an outline into itself reads the source after this one is freed: use a copy.
    if (&src == this) {
        PqOutline copy;
        src.CopyTo(&copy);
        return StrokeWith(radius, copy, borderOnly);
    }
    Free();
    StrokerHold st;
    if (VERI_EC(FT_Stroker_New(FtLib::library, &st.s))) return -1;
    FT_Stroker_Set(st.s, StrokeRadius(radius), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0x40000);
    FT_Outline* in = const_cast<FT_Outline*>(&src.ft);
    if (FT_Stroker_ParseOutline(st.s, in, 0) != 0) return -1;

    // The left border is the outside of an outline in TrueType orientation.
    FT_UInt np = 0, nc = 0;
    if (borderOnly) {
        if (VERI_EC(FT_Stroker_GetBorderCounts(st.s, FT_STROKER_BORDER_LEFT, &np, &nc))) return -1;
    } else {
        if (VERI_EC(FT_Stroker_GetCounts(st.s, &np, &nc))) return -1;
    }
    if (np > FT_UInt(kMaxStrokeCount) || nc > FT_UInt(kMaxStrokeCount)) return -1;
    // Curves whose every step is below the stroker's least one (a shape shrunk to nothing)
    // stroke to nothing too: nothing to draw, and no fault.
    if ((np == 0 || nc == 0) && src.HasSegment()) return -1;
    if (!VERI_T("(np!=0)&&(nc!=0)", (np != 0) && (nc != 0))) return -1;
    if (Allocate(int(np), int(nc))) return -1;
    // The export appends after the counts already present.
    ft.n_points = 0;
    ft.n_contours = 0;
    if (borderOnly)
        FT_Stroker_ExportBorder(st.s, FT_STROKER_BORDER_LEFT, &ft);
    else
        FT_Stroker_Export(st.s, &ft);
    return 0;
}

void PqOutline::Offset(float d)
{
    if (!std::isfinite(d)) return;
    std::vector<double> nx, ny;
    int first = 0;
    for (int c = 0; c < NumContours(); c++) {
        const int last = ContourEnd(c), n = last - first + 1;
        if (n <= 0) break;
        FT_Vector* p = ft.points + first;
        // Inward normals of the edges i -> i+1, all taken before any point moves.
        nx.assign(size_t(n), 0.0);
        ny.assign(size_t(n), 0.0);
        for (int i = 0; i < n; i++) {
            const FT_Vector& a = p[i];
            const FT_Vector& b = p[(i + 1) % n];
            const double dx = double(b.x - a.x), dy = double(b.y - a.y);
            const double len = std::sqrt(dx * dx + dy * dy);
            if (len != 0) {
                nx[size_t(i)] = dy / len;
                ny[size_t(i)] = -dx / len;
            }
        }
        for (int i = 0; i < n; i++) {
            const size_t prev = size_t((i + n - 1) % n);
            const double sx = nx[prev] + nx[size_t(i)], sy = ny[prev] + ny[size_t(i)];
            const double len = std::sqrt(sx * sx + sy * sy);
            if (len == 0) continue;
            p[i].x += static_cast<FT_Pos>(-d * sx / len);
            p[i].y += static_cast<FT_Pos>(-d * sy / len);
        }
        first = last + 1;
    }
}
