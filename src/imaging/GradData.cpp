/*
 * Keeps a gradient as two lists, colour stops and opacity stops, and turns them into colour
 * tables. MakeLut and ExportStops both sort copies of the lists, build one interpolation table per
 * channel through Tables, and sample them: MakeLut into premultiplied ARGB words, ExportStops at
 * every stop position. The stream operators write a version, the style and both counts before the
 * stops; reading checks counts and values before the gradient is replaced.
 */
#include "imaging/GradData.h"

#include "imaging/CubInt.h"
#include "platform/Archive.h"
#include "platform/FileError.h"

#include <algorithm>
#include <cmath>

namespace {

// Works on a copy; stable_sort keeps stops that StopLess ranks equal in their stored order.
std::vector<GradStop> Sorted(const std::vector<GradStop>& stops)
{
    std::vector<GradStop> s = stops;
    std::stable_sort(s.begin(), s.end(), StopLess);
    return s;
}

// One interpolation table through (x[i], y[i]). A lone point is added twice so that the table
// is a constant, and no points at all give the constant fallback.
struct Table {
    CubInt t;
    // Room for at least two points, since the empty and one-point cases below add two.
    Table(const std::vector<float>& x, const std::vector<float>& y, int smooth, float fallback)
        : t(std::max<int>(2, static_cast<int>(x.size())), smooth)
    {
        if (x.empty()) {
            t.Add(0, fallback);
            t.Add(1, fallback);
            return;
        }
        for (size_t i = 0; i < x.size(); i++) t.Add(x[i], y[i]);
        if (x.size() == 1) t.Add(x[0], y[0]);
    }
    float operator()(float x) const { return t.Eval(x); }
};

// The four tables of a gradient from sorted stops: red, green and blue in 0..scale from the
// colour stops, alpha in 0..alphaScale from the opacity stops.
struct Tables {
    Table r, g, b, a;
    // With k below 0 the stop positions, else RGB component k, converted from the stored HSL,
    // times scale.
    static std::vector<float> Channel(const std::vector<GradStop>& stops, int k, float scale)
    {
        std::vector<float> v;
        for (const GradStop& s : stops) {
            Vec3 rgb;
            s.color.HslToRgb(rgb);
            v.push_back(k < 0 ? s.pos : rgb[k] * scale);
        }
        return v;
    }
    static std::vector<float> Opacity(const std::vector<GradStop>& stops, float scale)
    {
        std::vector<float> v;
        for (const GradStop& s : stops) v.push_back(s.opacity * scale);
        return v;
    }
    Tables(const std::vector<GradStop>& colors, const std::vector<GradStop>& opacs, int smooth, float scale,
           float alphaScale)
        : r(Channel(colors, -1, 0), Channel(colors, 0, scale), smooth, 0),
          g(Channel(colors, -1, 0), Channel(colors, 1, scale), smooth, 0),
          b(Channel(colors, -1, 0), Channel(colors, 2, scale), smooth, 0),
          a(Channel(opacs, -1, 0), Opacity(opacs, alphaScale), smooth, alphaScale)
    {
    }
};

// Within a byte; what is no number (stops at one position can divide by zero) gives 0.
float Clamp(float v) { return !(v > 0) ? 0 : v > 255 ? 255 : v; }
}  // namespace

// With no stops left, MakeLut gives black at alpha opacity * 255 from the tables' fallbacks.
void GradData::Clear()
{
    rct = Rect();
    p1 = p2 = Point();
    colors.clear();
    opacs.clear();
    style = 0;
}

void GradData::AddStop(float pos, float opacity, const Vec3& color)
{
    // Each call adds one stop to both lists at the same position; the colour entry's opacity and
    // the opacity entry's colour are not read by the tables or the archive.
    colors.push_back({pos, 0, color, 0});
    opacs.push_back({pos, opacity, Vec3(), 0});
}

// Compares stops in stored order, not sorted, and ignores rct, p1 and p2; 1 means different.
int GradData::operator!=(const GradData& o) const
{
    if (style != o.style || colors.size() != o.colors.size() || opacs.size() != o.opacs.size()) return 1;
    for (size_t i = 0; i < colors.size(); i++) {
        const GradStop &a = colors[i], &b = o.colors[i];
        if (a.pos != b.pos || !(a.color == b.color)) return 1;
    }
    for (size_t i = 0; i < opacs.size(); i++)
        if (opacs[i].pos != o.opacs[i].pos || opacs[i].opacity != o.opacs[i].opacity) return 1;
    return 0;
}

