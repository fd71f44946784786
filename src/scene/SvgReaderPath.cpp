// Numbers, lengths and path data of SVG attributes.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "scene/SvgReader.h"

void SvgShapeBuilder::Add(float x, float y, uint8_t tag)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        refused = true;
    if (!refused)
        pts.push_back({x, y, tag});
}

void SvgShapeBuilder::MoveTo(float x, float y)
{
    Close();
    Add(x, y, 1);
}

void SvgShapeBuilder::LineTo(float x, float y)
{
    Add(x, y, 1);
}

void SvgShapeBuilder::ConicTo(float cx, float cy, float x, float y)
{
    Add(cx, cy, 0);
    Add(x, y, 1);
}

void SvgShapeBuilder::CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y)
{
    Add(c1x, c1y, 2);
    Add(c2x, c2y, 2);
    Add(x, y, 1);
}

void SvgShapeBuilder::Close()
{
    if (pts.size() > 1)
        done.contours.push_back(std::move(pts));
    pts.clear();
}

SvgGeometry SvgShapeBuilder::Take()
{
    Close();
    SvgGeometry out = std::move(done);
    done = {};
    if (refused)
        out.contours.clear();
    return out;
}

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsSeparator(char c)
{
    return c == ',' || std::strchr(" \t\n\v\f\r", c) != nullptr;
}

// Reads one number at s[i] by the SVG grammar: sign, digits, a fraction, an exponent. Returns
// false (i unchanged) when no number starts there. A number beyond float range reads as an
// infinity, for the caller to refuse; one too small for it reads as 0.
bool ReadNumber(std::string_view s, size_t& i, float& value)
{
    bool tiny = false;  // a negative exponent: out of range means too small
    size_t j = i;
    if (j < s.size() && (s[j] == '+' || s[j] == '-'))
        ++j;
    size_t digits = 0;
    while (j < s.size() && IsDigit(s[j]))
        ++j, ++digits;
    if (j < s.size() && s[j] == '.') {
        ++j;
        while (j < s.size() && IsDigit(s[j]))
            ++j, ++digits;
    }
    if (digits == 0)
        return false;
    if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
        size_t k = j + 1;
        const bool negative = k < s.size() && s[k] == '-';
        if (k < s.size() && (s[k] == '+' || s[k] == '-'))
            ++k;
        if (k < s.size() && IsDigit(s[k])) {
            tiny = negative;
            while (k < s.size() && IsDigit(s[k]))
                ++k;
            j = k;
        }
    }
    size_t from = i + (s[i] == '+' ? 1 : 0);  // from_chars takes no plus sign
    double d = 0;
    auto r = std::from_chars(s.data() + from, s.data() + j, d);
    if (r.ec == std::errc::result_out_of_range)
        d = tiny ? 0 : HUGE_VAL;
    value = static_cast<float>(d);
    i = j;
    return true;
}

// Path commands and the numbers each takes.
int ArgCount(char cmd)
{
    switch (cmd | 0x20) {
    case 'm': case 'l': case 't': return 2;
    case 'h': case 'v': return 1;
    case 'q': case 's': return 4;
    case 'c': return 6;
    case 'a': return 7;
    case 'z': return 0;
    default: return -1;
    }
}

struct Pt {
    float x = 0, y = 0;
};

// An elliptical arc from p to end as cubic segments of at most a quarter turn each, from the
// endpoint form of path data (radii, x-axis rotation in degrees, the two flags). Radii too
// small to reach the end grow until they do; a zero radius makes the arc a line.
void AppendArc(SvgShapeBuilder& out, Pt p, const float* a, Pt end)
{
    constexpr double kPi = 3.14159265358979323846;
    double rx = std::fabs(a[0]), ry = std::fabs(a[1]);
    if (p.x == end.x && p.y == end.y)
        return;
    if (rx == 0 || ry == 0) {
        out.LineTo(end.x, end.y);
        return;
    }
    const double phi = a[2] * kPi / 180, cs = std::cos(phi), sn = std::sin(phi);
    const double hx = (p.x - end.x) / 2.0, hy = (p.y - end.y) / 2.0;
    const double x1 = cs * hx + sn * hy, y1 = -sn * hx + cs * hy;
    const double grow = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
    if (grow > 1) {
        rx *= std::sqrt(grow);
        ry *= std::sqrt(grow);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    double k = std::sqrt(std::max(0.0, num / den));
    if ((a[3] != 0) == (a[4] != 0))
        k = -k;
    const double ccx = k * rx * y1 / ry, ccy = -k * ry * x1 / rx;
    const double cx = cs * ccx - sn * ccy + (p.x + end.x) / 2.0, cy = sn * ccx + cs * ccy + (p.y + end.y) / 2.0;
    const double t0 = std::atan2((y1 - ccy) / ry, (x1 - ccx) / rx);
    double sweep = std::atan2((-y1 - ccy) / ry, (-x1 - ccx) / rx) - t0;
    if (a[4] != 0 && sweep < 0)
        sweep += 2 * kPi;
    else if (a[4] == 0 && sweep > 0)
        sweep -= 2 * kPi;
    const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 2) - 1e-6)));
    const double step = sweep / n, h = 4.0 / 3.0 * std::tan(step / 4);
    // A point of the unit circle, stretched by the radii, turned and moved to the centre.
    auto place = [&](double ux, double uy) {
        return Pt{static_cast<float>(cx + rx * cs * ux - ry * sn * uy), static_cast<float>(cy + rx * sn * ux + ry * cs * uy)};
    };
    for (int i = 0; i < n; ++i) {
        const double ta = t0 + i * step, tb = ta + step;
        const Pt c1 = place(std::cos(ta) - h * std::sin(ta), std::sin(ta) + h * std::cos(ta));
        const Pt c2 = place(std::cos(tb) + h * std::sin(tb), std::sin(tb) - h * std::cos(tb));
        const Pt q = i == n - 1 ? end : place(std::cos(tb), std::sin(tb));
        out.CubicTo(c1.x, c1.y, c2.x, c2.y, q.x, q.y);
    }
}

