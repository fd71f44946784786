// PNG row filtering. Each filter predicts a byte from its left neighbour a, the byte above b
// and the one above-left c; the five costs and the chosen row are each one loop over the row
// with the predictor fixed, so that the compiler vectorises them.
#include "platform/kernels/ImagePrims.h"

#include <cstdlib>

namespace prim {
namespace {

inline int PaethOf(int a, int b, int c)
{
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

template <int F>
inline uint8_t Filtered(int x, int a, int b, int c)
{
    if constexpr (F == 0) return uint8_t(x);
    else if constexpr (F == 1) return uint8_t(x - a);
    else if constexpr (F == 2) return uint8_t(x - b);
    else if constexpr (F == 3) return uint8_t(x - ((a + b) >> 1));
    else return uint8_t(x - PaethOf(a, b, c));
}

// Calls put(i, filtered byte) for the row: the first pixel has no left neighbours.
template <int F, class Put>
inline void Each(const uint8_t* cur, const uint8_t* prev, int n, int bpp, Put put)
{
    const int head = n < bpp ? n : bpp;
    for (int i = 0; i < head; i++) put(i, Filtered<F>(cur[i], 0, prev[i], 0));
    for (int i = bpp; i < n; i++) put(i, Filtered<F>(cur[i], cur[i - bpp], prev[i], prev[i - bpp]));
}

template <int F>
uint64_t Cost(const uint8_t* cur, const uint8_t* prev, int n, int bpp)
{
    uint32_t sum = 0;  // at most 128 a byte: a row of 2^24 bytes stays in 32 bits
    Each<F>(cur, prev, n, bpp, [&](int, uint8_t v) { sum += v < 128 ? v : 256 - v; });
    return sum;
}

template <int F>
void Apply(const uint8_t* cur, const uint8_t* prev, int n, int bpp, uint8_t* out)
{
    out[0] = uint8_t(F);
    Each<F>(cur, prev, n, bpp, [&](int i, uint8_t v) { out[1 + i] = v; });
}

} // namespace

int PngFilterRow(const uint8_t* cur, const uint8_t* prev, int n, int bpp, uint8_t* out)
{
    if (!cur || !prev || !out)
        return kErrNull;
    if (n <= 0 || n > (1 << 24))
        return kErrSize;
    if (bpp < 1 || bpp > 8)
        return kErrArg;
    const uint64_t costs[5] = {Cost<0>(cur, prev, n, bpp), Cost<1>(cur, prev, n, bpp), Cost<2>(cur, prev, n, bpp),
                               Cost<3>(cur, prev, n, bpp), Cost<4>(cur, prev, n, bpp)};
    int best = 0;
    for (int f = 1; f < 5; f++)
        if (costs[f] < costs[best])
            best = f;
    switch (best) {
    case 0: Apply<0>(cur, prev, n, bpp, out); break;
    case 1: Apply<1>(cur, prev, n, bpp, out); break;
    case 2: Apply<2>(cur, prev, n, bpp, out); break;
    case 3: Apply<3>(cur, prev, n, bpp, out); break;
    default: Apply<4>(cur, prev, n, bpp, out); break;
    }
    return kOk;
}

} // namespace prim
