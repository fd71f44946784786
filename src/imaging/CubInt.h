// A piecewise interpolation table in single precision: straight segments, or smooth cubic
// steps with zero slope at both ends. The gradient record builds one per colour channel and one
// for opacity. Points are added in increasing x; a repeated or decreasing x makes a segment
// that is never matched.
#pragma once

#include <vector>

class CubInt {
public:
    // Coefficients of A·x³ + B·x² + C·x + D in the absolute x, over [x0, x1] from y0 to y1.
    struct Seg {
        float A, B, C, D, x0, x1, y0, y1;
    };

    // Room for n points (n - 1 segments); smooth non-zero makes every segment a smooth step.
    CubInt(int n, int smooth);

    // Adds the next point; returns the number of points added. Adding more than the table's
    // room is a traced failure and is refused.
    int Add(float x, float y);
    // The value at x: the first value below the table, the last above it. Evaluating an
    // unfinished table is a traced failure and uses only the segments built so far.
    float Eval(float x) const;

    int ns;
    int cur = 0;
    int smooth;
    float lx = 0, ly = 0;

private:
    std::vector<Seg> segs;
};
