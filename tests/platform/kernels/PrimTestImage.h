// A small four-channel test image with a padded row step, so that every primitive is exercised
// on a region inside a larger buffer.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

struct Px {
    uint8_t b, g, r, a;
    bool operator==(const Px&) const = default;
};

struct TestImage {
    int w, h, step;
    std::vector<uint8_t> bytes;

    TestImage(int w_, int h_, Px fill = {0, 0, 0, 0}, int pad = 12)
        : w(w_), h(h_), step(4 * w_ + pad), bytes(size_t(step) * h_, 0xEE)
    {
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                at(x, y) = fill;
    }
    uint8_t* row(int y) { return bytes.data() + size_t(y) * step; }
    uint8_t* data() { return bytes.data(); }
    Px& at(int x, int y) { return *reinterpret_cast<Px*>(row(y) + 4 * x); }
};

// Deterministic premultiplied pixels (colour never above alpha).
inline Px PatternPixel(int x, int y)
{
    const unsigned v = unsigned(x * 73 + y * 151 + x * y * 7) % 256;
    const uint8_t a = uint8_t(v | 3);
    return {uint8_t(a * 3 / 7), uint8_t(a - (v % 3)), uint8_t((v * 5) % (a + 1u)), a};
}