// Runs path commands against a builder, tracking the current point and the control point
// that S and T reflect.
class PathRunner {
public:
    explicit PathRunner(SvgShapeBuilder& b) : out(b) {}
    void Run(char cmd, const float* a);

private:
    void Begin()
    {
        if (!out.Open()) {
            out.MoveTo(cur.x, cur.y);
            start = cur;
        }
    }

    SvgShapeBuilder& out;
    Pt cur, start, ctrl;
    char lastKind = 0;  // 'c' after a cubic segment, 'q' after a quadratic one
    bool moved = false;  // path data must begin with a move; what comes before it is ignored
};

void PathRunner::Run(char cmd, const float* a)
{
    bool rel = cmd >= 'a';
    float ox = rel ? cur.x : 0, oy = rel ? cur.y : 0;
    char kind = 0;
    if ((cmd | 0x20) != 'm' && !moved)
        return;
    switch (cmd | 0x20) {
    case 'm':
        moved = true;
        cur = {ox + a[0], oy + a[1]};
        start = cur;
        out.MoveTo(cur.x, cur.y);
        break;
    case 'l':
    case 'h':
    case 'v':
        Begin();
        if ((cmd | 0x20) == 'l')
            cur = {ox + a[0], oy + a[1]};
        else if ((cmd | 0x20) == 'h')
            cur.x = ox + a[0];
        else
            cur.y = oy + a[0];
        out.LineTo(cur.x, cur.y);
        break;
    case 'c':
    case 's': {
        Begin();
        Pt c1, c2{ox + a[0], oy + a[1]};
        Pt end{ox + a[2], oy + a[3]};
        if ((cmd | 0x20) == 'c') {
            c1 = c2;
            c2 = end;
            end = {ox + a[4], oy + a[5]};
        } else {
            c1 = lastKind == 'c' ? Pt{2 * cur.x - ctrl.x, 2 * cur.y - ctrl.y} : cur;
        }
        out.CubicTo(c1.x, c1.y, c2.x, c2.y, end.x, end.y);
        ctrl = c2;
        cur = end;
        kind = 'c';
        break;
    }
    case 'q':
    case 't': {
        Begin();
        Pt c, end;
        if ((cmd | 0x20) == 'q') {
            c = {ox + a[0], oy + a[1]};
            end = {ox + a[2], oy + a[3]};
        } else {
            c = lastKind == 'q' ? Pt{2 * cur.x - ctrl.x, 2 * cur.y - ctrl.y} : cur;
            end = {ox + a[0], oy + a[1]};
        }
        out.ConicTo(c.x, c.y, end.x, end.y);
        ctrl = c;
        cur = end;
        kind = 'q';
        break;
    }
    case 'a': {
        // The arc's maths needs finite ends; a relative step may have carried the end away.
        const Pt end{ox + a[5], oy + a[6]};
        if (!std::isfinite(end.x) || !std::isfinite(end.y)) {
            out.Refuse();
            break;
        }
        Begin();
        AppendArc(out, cur, a, end);
        cur = end;
        break;
    }
    case 'z':
        out.Close();
        cur = start;
        break;
    }
    lastKind = kind;
}

}  // namespace

void ParseSvgPathData(std::string_view d, SvgShapeBuilder& out)
{
    PathRunner runner(out);
    char cmd = 0;
    int need = -1;
    int have = 0;
    float args[10];
    size_t i = 0;
    while (i < d.size()) {
        char c = d[i];
        if (IsSeparator(c)) {
            ++i;
            continue;
        }
        if (ArgCount(c) >= 0) {
            cmd = c;
            need = ArgCount(c);
            have = 0;  // numbers left over from the previous command are dropped
            ++i;
            if (need == 0)
                runner.Run(cmd, args);
            continue;
        }
        float v = 0;
        // The two flags of an arc are single digits and may touch what follows: "0150".
        bool flag = (cmd | 0x20) == 'a' && (have == 3 || have == 4) && (c == '0' || c == '1');
        if (flag) {
            v = static_cast<float>(c - '0');
            ++i;
        } else if (!ReadNumber(d, i, v)) {
            ++i;  // neither a command nor a number: skipped
            continue;
        }
        if (!std::isfinite(v))
            out.Refuse();
        if (out.Refused())
            return;
        if (need <= 0)
            continue;  // numbers without a command taking them
        args[have++] = v;
        if (have == need) {
            runner.Run(cmd, args);
            have = 0;
            if (cmd == 'M')
                cmd = 'L';
            else if (cmd == 'm')
                cmd = 'l';
        }
    }
    out.Close();
}

std::vector<float> ParseSvgNumbers(std::string_view s)
{
    std::vector<float> out;
    size_t i = 0;
    while (i < s.size()) {
        float v;
        if (!ReadNumber(s, i, v))
            ++i;
        else if (std::isfinite(v))
            out.push_back(v);
        else
            break;
    }
    return out;
}

float ParseSvgLength(std::string_view s, float fallback)
{
    size_t i = 0;
    while (i < s.size() && IsSeparator(s[i]))
        ++i;
    float v;
    if (!ReadNumber(s, i, v) || !std::isfinite(v))
        return fallback;
    while (i < s.size() && IsSeparator(s[i]))
        ++i;
    if (i < s.size() && s[i] == '%')
        v /= 100;
    return v;
}
