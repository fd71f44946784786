/*
 * Builds an interpolation table point by point and evaluates it. Each Add after the first fills
 * the segment from the previous point (lx, ly) to the new one. Eval finds the first segment that
 * holds x and evaluates its cubic in absolute x.
 */
#include "imaging/CubInt.h"

#include "imaging/Veri.h"

CubInt::CubInt(int n, int smooth_) : ns(n < 1 ? 1 : n), smooth(smooth_)
{
    segs.resize(size_t(ns - 1));
}

int CubInt::Add(float x, float y)
{
    if (!VERI_T("cur<ns", cur < ns)) return cur;
    if (cur > 0) {
        const float x0 = lx, y0 = ly;
        Seg& s = segs[size_t(cur - 1)];
        s = Seg{0, 0, 0, 0, x0, x, y0, y};
        // When x does not exceed x0 the coefficients stay zero, and Eval never uses them: such a
        // segment matches no x, or returns y0 when x0 equals x1.
        if (x > x0) {
            if (smooth) {
                // y0 + (y - y0)·(3t² - 2t³) with t = (X - x0)/(x - x0), expanded in X.
                const float q = (x0 - x) * (x0 - x) * (x0 - x), dy = y0 - y;
                s.A = -2 * dy / q;
                s.B = 3 * dy * (x + x0) / q;
                s.C = -6 * dy * x0 * x / q;
                s.D = (x0 * x0 * x0 * y - 3 * x0 * x0 * x * y - y0 * x * x * x + 3 * y0 * x0 * x * x) / q;
            } else {
                s.C = (y0 - y) / (x0 - x);
                s.D = (x0 * y - x * y0) / (x0 - x);
            }
        }
    }
    lx = x;
    ly = y;
    return ++cur;
}

float CubInt::Eval(float x) const
{
    VERI_T("cur==ns", cur == ns);
    // With n points there are n - 1 segments. With one point or none, the table is the constant
    // ly.
    const int built = cur > 1 ? cur - 1 : 0;
    if (built == 0) return ly;
    if (x < segs[0].x0) return segs[0].y0;
    for (int i = 0; i < built; i++) {
        const Seg& s = segs[size_t(i)];
        if (s.x0 <= x && x <= s.x1) {
            if (!(s.x0 < s.x1)) return s.y0;
            const float x2 = x * x;
            return s.A * x2 * x + s.B * x2 + s.C * x + s.D;
        }
    }
    return segs[size_t(built - 1)].y1;
}
