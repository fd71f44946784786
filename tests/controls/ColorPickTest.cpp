// The colour picker: reading what is typed into its edits, where it opens, how it keeps the
// asking control's colour and the other controls in step, and how it closes.
#include "CtrlFixture.h"

#include "controls/ColorPick.h"

#include <climits>

namespace {

TEST(ColorPickParse, NumbersAreDigitRunsThatSaturate)
{
    std::string t = "RGB(12,-5";
    EXPECT_EQ(ColorPick::ParseNumber(t), 12);
    EXPECT_EQ(t, ",-5");
    EXPECT_EQ(ColorPick::ParseNumber(t), 5);  // the sign is skipped
    EXPECT_EQ(t, "");
    EXPECT_EQ(ColorPick::ParseNumber(t), 0);
    t = "x99999999999999999999y";
    EXPECT_EQ(ColorPick::ParseNumber(t), INT_MAX);
    EXPECT_EQ(t, "y");
}

TEST(ColorPickParse, RgbTextTable)
{
    const struct {
        const char* text;
        uint32_t rgb;
    } cases[] = {
        {"RGB(300,-5,20)", 0xFF0514},
        {"RGB(255,128,0)", 0xFF8000},
        {"255 128 0", 0xFF8000},
        {"255,128,0", 0xFF8000},
        {"", 0x000000},
        {"12", 0x0C0000},
        {"1 2 3 4", 0x010203},
        {"99999999999999999999 1 1", 0xFF0101},
    };
    for (const auto& c : cases) EXPECT_EQ(ColorPick::ParseRgbText(c.text), c.rgb) << c.text;
}

TEST(ColorPickParse, HexTextTable)
{
    const struct {
        const char* text;
        uint32_t rgb;
    } cases[] = {
        {"#abc", 0xA0B0C0},      // three digits: each followed by a zero
        {"#F80", 0xF08000},
        {"12", 0x121212},        // fewer than three: a grey
        {"7F", 0x7F7F7F},
        {"#FFF0", 0x00FFF0},
        {"#1234", 0x001234},
        {"#", 0x000000},
        {"", 0x000000},
        {"#ff8000", 0xFF8000},
        {"# f-f 8 0 0 0", 0xFF8000},  // everything but hex digits is dropped
        {"#7FABCDEF", 0xABCDEF},
        {"#80000000", 0xFFFFFF},  // beyond the 32-bit reading: its largest value
        {"#123456789ABC", 0xFFFFFF},
    };
    for (const auto& c : cases) EXPECT_EQ(ColorPick::ParseHexText(c.text), c.rgb) << c.text;
}

TEST(ColorPickPlace, BelowTheControlOrAboveAndOnTheScreen)
{
    const Rect screen(0, 0, 1000, 700);
    const Size sz(219, 291);
    EXPECT_EQ(ColorPick::Place(Rect(100, 100, 200, 120), sz, screen), Rect(100, 119, 319, 410));
    // No room below: above the control, its bottom on the control's top edge.
    EXPECT_EQ(ColorPick::Place(Rect(100, 500, 200, 520), sz, screen), Rect(100, 210, 319, 501));
    // At the right edge: moved left.
    EXPECT_EQ(ColorPick::Place(Rect(900, 100, 990, 120), sz, screen), Rect(781, 119, 1000, 410));
    // A screen too low for either: kept on it.
    EXPECT_EQ(ColorPick::Place(Rect(10, 100, 50, 120), sz, Rect(0, 0, 400, 300)), Rect(10, 9, 229, 300));
}

class ColorPickTest : public CtrlTest {
protected:
    void SetUp() override
    {
        CtrlTest::SetUp();
        ASSERT_TRUE(swatch.Create(owner.get(), Rect(20, 20, 120, 42), 1500));
        Pump();
    }
    void TearDown() override
    {
        pick.reset();
        swatch.Destroy();
        CtrlTest::TearDown();
    }
    void Open()
    {
        pick = std::make_unique<ColorPick>();
        ASSERT_EQ(pick->Create(&clr, &swatch), 1);
        Pump();
        owner->heard.clear();
    }
    size_t Notices() const
    {
        size_t n = 0;
        for (const Heard& h : owner->Of(WMU_VALUECHANGED)) n += h.w == 1500;
        return n;
    }
    // One tick of the picker's timer.
    void Tick()
    {
        hb->Advance(ColorPick::kTimerMs);
        Pump();
    }
    void ClickIn(const Wnd& w, int x, int y)
    {
        hb->Click(w.ClientToScreen(Point(x, y)));
        Pump();
    }

