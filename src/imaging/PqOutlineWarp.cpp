// The text warps: two circular bends and four envelope warps between cubic splines.
#include "imaging/PqOutline.h"

#include "imaging/Spline.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;

// Truncates toward zero into the coordinate range; what cannot be a coordinate stays put.
FT_Pos ToPos(double v, FT_Pos fallback)
{
    if (!std::isfinite(v) || std::fabs(v) > 2147483647.0) return fallback;
    return static_cast<FT_Pos>(v);
}

struct Box {
    FT_Pos xMin, yMin, xMax, yMax;
};

// Circle inside (kind 1) and circle outside (kind 2), in single precision.
struct CircleWarp {
    float c, e, R, origin;
    bool outside;

    void Apply(FT_Vector& p) const
    {
        const float x = float(p.x), y = float(p.y);
        const float theta = (x - c) / R + origin * kPi;
        float nx, ny;
        if (!outside) {
            const float r = y + R - e;
            nx = r * std::sin(theta) + c;
            ny = r * std::cos(theta) + (e - R);
        } else {
            const float r = R - y + e;
            nx = r * std::sin(theta) + c;
            ny = (e + R) - r * std::cos(theta);
        }
        p.x = ToPos(nx, p.x);
        p.y = ToPos(ny, p.y);
    }
};

// Envelope warps (kinds 3 to 6): y is blended between a bottom and a top spline of x.
struct EnvelopeWarp {
    Spline top, bottom;
    double yMin, yMax;

    void Apply(FT_Vector& p) const
    {
        const double x = double(p.x), t = (double(p.y) - yMin) / (yMax - yMin);
        p.y = ToPos(bottom.Eval(x) * (1 - t) + top.Eval(x) * t, p.y);
    }
};

template <class W>
void WarpAll(const W& w, FT_Outline& ft, FT_Vector& q1, FT_Vector& q2)
{
    w.Apply(q2);
    w.Apply(q1);
    for (int i = 0; i < int(ft.n_points); i++) w.Apply(ft.points[i]);
}

} // namespace

void PqOutline::Warp(float amount, float origin, int kind, float size, FT_Vector& q1, FT_Vector& q2)
{
    if (kind < 1 || kind > 6) return;
    const FT_BBox b = CBox();

    if (kind <= 2) {
        const float W = float(b.xMax - b.xMin);
        CircleWarp w;
        w.e = float(b.yMax - b.yMin) * 0.5f;
        w.c = float(b.xMin + b.xMax) * 0.5f;
        w.R = std::fmax(W / 6.2831855f, (100.0f * std::exp((1.0f - amount) * 10.0f) / std::exp(10.0f) + 1.0f) * size);
        w.origin = origin;
        w.outside = kind == 2;
        // Without a radius there is no circle to bend round.
        if (!(w.R > 0)) return;
        WarpAll(w, ft, q1, q2);
        return;
    }

    // The blend divides by the box height: a flat outline has no envelope to follow.
    if (b.yMax == b.yMin) return;
    // In single precision, as the amount is given: 1.5 times the float nearest 1/3 rounds to
    // exactly 0.5 there, so that amount leaves the envelope flat (k = 0), where a double
    // would keep 1.5e-8 of it and move points by a unit.
    const float k = kind == 6 ? 2.0f * amount - 1.0f : 1.5f * amount - 0.5f;
    const double h = double(k) * size;
    const FT_Pos mid = (b.xMin + b.xMax) / 2;
    double x[3] = {double(b.xMin) - size / 2.0, double(mid), double(b.xMax) + size / 2.0};
    const double shift = double(mid) * origin;
    if (origin < 0) {
        x[0] += shift;
        x[1] += shift;
    } else if (origin > 0) {
        x[1] += shift;
        x[2] += shift;
    }
    const double yMin = double(b.yMin), yMax = double(b.yMax);
    double t1 = yMax, b1 = yMin;
    switch (kind) {
    case 3: b1 = yMin - 2 * h; break;
    case 4: t1 = yMax + 2 * h; break;
    case 5: b1 = yMin - h; t1 = yMax + h; break;
    default: t1 = yMax + h; b1 = yMin + h; break;
    }
    EnvelopeWarp w;
    const double ty[3] = {yMax, t1, yMax}, by[3] = {yMin, b1, yMin};
    w.top.Init(x, ty, 3);
    w.bottom.Init(x, by, 3);
    w.yMin = yMin;
    w.yMax = yMax;
    WarpAll(w, ft, q1, q2);
}
