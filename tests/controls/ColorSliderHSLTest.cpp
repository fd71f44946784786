// The picker's hue, saturation and lightness sliders: positions, ramps and the marker.
#include "CtrlFixture.h"

#include "controls/ColorSliderHSL.h"

namespace {

class ColorSliderHSLTest : public CtrlTest {
protected:
    void TearDown() override
    {
        for (ColorSliderHSL& s : sl) s.Destroy();
        CtrlTest::TearDown();
    }
    ColorSliderHSL sl[3];
};

TEST_F(ColorSliderHSLTest, LightnessPositionIsShiftedByAHalf)
{
    ASSERT_TRUE(sl[0].Create(owner.get(), Rect(10, 10, 200, 24), 1413, ColorSliderHSL::kLight));
    ASSERT_TRUE(sl[1].Create(owner.get(), Rect(10, 30, 200, 44), 1414, ColorSliderHSL::kHue));
    const struct {
        float set, stored, got;
    } cases[] = {{0.5f, 1.0f, 0.5f}, {0.0f, 0.5f, 1.0f}, {0.25f, 0.75f, 0.25f}, {0.75f, 0.25f, 0.75f}, {1.0f, 0.5f, 1.0f}};
    for (const auto& c : cases) {
        sl[0].SetPos(c.set);
        EXPECT_FLOAT_EQ(sl[0].nx, c.stored) << c.set;
        EXPECT_FLOAT_EQ(sl[0].GetPos(), c.got) << c.set;
        EXPECT_EQ(sl[0].ny, 0);
    }
    sl[1].SetPos(0.3f);
    EXPECT_FLOAT_EQ(sl[1].GetPos(), 0.3f);
}

TEST_F(ColorSliderHSLTest, RampsRunThroughTheirQuantity)
{
    sl[0].param1 = ColorSliderHSL::kHue;
    sl[1].param1 = ColorSliderHSL::kSat;
    sl[2].param1 = ColorSliderHSL::kLight;
    sl[1].SetHue(80);
    sl[2].SetHue(80);
    EXPECT_EQ(sl[0].RampColor(0), Vec3(0, 240, 120));
    EXPECT_EQ(sl[0].RampColor(1), Vec3(239, 240, 120));
    EXPECT_EQ(sl[1].RampColor(0.5f), Vec3(80, 120, 120));
    EXPECT_EQ(sl[2].RampColor(0), Vec3(80, 240, 120));   // pure colour at the left
    EXPECT_EQ(sl[2].RampColor(0.5f), Vec3(80, 240, 240)); // white in the middle
    EXPECT_EQ(sl[2].RampColor(0.75f), Vec3(80, 240, 60));
    ColorSliderHSL other;
    other.param1 = 7;
    EXPECT_EQ(other.RampColor(0.5f), Vec3(0, 0, 0));
}

TEST_F(ColorSliderHSLTest, DragMovesThePositionAndDrawsTheMarker)
{
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(sl[i].Create(owner.get(), Rect(10, 10 + 20 * i, 202, 24 + 20 * i), 1413 + i, i + 1));
        sl[i].SetHue(0);
    }
    Press(10 + 96, 10 + 5);
    Move(10 + 48, 10 + 5);
    Release(10 + 48, 10 + 5);
    EXPECT_FLOAT_EQ(sl[0].nx, 48.0f / 191.0f);
    EXPECT_GE(owner->Count(WMU_DRAG), 2u);
    EXPECT_EQ(owner->Of(WMU_DRAG)[0].w, WParam(1413));
    sl[1].SetPos(0.5f);
    sl[2].SetPos(0.5f);
    Pump();
    Keep(Frame(), "colorsliderhsl");
    // Hue: red at the left, past yellow and green at a third; the edge black.
    EXPECT_EQ(PixelAt(10 + 1, 10 + 3), 0xFF0000u);
    EXPECT_EQ(PixelAt(10 + 1, 10 + 0), 0x000000u);
    // Lightness: white in the middle column (before the marker) and red at the left.
    EXPECT_EQ(PixelAt(10 + 1, 50 + 3), 0xFF0000u);
    EXPECT_EQ(PixelAt(10 + 96, 50 + 2), 0xFFFFFFu);
    // The marker's outer ring is 250 darker: around x = round(190 · 0.5 + 1) = 96 on the
    // saturation slider, the ring's left edge lies 4 pixels left of the centre.
    const uint32_t ring = PixelAt(10 + 96 - 4, 30 + 7), beside = PixelAt(10 + 96 - 6, 30 + 7);
    EXPECT_LT(ring & 0xFF, beside & 0xFF);
}

} // namespace
