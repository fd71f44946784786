// Shared arithmetic and argument checks of the image primitives.
#pragma once

#include "platform/kernels/ImagePrims.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace prim {

// x·y/255 rounded to nearest for x, y in 0..255; equal to (x·y + 127) / 255. Written in 16-bit
// arithmetic (t·257 >> 16 is (t + (t >> 8)) >> 8 here) so that vector code uses 16-bit lanes.
inline uint8_t Mul255(uint8_t x, uint8_t y)
{
    const uint16_t t = uint16_t(uint16_t(x) * y + 128);
    return uint8_t((uint32_t(t) * 257) >> 16);
}

// min(x + y, 255), in a form that stays in byte lanes: min(x, 255 - y) + y.
inline uint8_t AddSat(uint8_t x, uint8_t y)
{
    const uint8_t room = uint8_t(255 - y);
    return uint8_t((x < room ? x : room) + y);
}

#define PRIM_INLINE inline __attribute__((always_inline))

// Instruction sets of kernels that carry a separate path for each, narrowest first. Scalar is
// the per-pixel reference every machine runs; Avx512 means its byte and word instructions and
// byte permutes (BW and VBMI).
enum class Isa { Scalar, Sse2, Avx2, Avx512 };

inline bool IsaRuns(Isa isa)
{
    switch (isa) {
    case Isa::Scalar: return true;
#if defined(__x86_64__) && defined(__GNUC__)
    case Isa::Sse2: return true;
    case Isa::Avx2: return __builtin_cpu_supports("avx2");
    case Isa::Avx512: return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
#endif
    default: return false;
    }
}

inline Isa BestIsa()
{
    for (Isa isa : {Isa::Avx512, Isa::Avx2, Isa::Sse2})
        if (IsaRuns(isa))
            return isa;
    return Isa::Scalar;
}

// The primitives on the path of one instruction set, kErrArg when the machine does not run it;
// the public calls take the best one, tests compare them all. SuperSampleOn is beside the
// shrink's building blocks (SuperSampleAxis.h).
[[nodiscard]] int AlphaCompOn(Isa isa, const uint8_t* a, int aStep, const uint8_t* b, int bStep, uint8_t* dst,
                int dstStep, int w, int h, AlphaOp op);
[[nodiscard]] int ColorTwistOn(Isa isa, const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int w, int h,
                               const float m[3][4]);
[[nodiscard]] int PremultiplyOn(Isa isa, uint8_t* buf, int step, int w, int h);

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
