// Channel arithmetic shared by the image's pixel loops (internal to the image's sources).
#pragma once

#include <algorithm>
#include <cstdint>

namespace pixel {

// The byte of px at shift (0 blue, 8 green, 16 red, 24 alpha).
inline uint32_t Ch(uint32_t px, int shift) { return px >> shift & 255; }

// Straight alpha from premultiplied: min(c·256 / A, 255); A > 0.
inline uint32_t Straight(uint32_t c, uint32_t A) { return std::min(c * 256 / A, 255u); }

// A premultiplied channel c of alpha A over an opaque background channel bg.
inline uint32_t Over(uint32_t c, uint32_t bg, uint32_t A) { return std::min(c + ((bg * (256 - A)) >> 8), 255u); }

} // namespace pixel
