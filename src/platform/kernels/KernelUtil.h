// Shared arithmetic and argument checks of the image primitives.
#pragma once

#include "platform/kernels/ImagePrims.h"

#include <cstddef>
#include <cstdint>

namespace prim {

// x·y/255 rounded to nearest for x, y in 0..255; equal to (x·y + 127) / 255.
inline unsigned Mul255(unsigned x, unsigned y)
{
    unsigned t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

inline unsigned Sat255(unsigned v) { return v > 255 ? 255 : v; }

// Checks one four-channel buffer of a w x h region.
inline int CheckImage(const void* p, int step, int w, int h)
{
    if (!p)
        return kErrNull;
    if (w <= 0 || h <= 0)
        return kErrSize;
    if (step < 0 || step / 4 < w)
        return kErrStep;
    return kOk;
}

} // namespace prim
