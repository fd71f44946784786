// Scroll bars: the thumb's size and place, ranges and positions, arrows held down, a press
// on the track, and the fraction bar of the font list.
#include "CtrlFixture.h"

#include "controls/CtrlIds.h"
#include "controls/VScrollCtrl.h"
#include "controls/ViewScroll.h"

namespace {

TEST(ScrollSliderThumb, LengthShrinksWithTheRangeDownToTwiceTheThickness)
{
    struct Case {
        int len, thick, range;
        float t;
        int offset, length;
    };
    const Case cases[] = {
        {300, 20, 100, 0.0f, 0, 200},
        {300, 20, 100, 1.0f, 100, 200},
        {300, 20, 100, 0.5f, 50, 200},
        {300, 20, 1000000, 0.0f, 0, 40},  // the fraction bar: twice the thickness
        {300, 20, 1000000, 1.0f, 260, 40},
        {300, 20, 0, 0.7f, 0, 300},       // nothing to scroll: the whole track
        {30, 20, 5, 1.0f, -10, 40},       // a track shorter than the thumb
    };
    for (const Case& c : cases) {
        int offset, length;
        ScrollSlider::Thumb(c.len, c.thick, c.range, c.t, offset, length);
        EXPECT_EQ(length, c.length) << c.range << " " << c.t;
        EXPECT_EQ(offset, c.offset) << c.range << " " << c.t;
    }
}

class ViewScrollTest : public CtrlTest {
protected:
    void SetUp() override
    {
        CtrlTest::SetUp();
        ASSERT_EQ(bar.Create(owner.get(), Rect(10, 10, 30, 230), 42, 1), 1);
        Pump();
    }
    ViewScroll bar;  // vertical, 20 by 220: arrows 20 high, track 180
};

TEST_F(ViewScrollTest, LaysOutArrowsAndTrack)
{
    EXPECT_EQ(bar.btn1.GetPlacement(), Rect(0, 0, 20, 20));
    EXPECT_EQ(bar.btn2.GetPlacement(), Rect(0, 200, 20, 220));
    EXPECT_EQ(bar.slider.GetPlacement(), Rect(0, 20, 20, 200));
    EXPECT_EQ(bar.btn1.sides, 13);
    EXPECT_EQ(bar.btn2.sides, 14);
    bar.Move(Rect(10, 10, 30, 110));
    EXPECT_EQ(bar.btn2.GetPlacement(), Rect(0, 80, 20, 100));

    ViewScroll h;
    ASSERT_EQ(h.Create(owner.get(), Rect(50, 250, 350, 270), 43, 0), 1);
    EXPECT_EQ(h.btn1.GetPlacement(), Rect(0, 0, 20, 20));
    EXPECT_EQ(h.btn2.GetPlacement(), Rect(280, 0, 300, 20));
    EXPECT_EQ(h.slider.GetPlacement(), Rect(20, 0, 280, 20));
    EXPECT_EQ(h.btn1.param1, ARR_LEFT);
    EXPECT_EQ(h.btn2.sides, 15);
    h.SetRange(0, 100, 10);
    h.SetPos(30);
    Pump();
    Keep(Frame(), "viewscroll");
    // The thumb of 160 pixels sits at 70 % of the free 100: client x 20 + 70 + 3.
    EXPECT_EQ(PixelAt(50 + 20 + 70 + 2, 260), 0xFAFAFAu);
    EXPECT_EQ(PixelAt(50 + 20 + 70 + 3, 260), 0xB4B4B4u);
}

TEST_F(ViewScrollTest, RangesWidenToHoldThePosition)
{
    struct Case {
        int pos, r1, r2;
        int min, max, enabled;
        float t;  // the thumb's place
        size_t reports;
    };
    const Case cases[] = {
        {700, 0, 500, 0, 700, 1, 0.0f, 0},     // pos stays 700; the thumb at the start
        {0, 0, 1000, 0, 1000, 1, 1.0f, 0},     // pos = min: the thumb at the end
        {250, 0, 1000, 0, 1000, 1, 0.75f, 0},
        {-50, 0, 100, -50, 100, 1, 1.0f, 0},
        {0, 0, 0, 0, 0, 0, -1, 0},             // empty range: disabled
        {5, 10, 0, 5, 5, 0, -1, 1},            // reversed: reported, then taken as given
        {20, 10, 0, 10, 20, 1, 0.0f, 1},
    };
    for (const Case& c : cases) {
        reports.clear();
        ViewScroll b;
        ASSERT_EQ(b.Create(owner.get(), Rect(40, 10, 60, 230), 44, 1), 1);
        b.SetPos(c.pos);  // within the initial range -1..1 it may be clamped, so set directly
        b.pos = c.pos;
        b.SetRange(c.r1, c.r2, 10);
        EXPECT_EQ(b.pos, c.pos) << c.pos << " " << c.r1 << ".." << c.r2;
        EXPECT_EQ(b.min, c.min) << c.pos << " " << c.r1 << ".." << c.r2;
        EXPECT_EQ(b.max, c.max) << c.pos << " " << c.r1 << ".." << c.r2;
        EXPECT_EQ(b.enabled, c.enabled);
        EXPECT_EQ(b.slider.enabled, c.enabled);
        EXPECT_EQ(b.step, 10);
        if (c.t >= 0) {
            EXPECT_FLOAT_EQ(b.slider.ny, c.t);
            EXPECT_EQ(b.slider.range, c.max - c.min);
        }
        EXPECT_EQ(reports.size(), c.reports);
    }
}

TEST_F(ViewScrollTest, SetPosClampsAndHandlesAnEmptyRange)
{
    bar.SetRange(-300, 300, 50);
    struct Case {
        int p, pos;
        float t;
    };
    const Case cases[] = {{0, 0, 0.5f}, {300, 300, 0.0f}, {-300, -300, 1.0f}, {1000, 300, 0.0f}, {-1000, -300, 1.0f}};
    for (const Case& c : cases) {
        bar.SetPos(c.p);
        EXPECT_EQ(bar.pos, c.pos);
        EXPECT_FLOAT_EQ(bar.slider.ny, c.t);
        EXPECT_FLOAT_EQ(bar.slider.nx, c.t);
    }
    // min = max: no division by zero, the thumb at the start of a disabled bar.
    bar.min = bar.max = 7;
    bar.SetPos(3);
    EXPECT_EQ(bar.pos, 7);
    EXPECT_EQ(bar.slider.ny, 0.0f);
    // The full int range does not overflow the difference.
    bar.min = -2147483647 - 1;
    bar.max = 2147483647;
    bar.SetPos(0);
    EXPECT_NEAR(bar.slider.ny, 0.5f, 1e-6);
}

TEST_F(ViewScrollTest, HeldArrowStepsAndStopsAtTheEnd)
{
    bar.SetRange(-300, 300, 100);
    bar.SetPos(0);
    // The lower arrow is at owner (10..30, 210..230).
    Move(20, 220);
    owner->heard.clear();
    Press(20, 220);
    EXPECT_EQ(bar.pos, -100);  // one step at once
    EXPECT_EQ(owner->Count(WMU_SCROLL), 1u);
    hb->Advance(1000);
    EXPECT_EQ(bar.pos, -100);  // nothing more within the first second
    hb->Advance(500);          // ticks 11 to 15
    EXPECT_EQ(bar.pos, -300);
    EXPECT_EQ(owner->Count(WMU_SCROLL), 6u);  // it keeps reporting at the end
    Release(20, 220);
    EXPECT_EQ(owner->Of(WMU_SCROLL)[0].w, 0u);
    EXPECT_EQ(owner->Of(WMU_SCROLL)[0].l, 0);

    owner->heard.clear();
    Click(20, 20);  // the upper arrow increases pos
    EXPECT_EQ(bar.pos, -200);
    EXPECT_EQ(owner->Count(WMU_SCROLL), 1u);
}

TEST_F(ViewScrollTest, APressOnTheTrackSetsThePositionWithOneNotice)
{
    // A track of 181 pixels (owner y 30..210), so that its middle row 120 is t = 0.5.
    ViewScroll b;
    ASSERT_EQ(b.Create(owner.get(), Rect(60, 10, 80, 231), 45, 1), 1);
    b.SetRange(0, 1000, 10);
    Pump();
    owner->heard.clear();
    Press(70, 120);
    EXPECT_EQ(b.pos, 500);
    EXPECT_EQ(owner->Count(WMU_SCROLL), 1u);  // the track's click adds no second notice
    Move(70, 30);  // dragged to the top: pos = max
    EXPECT_EQ(b.pos, 1000);
    Move(70, 400);  // below the bar: pos = min
    EXPECT_EQ(b.pos, 0);
    EXPECT_EQ(owner->Count(WMU_SCROLL), 3u);
    Release(70, 400);
    EXPECT_EQ(owner->Count(WMU_SCROLL), 3u);
}

TEST_F(CtrlTest, FractionBarStepsByItsStepAndStaysWithinZeroAndOne)
{
    VScrollCtrl vs;
    ASSERT_EQ(vs.Create(owner.get(), Rect(300, 20, 320, 220)), 1);
    EXPECT_EQ(vs.GetControlId(), IDC_TEXT_FLIST);
    EXPECT_EQ(vs.slider.GetPlacement(), Rect(0, 20, 20, 180));
    const float step = 1.0f / 40.0f;  // 40 fonts
    vs.stepsrc = &step;
    Pump();
    for (int i = 0; i < 45; ++i) Click(310, 210);  // down
    EXPECT_EQ(vs.pos, 1.0f);
    EXPECT_EQ(vs.slider.ny, 1.0f);
    for (int i = 0; i < 3; ++i) Click(310, 30);  // up
    EXPECT_NEAR(vs.pos, 1.0f - 3 * step, 1e-5);
    for (int i = 0; i < 50; ++i) Click(310, 30);
    EXPECT_EQ(vs.pos, 0.0f);
    EXPECT_EQ(owner->Count(WMU_SCROLL), 98u);

    owner->heard.clear();
    Press(310, 40 + 159 / 2);
    EXPECT_NEAR(vs.pos, 0.5f, 0.01f);
    EXPECT_EQ(owner->Count(WMU_SCROLL), 1u);
    Release(310, 40 + 159 / 2);
}

} // namespace
