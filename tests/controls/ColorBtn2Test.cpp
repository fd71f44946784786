// The colour swatch: where its drop-down box goes, what a click opens, and how it looks.
#include "CtrlFixture.h"

#include "controls/ColorBtn2.h"
#include "platform/ui/SysColor.h"

namespace {

class ColorBtn2Test : public CtrlTest {
protected:
    void TearDown() override
    {
        for (ColorBtn2& b : btn) b.Destroy();
        CtrlTest::TearDown();
    }
    ColorBtn2 btn[4];
};

TEST_F(ColorBtn2Test, DropBoxNeedsEightPixelsMoreWidthThanHeight)
{
    EXPECT_TRUE(ColorBtn2::LayOut(27, 20).box.IsRectEmpty());  // h + 7
    EXPECT_EQ(ColorBtn2::LayOut(27, 20).swatch, Rect(3, 3, 24, 17));
    const ColorBtn2::Parts p = ColorBtn2::LayOut(28, 20);      // h + 8
    EXPECT_EQ(p.box, Rect(12, 3, 25, 17));
    EXPECT_EQ(p.swatch, Rect(3, 3, 10, 17));
}

TEST_F(ColorBtn2Test, ClickOpensPickerOrEditorOnlyOnAnEditableGradient)
{
    ColorBtn2& b = btn[0];
    ASSERT_TRUE(b.Create(owner.get(), Rect(10, 10, 110, 30), 1500));
    int picked = 0, edited = 0;
    b.pickColor = [&](ColorBtn2& who, Vec3& clr) {
        EXPECT_EQ(&who, &b);
        EXPECT_EQ(&clr, &b.clr);
        ++picked;
    };
    b.editGradient = [&](ColorBtn2& who, GradData& gd) {
        EXPECT_EQ(&who, &b);
        EXPECT_EQ(&gd, &b.gradient);
        ++edited;
    };
    Click(40, 20);
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(edited, 0);

    b.gradmode = 1;
    const Vec3 red(0, 240, 120), blue(160, 240, 120);
    const struct {
        int colors, opacs, opens;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {1, 2, 0}, {2, 2, 1}, {3, 2, 1}};
    for (const auto& c : cases) {
        b.gradient.Clear();
        for (int i = 0; i < c.colors; ++i) b.gradient.colors.push_back({float(i), 0, i ? blue : red});
        for (int i = 0; i < c.opacs; ++i) b.gradient.opacs.push_back({float(i), 1, {}});
        edited = 0;
        Click(40, 20);
        EXPECT_EQ(edited, c.opens) << c.colors << " colour and " << c.opacs << " opacity stops";
    }
    EXPECT_EQ(picked, 1);
    // Without hooks a click does nothing but the base's own notices.
    b.pickColor = nullptr;
    b.editGradient = nullptr;
    Click(40, 20);
    b.gradmode = 0;
    Click(40, 20);
}

TEST_F(ColorBtn2Test, DrawsColourGradientAndDisabledSwatches)
{
    const Vec3 red(0, 240, 120), blue(160, 240, 120);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(btn[i].Create(owner.get(), Rect(10, 10 + 30 * i, 110, 32 + 30 * i), 1500 + i));
    btn[0].clr = red;
    btn[1].gradmode = 1;
    btn[1].gradient.Clear();
    btn[1].gradient.AddStop(0, 1, red);
    btn[1].gradient.AddStop(1, 0.2f, blue);
    btn[2].clr = red;
    btn[2].Enable(0);
    btn[3].clr = blue;
    btn[3].hover = 1;
    btn[3].RedrawNow();
    Pump();
    Keep(Frame(), "colorbtn2");
    // Client 100 by 22: swatch (3, 3, 80, 19), box (82, 3, 97, 19) centred at (89, 11).
    EXPECT_EQ(PixelAt(10 + 40, 10 + 11), 0xFF0000u);
    EXPECT_EQ(PixelAt(10 + 5, 10 + 11), 0xFF0000u);  // just inside the swatch frame
    EXPECT_EQ(PixelAt(10 + 89, 10 + 11 + 2), GetSysColor(COLOR_ACTIVECAPTION) & 0xFFFFFFu);
    EXPECT_EQ(PixelAt(10 + 89 - 3, 10 + 11 - 1), GetSysColor(COLOR_ACTIVECAPTION) & 0xFFFFFFu);
    EXPECT_EQ(PixelAt(10 + 89 - 3, 10 + 11), GetSysColor(COLOR_GRADIENTINACTIVECAPTION) & 0xFFFFFFu);
    // The gradient: red on the left, mostly blue over the checkerboard on the right.
    const uint32_t left = PixelAt(10 + 6, 40 + 11), right = PixelAt(10 + 77, 40 + 11);
    EXPECT_GT(left >> 16 & 0xFF, 200u);
    EXPECT_LT(left & 0xFF, 40u);
    EXPECT_GT(right & 0xFF, right >> 16 & 0xFF);
    // Disabled: the swatch keeps the face colour, the triangle turns grey.
    EXPECT_EQ(PixelAt(10 + 40, 70 + 11), GetSysColor(COLOR_BTNFACE) & 0xFFFFFFu);
    EXPECT_EQ(PixelAt(10 + 89, 70 + 11 + 2), GetSysColor(COLOR_GRAYTEXT) & 0xFFFFFFu);
    // Hovered: the box is lighter than at rest.
    EXPECT_GT(PixelAt(10 + 86, 100 + 15) & 0xFF, PixelAt(10 + 86, 10 + 15) & 0xFF);
}

} // namespace
