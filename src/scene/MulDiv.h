// a·b/c with a 64-bit intermediate, rounded to nearest (halves away from zero); -1 when c is
// 0 or the result does not fit an int.
#pragma once

#include <climits>
#include <cstdint>

inline int MulDiv(int a, int b, int c)
{
    if (c == 0) return -1;
    const int64_t p = static_cast<int64_t>(a) * b;
    const bool neg = (p < 0) != (c < 0);
    const uint64_t up = p < 0 ? 0 - static_cast<uint64_t>(p) : static_cast<uint64_t>(p);
    const uint64_t uc = c < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(c)) : static_cast<uint64_t>(c);
    const uint64_t q = (up + uc / 2) / uc;
    if (q > static_cast<uint64_t>(INT_MAX)) return -1;
    return neg ? -static_cast<int>(q) : static_cast<int>(q);
}