void GradData::MakeLut(uint32_t* lut, int n, float opacity) const
{
    if (n < 1) return;
    // The alpha table runs up to opacity * 255, so opacity 0.5 caps alpha at 127.5.
    Tables t(Sorted(colors), Sorted(opacs), style, 255.0f, opacity * 255.0f);
    for (int i = 0; i < n; i++) {
        // Samples spread evenly over 0..1: with n 256, entry 255 reads x 1; a single entry reads x
        // 0.
        const float x = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        const float A = Clamp(t.a(x)), R = Clamp(t.r(x)), G = Clamp(t.g(x)), B = Clamp(t.b(x));
        auto byte = [](float v) { return static_cast<uint32_t>(v); };
        // Colours are premultiplied by alpha and truncated: A 128 and R 255 give 255 * 128 / 255 =
        // 128.
        lut[i] = (byte(A) << 24) | (byte(R * A / 255) << 16) | (byte(G * A / 255) << 8) | byte(B * A / 255);
    }
}

void GradData::ExportStops(std::vector<GradStop>& out) const
{
    const std::vector<GradStop> c = Sorted(colors), o = Sorted(opacs);
    // Style 0 whatever this gradient's style, and values in 0..1 as the exported stops carry them.
    Tables t(c, o, 0, 1.0f, 1.0f);
    std::vector<long> at;
    for (const auto* list : {&c, &o})
        for (const GradStop& s : *list) at.push_back(std::lround(static_cast<double>(s.pos) * 100.0));
    std::sort(at.begin(), at.end());
    // A colour stop and an opacity stop at one rounded position give a single exported stop.
    at.erase(std::unique(at.begin(), at.end()), at.end());
    for (long p : at) {
        const float x = static_cast<float>(p) / 100.0f;
        out.push_back({x, t.a(x), Vec3(t.r(x), t.g(x), t.b(x)), 0});
    }
}

Archive& operator<<(Archive& ar, const GradData& gd)
{
    ar << GradData::kVersion << gd.style << static_cast<int32_t>(gd.colors.size())
       << static_cast<int32_t>(gd.opacs.size());
    for (const GradStop& s : gd.colors) ar << s.pos << s.color;
    for (const GradStop& s : gd.opacs) ar << s.pos << s.opacity;
    return ar;
}

Archive& operator>>(Archive& ar, GradData& gd)
{
    const int32_t version = ar.ReadInt();
    if (version > GradData::kVersion) throw FileError(FileError::Generic, "", "gradient of a newer version");
    const int32_t style = ar.ReadInt(), nc = ar.ReadInt(), no = ar.ReadInt();
    // A colour stop takes 16 bytes and an opacity stop 8: counts the data can't hold are damage.
    if (nc < 2 || no < 2 || static_cast<size_t>(nc) > ar.Remaining() / 16 ||
        static_cast<size_t>(no) > (ar.Remaining() - static_cast<size_t>(nc) * 16) / 8)
        throw ArchiveError(ArchiveError::BadData, "damaged gradient");
    // Allocated only once the counts are bounded: with 100 bytes left and nc 5, no may be at most
    // (100 - 80) / 8 = 2.
    std::vector<GradStop> colors(static_cast<size_t>(nc)), opacs(static_cast<size_t>(no));
    for (GradStop& s : colors) ar >> s.pos >> s.color;
    for (GradStop& s : opacs) ar >> s.pos >> s.opacity;
    // Stops that are no numbers would reach the table's float-to-int conversions.
    for (const GradStop& s : colors)
        if (!std::isfinite(s.pos)) throw ArchiveError(ArchiveError::BadData, "damaged gradient stop");
    for (const GradStop& s : opacs)
        if (!std::isfinite(s.pos) || !std::isfinite(s.opacity))
            throw ArchiveError(ArchiveError::BadData, "damaged gradient stop");
    // The gradient changes only after every check has passed, so a throw leaves it as it was.
    gd.style = style;
    gd.colors = std::move(colors);
    gd.opacs = std::move(opacs);
    return ar;
}
