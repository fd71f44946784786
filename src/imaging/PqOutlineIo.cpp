// The outline's archive record, its JSON path form and its export to a path sink.
#include "imaging/PqOutline.h"

#include "imaging/PathSink.h"
#include "imaging/Veri.h"
#include "platform/Archive.h"

#include <json/value.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <limits>

namespace {

constexpr uint32_t kVersion = 1;

int NoMove(const FT_Vector*, void*) { return 0; }
int NoLine(const FT_Vector*, void*) { return 0; }
int NoConic(const FT_Vector*, const FT_Vector*, void*) { return 0; }
int NoCubic(const FT_Vector*, const FT_Vector*, const FT_Vector*, void*) { return 0; }

// Whether every cubic control of each contour stands in a pair with a point on the curve on
// either side (going round the contour). FreeType's walk takes whatever follows a pair as its
// end point and refuses a cubic after a conic, so only such pairs mean the same curve both
// ways round: an outline turned over to the stored winding must still draw.
bool CubicsArePaired(const FT_Outline& o)
{
    int first = 0;
    for (int c = 0; c < o.n_contours; c++) {
        const int last = o.contours[c], n = last - first + 1;
        auto tag = [&](int i) { return FT_CURVE_TAG(o.tags[first + ((i % n) + n) % n]); };
        for (int i = 0; i < n; i++) {
            if (tag(i) != FT_CURVE_TAG_CUBIC) continue;
            if (tag(i + 1) != FT_CURVE_TAG_CUBIC || tag(i - 1) != FT_CURVE_TAG_ON || tag(i + 2) != FT_CURVE_TAG_ON)
                return false;
            i++;
        }
        first = last + 1;
    }
    return true;
}

// FreeType's structural check plus a dry decomposition, which refuses tag sequences that no
// FreeType walker could follow (a contour starting on a cubic control, a lone cubic control).
bool IsUsable(FT_Outline* o)
{
    if (FT_Outline_Check(o) != 0) return false;
    // Tag 3 is none of FreeType's: its walk takes it as on the curve at a contour's start and
    // as a cubic control elsewhere, which a reversed contour then breaks.
    for (int i = 0; i < o->n_points; i++)
        if (FT_CURVE_TAG(o->tags[i]) == 3) return false;
    if (!CubicsArePaired(*o)) return false;
    const FT_Outline_Funcs funcs = {NoMove, NoLine, NoConic, NoCubic, 0, 0};
    return FT_Outline_Decompose(o, &funcs, nullptr) == 0;
}

} // namespace

void PqOutline::Write(Archive& ar)
{
    if (IsEmpty()) ft.n_points = ft.n_contours = 0;
    ar << kVersion << int16_t(NumPoints()) << int16_t(NumContours());
    if (NumPoints() <= 0) return;
    for (int i = 0; i < NumPoints(); i++)
        ar << int32_t(ft.points[i].x) << int32_t(ft.points[i].y);
    ar.Write(ft.tags, size_t(NumPoints()));
    for (int i = 0; i < NumContours(); i++) ar << int16_t(ContourEnd(i));
}

int PqOutline::Read(Archive& ar)
{
    uint32_t version;
    ar >> version;
    if (version > kVersion) return 0;
    int16_t np, nc;
    ar >> np >> nc;
    // Every contour holds at least one point: more contours than points is damage, which
    // FreeType would refuse to allocate.
    if (np < 0 || nc < 0 || nc > np || (np > 0 && nc == 0)) return 0;
    VERI_T("points==NULL", ft.points == nullptr);
    Free();
    if (np == 0) return 1;
    // Bound the allocation by what the stream holds before trusting the counts.
    if (size_t(np) * 9 + size_t(nc) * 2 > ar.Remaining())
        throw ArchiveError(ArchiveError::EndOfFile, "archive: outline past the end");
    if (Allocate(np, nc)) return 0;
    bool inRange = true;
    for (int i = 0; i < np; i++) {
        int32_t x, y;
        ar >> x >> y;
        ft.points[i] = FT_Vector{x, y};
        inRange = inRange && std::abs(int64_t(x)) <= kMaxCoord && std::abs(int64_t(y)) <= kMaxCoord;
    }
    ar.Read(ft.tags, size_t(np));
    for (int i = 0; i < nc; i++) {
        int16_t e;
        ar >> e;
        ft.contours[i] = static_cast<ContourT>(e);
    }
    // FreeType's check covers the contour ends: increasing, and the last one the last point.
    if (!inRange || !IsUsable(&ft)) {
        Free();
        return 0;
    }
    return 1;
}

