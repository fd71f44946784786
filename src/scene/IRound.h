// Rounding of stored floats into interface integers: halves go away from zero. Values beyond
// the int range (damaged files) saturate instead of overflowing; NaN reads as 0.
#pragma once

#include <climits>

inline int IROUND(double v)
{
    if (!(v == v)) return 0;
    const double r = v < 0 ? v - 0.5 : v + 0.5;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(r);
}
