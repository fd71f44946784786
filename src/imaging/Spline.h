// A natural cubic spline in double precision through a few knots: the tone curves of shadows,
// glows and emboss, the envelopes of the text warps and the curve graph. Beyond the ends it
// goes on with the end intervals' cubics (no clamping).
#pragma once

#include <vector>

class Spline {
public:
    // Knot j (j >= 1) holds the cubic of the interval that ends at x: value a, derivatives
    // b, c and d there.
    struct Knot {
        double a, b, c, d, x;
    };

    // Builds the spline through n points, replacing any earlier one. x must increase strictly;
    // otherwise the spline falls back to the line through the first and last points (or the
    // constant y[0] when they share an x). One point gives a constant; none gives 0.
    void Init(const double* x, const double* y, int n);
    // The value at x; 0 (after a traced report) when the spline was never built.
    double Eval(double x) const;

    const std::vector<Knot>& Knots() const { return splines; }

private:
    std::vector<Knot> splines;
};