namespace {

// Points added by each command code of the JSON path form; -1 for an unknown code.
int PointsOfCode(const Json::Value& c)
{
    if (!c.isNumeric()) return -1;
    const double v = c.asDouble();
    if (v == 0 || v == 1) return 1;
    if (v == 2) return 2;
    if (v == 3) return 3;
    return -1;
}

// A coordinate in 26.6 units, or false when it is not a number the record can hold.
bool Coord(const Json::Value& v, FT_Pos& out)
{
    if (!v.isNumeric()) return false;
    const double d = v.asDouble() * 64.0;
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<int32_t>::max())) return false;
    out = static_cast<FT_Pos>(d);
    return true;
}

// Checks the whole path and counts what it adds; false when it is not a path we can build.
bool ScanPath(const Json::Value& d, int& np, int& nc)
{
    np = nc = 0;
    if (!d.isArray() || d.size() == 0) return false;
    for (Json::ArrayIndex i = 0; i < d.size(); i++) {
        const Json::Value& cmd = d[i];
        if (!cmd.isArray() || cmd.size() == 0) return false;
        const int n = PointsOfCode(cmd[0]);
        if (n < 0 || cmd.size() < Json::ArrayIndex(1 + 2 * n)) return false;
        const bool move = cmd[0].asDouble() == 0;
        if (i == 0 && !move) return false;
        FT_Pos dummy;
        for (int k = 1; k <= 2 * n; k++)
            if (!Coord(cmd[k], dummy)) return false;
        np += n;
        nc += move;
        if (np > PqOutline::kMaxCount) return false;
    }
    return true;
}

} // namespace

int PqOutline::LoadJson(const Json::Value& d)
{
    try {
        int np, nc;
        if (!ScanPath(d, np, nc)) return 0;
        VERI_T("points == NULL", ft.points == nullptr);
        Free();
        if (Allocate(np, nc)) return 0;
        static const char kTags[4][3] = {{1}, {1}, {0, 1}, {2, 2, 1}};
        int p = 0, c = -1;
        for (Json::ArrayIndex i = 0; i < d.size(); i++) {
            const Json::Value& cmd = d[i];
            const int n = PointsOfCode(cmd[0]), code = static_cast<int>(cmd[0].asDouble());
            if (code == 0 && c >= 0) ft.contours[c] = static_cast<ContourT>(p - 1);
            if (code == 0) c++;
            for (int k = 0; k < n; k++, p++) {
                Coord(cmd[1 + 2 * k], ft.points[p].x);
                Coord(cmd[2 + 2 * k], ft.points[p].y);
                ft.tags[p] = kTags[code][k];
            }
        }
        ft.contours[c] = static_cast<ContourT>(p - 1);
        return 1;
    } catch (const std::exception&) {
        Free();
        return 0;
    }
}

namespace {

float Px(FT_Pos v) { return float(v) / 64.0f; }

int SinkMove(const FT_Vector* to, void* user)
{
    static_cast<PathSink*>(user)->moveto(Px(to->x), Px(to->y));
    return 0;
}

int SinkLine(const FT_Vector* to, void* user)
{
    static_cast<PathSink*>(user)->lineto(Px(to->x), Px(to->y));
    return 0;
}

int SinkConic(const FT_Vector* c, const FT_Vector* to, void* user)
{
    static_cast<PathSink*>(user)->conicto(Px(c->x), Px(c->y), Px(to->x), Px(to->y));
    return 0;
}

int SinkCubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    static_cast<PathSink*>(user)->cubicto(Px(c1->x), Px(c1->y), Px(c2->x), Px(c2->y), Px(to->x), Px(to->y));
    return 0;
}

} // namespace

int PqOutline::Export(PathSink* svg) const
{
    if (!svg) return 0;
    static const FT_Outline_Funcs funcs = {SinkMove, SinkLine, SinkConic, SinkCubic, 0, 0};
    VERI_EC(svg->bpath());
    FT_Outline* o = const_cast<FT_Outline*>(&ft);
    VERI_EC(FT_Outline_Decompose(o, &funcs, svg));
    VERI_EC(svg->epath());
    return 0;
}
