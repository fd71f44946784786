// The picker's read-out: its text fitted on the light face.
#include "CtrlFixture.h"

#include "controls/ColorStatHSL.h"

namespace {

class ColorStatHSLTest : public CtrlTest {};

TEST_F(ColorStatHSLTest, ShowsItsTextFittedAndCentred)
{
    ColorStatHSL stat;
    ASSERT_TRUE(stat.Create(owner.get(), Rect(30, 147, 189, 159), 1412));
    stat.SetText("H: 160  S: 240  L: 120");
    stat.RedrawNow();
    Pump();
    Keep(Frame(), "colorstathsl");
    int ink = 0, left = 1000, right = -1;
    for (int y = 147; y < 159; ++y)
        for (int x = 30; x < 189; ++x)
            if (PixelAt(x, y) != 0xF0F0F0u) {
                ++ink;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GT(ink, 40);
    // Within the width less 10, and about centred.
    EXPECT_GE(left, 30 + 4);
    EXPECT_LE(right, 189 - 5);
    EXPECT_NEAR((left + right) / 2.0, (30 + 189) / 2.0, 4);
    EXPECT_EQ(PixelAt(31, 148), 0xF0F0F0u);
    stat.Destroy();
}

} // namespace