    BaseButton swatch;
    Vec3 clr{0, 240, 120};  // red
    std::unique_ptr<ColorPick> pick;
};

TEST_F(ColorPickTest, OpensBelowTheControlFilledSilently)
{
    Open();
    ASSERT_TRUE(pick->IsWindow());
    const Rect sw = swatch.GetWindowRect();
    EXPECT_EQ(pick->GetWindowRect(), Rect(sw.left, sw.bottom - 1, sw.left + 219, sw.bottom - 1 + 291));
    EXPECT_EQ(pick->ed.GetText(), "RGB(255,0,0)");
    EXPECT_EQ(pick->ed2.GetText(), "#FF0000");
    EXPECT_EQ(pick->stat.GetText(), "Hue:0 Saturation:100 Lightness:50");
    EXPECT_FLOAT_EQ(pick->lit.GetPos(), 0.5f);
    EXPECT_EQ(Wnd::GetFocus(), &pick->bt2);
    EXPECT_EQ(Notices(), 0u);
    Keep(FrameOf(*pick), "colorpick");
    // The read-out of white as the palette gives it (grey hue 160).
    clr = HslFromRgb(0xFFFFFF);
    pick->Update(0, 0);
    EXPECT_EQ(pick->stat.GetText(), "Hue:67 Saturation:0 Lightness:100");
}

TEST_F(ColorPickTest, TypingUpdatesTheColourAndTheOtherEditOnly)
{
    Open();
    pick->ed.SetText("RGB(300,-5,20)");
    Tick();
    EXPECT_EQ(clr, HslFromRgb(0xFF0514));
    EXPECT_EQ(pick->ed.GetText(), "RGB(300,-5,20)");  // not rewritten while typed into
    EXPECT_EQ(pick->ed2.GetText(), "#FF0514");
    EXPECT_EQ(Notices(), 1u);
    Tick();  // nothing new typed: nothing changes
    EXPECT_EQ(Notices(), 1u);

    pick->ed2.SetText("#abc");
    Tick();
    EXPECT_EQ(RgbFromHsl(clr), 0xA0B0C0u);
    EXPECT_EQ(pick->ed2.GetText(), "#abc");
    EXPECT_EQ(pick->ed.GetText(), "RGB(160,176,192)");
    // A grey typed as two digits shows as that grey in the RGB edit.
    pick->ed2.SetText("12");
    Tick();
    EXPECT_EQ(pick->ed.GetText(), "RGB(18,18,18)");
    EXPECT_EQ(Notices(), 3u);
}

TEST_F(ColorPickTest, PalettePickAndSliderFollowTheColour)
{
    Open();
    // The palette's top-right cell is white.
    ClickIn(pick->grid, pick->grid.GetClientRect().Width() - 4, 4);
    EXPECT_EQ(RgbFromHsl(clr), 0xFFFFFFu);
    EXPECT_EQ(pick->ed2.GetText(), "#FFFFFF");
    EXPECT_EQ(Notices(), 1u);
    // The lightness slider pressed at its left end: lightness 120 again.
    clr = Vec3(0, 240, 120);
    pick->Update(0, 0);
    const Rect lr = pick->lit.GetClientRect();
    ClickIn(pick->lit, 0, lr.Height() / 2);
    EXPECT_NEAR(clr.z, 120.0f, 0.5f);
    EXPECT_EQ(pick->ed2.GetText(), "#FF0000");
}

TEST_F(ColorPickTest, CancelRestoresAndPostsOneMoreNotice)
{
    Open();
    pick->ed.SetText("10 20 30");
    Tick();
    pick->ed.SetText("40 50 60");
    Tick();
    const size_t before = Notices();
    ASSERT_EQ(before, 2u);
    ClickIn(pick->bt1, 5, 5);
    EXPECT_FALSE(pick->IsWindow());
    EXPECT_EQ(pick->open, 0);
    EXPECT_EQ(clr, Vec3(0, 240, 120));
    EXPECT_EQ(Notices(), before + 1);
}

TEST_F(ColorPickTest, OkAndClickingOutsideKeepTheColour)
{
    Open();
    pick->ed2.SetText("#102030");
    Tick();
    ClickIn(pick->bt2, 5, 5);
    EXPECT_FALSE(pick->IsWindow());
    EXPECT_EQ(RgbFromHsl(clr), 0x102030u);

    // Opened again on the same object: a click on the owner closes it keeping the colour.
    ASSERT_EQ(pick->Create(&clr, &swatch), 1);
    Pump();
    ASSERT_TRUE(pick->IsWindow());
    pick->ed2.SetText("#405060");
    Tick();
    Click(300, 250);
    EXPECT_FALSE(pick->IsWindow());
    EXPECT_EQ(RgbFromHsl(clr), 0x405060u);
}

TEST_F(ColorPickTest, OpeningAgainWhileOpenOnlyRetargets)
{
    Open();
    const WndHandle h = pick->Handle();
    pick->ed2.SetText("#FFFFFF");
    Tick();
    Vec3 other(80, 240, 120);
    ASSERT_EQ(pick->Create(&other, &swatch), 1);
    EXPECT_EQ(pick->Handle(), h);
    EXPECT_EQ(pick->ed2.GetText(), "#FFFFFF");  // the window is left as it was
    pick->ed2.SetText("#000000");
    Tick();
    EXPECT_EQ(RgbFromHsl(other), 0u);
    EXPECT_EQ(RgbFromHsl(clr), 0xFFFFFFu);
    // Cancel restores the colour of the second opening.
    ClickIn(pick->bt1, 5, 5);
    EXPECT_EQ(other, Vec3(80, 240, 120));
}

TEST_F(ColorPickTest, DeletingAnOpenPickerClosesIt)
{
    Open();
    const WndHandle h = pick->Handle();
    pick.reset();
    Pump();
    EXPECT_EQ(Wnd::FromHandle(h), nullptr);
}

} // namespace
