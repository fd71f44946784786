/*
 * Calls each image primitive with exactly one bad argument and checks that it returns the expected
 * negative status. The bad argument is a null pointer, an empty or negative size, a short row
 * step, a bad radius, an unknown op or a singular matrix. Every call writes into the same buffer
 * d, which is checked after each call, so a primitive that writes before it rejects its input
 * fails even when its status is right.
 */
#include "platform/kernels/ImagePrims.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Every primitive refuses bad arguments with a negative status and writes nothing.
TEST(ImagePrims, BadArgumentsReturnErrorsAndWriteNothing)
{
    // Each buffer is filled with its own byte value. 4096 bytes covers the regions the cases
    // describe: 4 rows of step 16 need only 64.
    std::vector<uint8_t> a(4096, 1), b(4096, 2), d(4096, 3);
    // The copy is taken before any call runs, and every case compares d against it.
    const std::vector<uint8_t> untouched = d;
    uint8_t* A = a.data();
    uint8_t* B = b.data();
    uint8_t* D = d.data();
    // Both m and id are identities, so in each case only the argument under test is wrong.
    const float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    const double id[2][3] = {{1, 0, 0}, {0, 1, 0}};
    // The second row is twice the first, so the determinant is 1·4 − 2·2 = 0.
    const double flat[2][3] = {{1, 2, 0}, {2, 4, 0}};
    struct Case {
        const char* name;
        std::function<int()> call;
        int want;
    };
    using namespace prim;
    // Box cases start 17 bytes in, one row of 16 plus one byte, so a radius-1 border fits. Width
    // 14 plus 2·1 equals the step of 16; width 15 needs 17, hence kErrStep.
    const Case cases[] = {
        {"comp null a", [&] { return AlphaComp(nullptr, 16, B, 16, D, 16, 4, 4, AlphaOver); }, kErrNull},
        {"comp null b", [&] { return AlphaComp(A, 16, nullptr, 16, D, 16, 4, 4, AlphaOver); }, kErrNull},
        {"comp null dst", [&] { return AlphaComp(A, 16, B, 16, nullptr, 16, 4, 4, AlphaOver); }, kErrNull},
        {"comp zero width", [&] { return AlphaComp(A, 16, B, 16, D, 16, 0, 4, AlphaOver); }, kErrSize},
        {"comp negative height", [&] { return AlphaComp(A, 16, B, 16, D, 16, 4, -1, AlphaIn); }, kErrSize},
        {"comp short step", [&] { return AlphaComp(A, 16, B, 15, D, 16, 4, 4, AlphaOut); }, kErrStep},
        {"comp unknown op", [&] { return AlphaComp(A, 16, B, 16, D, 16, 4, 4, AlphaOp(42)); }, kErrArg},
        {"twist null matrix", [&] { return ColorTwist(A, 16, D, 16, 4, 4, nullptr); }, kErrNull},
        {"twist null dst", [&] { return ColorTwist(A, 16, nullptr, 16, 4, 4, m); }, kErrNull},
        {"twist zero height", [&] { return ColorTwist(A, 16, D, 16, 4, 0, m); }, kErrSize},
        {"twist negative step", [&] { return ColorTwist(A, -16, D, 16, 4, 4, m); }, kErrStep},
        {"premul null", [&] { return Premultiply(nullptr, 16, 4, 4); }, kErrNull},
        {"premul zero width", [&] { return Premultiply(D, 16, 0, 4); }, kErrSize},
        {"premul short step", [&] { return Premultiply(D, 12, 4, 4); }, kErrStep},
        {"super null src", [&] { return SuperSample(nullptr, 16, 4, 4, D, 8, 2, 2); }, kErrNull},
        {"super grows", [&] { return SuperSample(A, 16, 4, 4, D, 32, 8, 2); }, kErrSize},
        {"super zero dst", [&] { return SuperSample(A, 16, 4, 4, D, 8, 2, 0); }, kErrSize},
        {"super short dst step", [&] { return SuperSample(A, 16, 4, 4, D, 4, 2, 2); }, kErrStep},
        {"box null src", [&] { return BoxFilter(nullptr, 16, D + 17, 16, 14, 14, 1); }, kErrNull},
        {"box null dst", [&] { return BoxFilter(A + 17, 16, nullptr, 16, 14, 14, 1); }, kErrNull},
        {"box empty region", [&] { return BoxFilter(A + 17, 16, D + 17, 16, 0, 14, 1); }, kErrSize},
        {"box negative region", [&] { return BoxFilterInPlace(D + 17, 16, 14, -2, 1); }, kErrSize},
        {"box step under w+2r", [&] { return BoxFilter(A + 17, 16, D + 17, 16, 15, 14, 1); }, kErrStep},
        {"box negative radius", [&] { return BoxFilter(A + 17, 16, D + 17, 16, 14, 14, -1); }, kErrArg},
        {"box huge radius", [&] { return BoxFilterInPlace(D + 17, 4096, 1, 1, 5000); }, kErrArg},
        {"box in place null", [&] { return BoxFilterInPlace(nullptr, 16, 14, 14, 1); }, kErrNull},
        {"warp null src", [&] { return WarpAffineCubic(nullptr, 16, 4, 4, D, 16, 4, 4, id); }, kErrNull},
        {"warp null coefficients", [&] { return WarpAffineCubic(A, 16, 4, 4, D, 16, 4, 4, nullptr); }, kErrNull},
        {"warp zero source", [&] { return WarpAffineCubic(A, 16, 0, 4, D, 16, 4, 4, id); }, kErrSize},
        {"warp short dst step", [&] { return WarpAffineCubic(A, 16, 4, 4, D, 8, 4, 4, id); }, kErrStep},
        {"warp singular", [&] { return WarpAffineCubic(A, 16, 4, 4, D, 16, 4, 4, flat); }, kErrArg},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), c.want) << c.name;
        // Checked after every case rather than once at the end, so a failure names the case that
        // wrote.
        EXPECT_EQ(d, untouched) << c.name;
    }
}

} // namespace
