// Copies into an image, against a pixel-by-pixel reference: whole rows of equal width go as
// one block, every other shape row by row, and both must clip the same way.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/window/PixelBuffer.h"

namespace {

// Pixels that name their place, so a misplaced row or column shows.
std::vector<uint32_t> Numbered(int w, int h, int stride)
{
    std::vector<uint32_t> p(static_cast<size_t>(stride) * h, 0xdeadbeef);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) p[static_cast<size_t>(y) * stride + x] = 0xff000000u | (y << 12) | x;
    return p;
}

TEST(PixelBufferCopy, EveryShapeAndClipMatchesAPixelByPixelCopy)
{
    struct Case {
        const char* what;
        int w, h, stride, dx, dy;
    };
    const Case cases[] = {
        {"whole image of the target's width", 16, 10, 16, 0, 0},
        {"whole rows, clipped at the top", 16, 10, 16, 0, -3},
        {"whole rows, clipped at the bottom", 16, 10, 16, 0, 4},
        {"rows of the target's width in a wider store", 16, 10, 20, 0, 2},
        {"wider than the target, shifted left", 20, 10, 20, -4, 0},
        {"narrower than the target", 10, 6, 10, 3, 1},
        {"clipped on the right", 10, 6, 10, 12, 1},
        {"wholly outside", 8, 8, 8, 16, 0},
    };
    const int tw = 16, th = 12;
    for (const Case& c : cases) {
        const std::vector<uint32_t> src = Numbered(c.w, c.h, c.stride);
        PixelBuffer got(tw, th, 0xff777777), want(tw, th, 0xff777777);
        got.CopyPixels(src.data(), c.w, c.h, c.stride, c.dx, c.dy);
        for (int y = 0; y < c.h; y++)
            for (int x = 0; x < c.w; x++) {
                const int tx = c.dx + x, ty = c.dy + y;
                if (tx >= 0 && tx < tw && ty >= 0 && ty < th)
                    want.Row(ty)[tx] = src[static_cast<size_t>(y) * c.stride + x];
            }
        EXPECT_EQ(got.pixels, want.pixels) << c.what;
    }
}

}  // namespace
