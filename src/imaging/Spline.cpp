/*
 * Builds a natural cubic spline from a table of points and evaluates it. Init solves a tridiagonal
 * system for the second derivatives at the knots (both ends held at 0), then stores each
 * interval's cubic on the knot that ends it. Eval finds that interval by binary search and sums
 * the cubic in Horner form. Eval needs Init to have run first.
 */
#include "imaging/Spline.h"

#include "imaging/Veri.h"

namespace {

bool Increasing(const double* x, int n)
{
    for (int i = 1; i < n; i++)
        if (!(x[i] > x[i - 1])) return false;
    return true;
}

} // namespace

void Spline::Init(const double* x, const double* y, int n)
{
    splines.clear();
    if (n < 1) {
        // A single zero knot, so that Eval takes its one-knot path and gives 0.
        splines.push_back(Knot{0, 0, 0, 0, 0});
        return;
    }
    if (n == 1 || !Increasing(x, n)) {
        // A degenerate table still has to give a usable curve: the chord from the first to the
        // last point, or a constant when there is no chord to take.
        if (n > 1 && x[n - 1] > x[0]) {
            const double cx[2] = {x[0], x[n - 1]}, cy[2] = {y[0], y[n - 1]};
            Init(cx, cy, 2);
        } else {
            splines.push_back(Knot{y[0], 0, 0, 0, x[0]});
        }
        return;
    }

    splines.resize(size_t(n));
    for (int i = 0; i < n; i++) splines[size_t(i)] = Knot{y[i], 0, 0, 0, x[i]};

    // Tridiagonal system for the second derivatives with natural ends (c = 0 at both ends).
    std::vector<double> alpha(size_t(n), 0.0), beta(size_t(n), 0.0);
    // Forward elimination: c[i] = alpha[i]·c[i+1] + beta[i]. The ends keep the c of 0 set above,
    // which makes them natural.
    for (int i = 1; i < n - 1; i++) {
        const double h0 = x[i] - x[i - 1], h1 = x[i + 1] - x[i];
        const double z = 2.0 * (h0 + h1) + h0 * alpha[size_t(i - 1)];
        alpha[size_t(i)] = -h1 / z;
        beta[size_t(i)] = (6.0 * ((y[i + 1] - y[i]) / h1 - (y[i] - y[i - 1]) / h0) - h0 * beta[size_t(i - 1)]) / z;
    }
    // Back substitution from the right end, where c is 0.
    for (int i = n - 2; i >= 1; i--)
        splines[size_t(i)].c = alpha[size_t(i)] * splines[size_t(i + 1)].c + beta[size_t(i)];

    for (int i = n - 1; i >= 1; i--) {
        Knot& k = splines[size_t(i)];
        const Knot& p = splines[size_t(i - 1)];
        const double h = x[i] - x[i - 1];
        k.d = (k.c - p.c) / h;
        // b is the slope at x[i]. Putting t = −h in the cubic must give y[i−1]; solving for b
        // gives the chord slope plus (2c + c_prev)·h/6.
        k.b = (2.0 * k.c + p.c) * h / 6.0 + (y[i] - y[i - 1]) / h;
    }
}

double Spline::Eval(double x) const
{
    if (!VERI_T("splines!=NULL", !splines.empty())) return 0;
    const int n = int(splines.size());
    if (n == 1) return splines[0].a;

    int j;
    // Points left of the first knot use the first interval's cubic, and points right of the last
    // use the last one, so the curve runs on past its ends.
    if (x <= splines[0].x) {
        j = 1;
    } else if (x >= splines[size_t(n - 1)].x) {
        j = n - 1;
    } else {
        int i = 0;
        j = n - 1;
        // Keeps splines[i].x < x <= splines[j].x until j = i + 1. Knots 0, 1, 2 with x = 1.5: k =
        // 1, 1.5 > 1 so i = 1, and j = 2 is chosen.
        while (i + 1 < j) {
            const int k = i + (j - i) / 2;
            if (x <= splines[size_t(k)].x)
                j = k;
            else
                i = k;
        }
    }
    const Knot& s = splines[size_t(j)];
    const double t = x - s.x;
    // a + b·t + c·t²/2 + d·t³/6, with t <= 0 inside the interval.
    return ((t * s.d / 6.0 + s.c / 2.0) * t + s.b) * t + s.a;
}
