// Headless renders of every button kind in its resting, hot, pressed and disabled states,
// with the pixels that tell the states apart. QUILLANE_RENDER_DIR keeps the renders as PNGs.
#include "CtrlFixture.h"

#include "controls/ArrBtn.h"
#include "controls/BarButton.h"
#include "controls/DlgButton.h"
#include "controls/ImgLinkButton.h"
#include "controls/ScaleButton.h"
#include "controls/ScrollSlider.h"
#include "controls/SizeGrip.h"
#include "controls/TmcButton.h"
#include "controls/ToolBorder.h"
#include "controls/ToolMin.h"
#include "controls/ToolTitle.h"

#include <cmath>
#include <numbers>

namespace {

enum State { kRest, kHot, kPressed, kDisabled };
constexpr State kStates[] = {kRest, kHot, kPressed, kDisabled};

// Puts a control in a state without moving the mouse, so that four can show at once.
void SetState(BaseButton& b, State s)
{
    b.hover = s == kHot || s == kPressed;
    b.pressed = s == kPressed;
    if (s == kDisabled) b.Enable(0);
    b.RedrawNow();
}

uint32_t Rgb(const SImage& si, int x, int y) { return *si.Pixel(x, y) & 0xFFFFFF; }

// Whether any pixel of r differs from the colour c.
bool AnyOtherThan(const SImage& si, const Rect& r, uint32_t c)
{
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (Rgb(si, x, y) != c) return true;
    return false;
}

class ButtonRenderTest : public CtrlTest {
protected:
    void SetUp() override
    {
        CtrlTest::SetUp();
        UiEnv::SetRes(&BuiltinRes());
    }
    // Four controls of one kind side by side at y, each w by h, in the four states; returns
    // the owner's frame.
    template <class B>
    SImage Strip(B (&b)[4], int w, int h, const char* caption, const char* icon, int p1 = 0, int p2 = 0)
    {
        for (int i = 0; i < 4; ++i) {
            b[i].Create(owner.get(), Rect(10 + i * (w + 10), 10, 10 + i * (w + 10) + w, 10 + h), 100 + i, p1, p2);
            if (caption) b[i].SetText(caption);
            if (icon) b[i].LoadIcon(icon);
            SetState(b[i], kStates[i]);
        }
        Pump();
        return Frame();
    }
    // The render of control i of a strip.
    static SImage Part(const SImage& frame, int i, int w, int h)
    {
        SImage si;
        si.Create(w, h, 0);
        frame.Copy(si, Point(-(10 + i * (w + 10)), -10));
        return si;
    }
};

TEST(ArrBtnGeometry, ArrowLinesByDirectionAndSize)
{
    struct Case {
        int dir, w, h;
        int first, lines;
    };
    // 16 pixels along the arrow: six lines from 5; 17: seven lines from 5.
    const Case cases[] = {{ARR_UP, 16, 16, 5, 6}, {ARR_DOWN, 16, 17, 5, 7}, {ARR_LEFT, 16, 16, 5, 6},
                          {ARR_RIGHT, 17, 16, 5, 7}, {ARR_UP, 20, 20, 7, 6}};
    for (const Case& c : cases) {
        SImage si;
        si.Create(c.w, c.h, 0xFF000000);
        ArrBtn::DrawArrow(si, c.dir, 0, 0xFFFFFFFF);
        const bool vertical = c.dir == ARR_UP || c.dir == ARR_DOWN;
        const bool grows = c.dir == ARR_UP || c.dir == ARR_LEFT;
        const int along = vertical ? c.h : c.w, across = vertical ? c.w : c.h;
        for (int k = 0; k < along; ++k) {
            int lit = 0, lo = across, hi = -1;
            for (int a = 0; a < across; ++a) {
                const bool on = (vertical ? Rgb(si, a, k) : Rgb(si, k, a)) == 0xFFFFFF;
                lit += on;
                if (on) lo = std::min(lo, a), hi = std::max(hi, a);
            }
            const int line = k - c.first;
            if (line < 0 || line >= c.lines) {
                EXPECT_EQ(lit, 0) << c.dir << " at " << k;
                continue;
            }
            const int half = grows ? line : c.lines - 1 - line;
            EXPECT_EQ(lit, 2 * half + 1) << c.dir << " at " << k;
            EXPECT_EQ(lo, across / 2 - half) << c.dir << " at " << k;
        }
    }
    // Pressed: a vertical arrow moves up a pixel, a horizontal one right.
    SImage up, left;
    up.Create(16, 16, 0xFF000000);
    left.Create(16, 16, 0xFF000000);
    ArrBtn::DrawArrow(up, ARR_UP, 1, 0xFFFFFFFF);
    ArrBtn::DrawArrow(left, ARR_LEFT, 1, 0xFFFFFFFF);
    EXPECT_EQ(Rgb(up, 8, 4), 0xFFFFFFu);
    EXPECT_EQ(Rgb(up, 8, 10), 0u);
    EXPECT_EQ(Rgb(left, 6, 8), 0xFFFFFFu);
    EXPECT_EQ(Rgb(left, 5, 8), 0u);
}

TEST_F(ButtonRenderTest, ArrowButtonStates)
{
    ArrBtn b[4];
    SImage frame = Strip(b, 16, 16, nullptr, nullptr, ARR_DOWN);
    Keep(frame, "arrbtn");
    const SImage rest = Part(frame, 0, 16, 16), hot = Part(frame, 1, 16, 16), pressed = Part(frame, 2, 16, 16),
                 off = Part(frame, 3, 16, 16);
    EXPECT_EQ(Rgb(rest, 2, 8), 0xEAEAEFu);
    EXPECT_EQ(Rgb(rest, 8, 5), 0xB4B4B4u);   // the widest line of a down arrow
    EXPECT_EQ(Rgb(hot, 2, 8), 0xF6F6FBu);
    EXPECT_EQ(Rgb(hot, 8, 5), 0x5093B3u);
    EXPECT_EQ(Rgb(pressed, 8, 4), 0x5093B3u);  // a pixel higher
    EXPECT_EQ(Rgb(pressed, 8, 10), 0xF6F6FBu);
    // The frame darkens by 20 at rest and lightens by 10 when pressed.
    EXPECT_EQ(Rgb(rest, 0, 8), 0xD6D6DBu);
    EXPECT_EQ(Rgb(pressed, 0, 8), 0xFFFFFFu);
    EXPECT_FALSE(AnyOtherThan(off, Rect(0, 0, 16, 16), 0xFAFAFA));
}

TEST_F(ButtonRenderTest, BarButtonStatesAndTheJoinToItsMenu)
{
    BarButton b[4];
    SImage frame = Strip(b, 100, 30, "File", "folder.png");
    Keep(frame, "barbutton");
    const SImage rest = Part(frame, 0, 100, 30), hot = Part(frame, 1, 100, 30);
    // Resting: the gradient ends in #ECECF1 under the double frame; hot: it ends in white,
    // and with param1 0 the bottom edge is not framed, so the button opens into its menu.
    EXPECT_EQ(Rgb(hot, 50, 29), 0xFFFFFFu);
    EXPECT_LT(Rgb(hot, 50, 0) & 0xFF, 0xCAu);  // the top edge darkened by 100
    EXPECT_NE(Rgb(rest, 50, 29), Rgb(hot, 50, 29));
    // Caption ink right of x 35, icon at (10, 7).
    EXPECT_TRUE(AnyOtherThan(hot, Rect(36, 8, 60, 22), Rgb(hot, 80, 15)));
    EXPECT_NE(Rgb(rest, 17, 14), Rgb(rest, 17, 3));

    // A bar button shown pressed by its menu is hot; param1 frames its bottom too.
    BarButton joined, full;
    joined.Create(owner.get(), Rect(10, 60, 110, 90), 7);
    full.Create(owner.get(), Rect(120, 60, 220, 90), 8, 1);
    joined.ShowPressed();
    full.ShowPressed();
    Pump();
    EXPECT_EQ(PixelAt(60, 89), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(170, 89), 0x9B9B9Bu);  // white darkened by 100
    Keep(Frame(), "barbutton-joined");
}

TEST_F(ButtonRenderTest, DialogButtonDownAndHot)
{
    DlgButton b[4];
    b[0].down = 1;
    SImage frame = Strip(b, 110, 28, "Templates", "folder.png");
    Keep(frame, "dlgbutton");
    const SImage down = Part(frame, 0, 110, 28), hot = Part(frame, 1, 110, 28);
    EXPECT_EQ(Rgb(down, 55, 27), 0x9B9B9Bu);   // down: framed on all sides
    EXPECT_NE(Rgb(hot, 55, 20), Rgb(down, 55, 20));
    EXPECT_NE(Rgb(hot, 12, 13), Rgb(hot, 12, 3));  // the icon square at (6, 6)
}

TEST_F(ButtonRenderTest, ScaleButtonsPlusMinusAndPercentage)
{
    ScaleButton plus[4], minus[4], pct[4];
    Strip(plus, 20, 20, nullptr, nullptr, 1);
    for (int i = 0; i < 4; ++i) {
        minus[i].Create(owner.get(), Rect(10 + i * 30, 40, 30 + i * 30, 60), 200 + i, 2);
        pct[i].Create(owner.get(), Rect(10 + i * 90, 70, 90 + i * 90, 90), 300 + i, 0);
        pct[i].SetText("100%");
        pct[i].LoadIcon("magnifier_2.png");
        SetState(minus[i], kStates[i]);
        SetState(pct[i], kStates[i]);
    }
    Pump();
    SImage frame = Frame();
    Keep(frame, "scalebutton");
    // Plus at rest: the cross in #86B4CA through (10, 10); pressed, both lines a pixel lower.
    EXPECT_EQ(PixelAt(10 + 10, 10 + 10), 0x86B4CAu);
    EXPECT_EQ(PixelAt(10 + 10, 10 + 13), 0x86B4CAu);  // below the gloss of the upper half
    EXPECT_NE(PixelAt(10 + 10, 10 + 15), 0x86B4CAu);
    EXPECT_EQ(PixelAt(70 + 10, 10 + 15), 0x86B4CAu);
    EXPECT_EQ(PixelAt(70 + 6, 10 + 11), 0x86B4CAu);
    EXPECT_NE(PixelAt(70 + 6, 10 + 10), 0x86B4CAu);
    // Minus: no vertical line.
    EXPECT_NE(PixelAt(10 + 10, 40 + 6), 0x86B4CAu);
    EXPECT_EQ(PixelAt(10 + 6, 40 + 10), 0x86B4CAu);
    // The percentage caption is drawn right of x 20.
    bool ink = false;
    for (int x = 30; x < 80 && !ink; ++x)
        for (int y = 74; y < 86 && !ink; ++y) ink = PixelAt(x, y) != PixelAt(85, y);
    EXPECT_TRUE(ink);
}

TEST_F(ButtonRenderTest, SizeGripDotsAndPanelPieces)
{
    SizeGrip grip[4];
    SImage frame = Strip(grip, 16, 16, nullptr, nullptr);
    const SImage g = Part(frame, 0, 16, 16);
    // Dot (0, 0) covers x 11..13, y 11..13: sunken, so its top-left edge is darker than its
    // bottom-right edge.
    EXPECT_LT(Rgb(g, 11, 11) & 0xFF, Rgb(g, 13, 13) & 0xFF);
    // No dot for i + j = 3: (3, 0) would be at x -1..1.
    ToolTitle title;
    ToolBorder left, bottom;
    ToolMin minbox;
    owner->SetText("Edit");
    title.Create(owner.get(), Rect(10, 40, 210, 65), 10);
    title.LoadIcon("page.png");
    left.Create(owner.get(), Rect(10, 65, 15, 165), 11, 0, 1);
    bottom.Create(owner.get(), Rect(10, 165, 210, 170), 12, 0, 3);
    minbox.Create(owner.get(), Rect(220, 40, 245, 65), 13);
    Pump();
    SImage panel = Frame();
    Keep(panel, "panelpieces");
    // The title is joined: its bottom row is not framed; the caption is drawn from x 36.
    EXPECT_EQ(PixelAt(100, 64), 0xECECF1u);
    EXPECT_NE(PixelAt(100, 40), 0xECECF1u);
    // The left border shows its left edge only; its top row runs on into the title.
    EXPECT_NE(PixelAt(10, 100), PixelAt(13, 100));
    EXPECT_NEAR(int(PixelAt(12, 65) & 0xFF), int(PixelAt(12, 66) & 0xFF), 2);
    EXPECT_NE(PixelAt(100, 169), 0xCDDBE5u);
}

TEST_F(ButtonRenderTest, ScrollThumbStates)
{
    ScrollSlider s[4];
    for (ScrollSlider& x : s) x.range = 100;
    SImage frame = Strip(s, 20, 200, nullptr, nullptr);
    Keep(frame, "scrollslider");
    // Thumb length 100 at offset 0: rows 3..97, columns 4..15.
    const SImage rest = Part(frame, 0, 20, 200), hot = Part(frame, 1, 20, 200), off = Part(frame, 3, 20, 200);
    EXPECT_EQ(Rgb(rest, 10, 50), 0xB4B4B4u);
    EXPECT_EQ(Rgb(rest, 10, 2), 0xFAFAFAu);
    EXPECT_EQ(Rgb(rest, 10, 98), 0xFAFAFAu);
    EXPECT_EQ(Rgb(rest, 3, 50), 0xFAFAFAu);
    EXPECT_EQ(Rgb(rest, 0, 50), 0xF0F0F0u);  // the frame, darker by 10
    EXPECT_EQ(Rgb(hot, 10, 50), 0x5093B3u);
    EXPECT_FALSE(AnyOtherThan(off, Rect(0, 0, 20, 200), 0xFAFAFA));
}

TEST_F(ButtonRenderTest, TemplateTabsShareTheDialogsBackground)
{
    SImage bg;
    bg.Create(400, 300, 0xFF336699);
    TmcButton t[4];
    for (TmcButton& x : t) {
        x.bgi = &bg;
        x.x1 = 0;
        x.y1 = 300;
    }
    t[0].selected = 1;
    SImage frame = Strip(t, 90, 24, "Business", nullptr);
    Keep(frame, "tmcbutton");
    const SImage sel = Part(frame, 0, 90, 24), rest = Part(frame, 3, 90, 24), hot = Part(frame, 1, 90, 24);
    EXPECT_EQ(Rgb(rest, 45, 20), 0x336699u);  // the background shows through a resting tab
    EXPECT_NE(Rgb(sel, 45, 20), 0x336699u);
    EXPECT_NE(Rgb(hot, 40, 12), 0x336699u);
    // Without a background the report is shown and the tab is drawn on white.
    reports.clear();
    TmcButton bare;
    bare.Create(owner.get(), Rect(10, 100, 100, 124), 9);
    bare.SetText("Bare");
    Pump();
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(PixelAt(50, 120), 0xFFFFFFu);
}

TEST_F(ButtonRenderTest, PictureLinkPulsesOnlyWhileHovered)
{
    SImage bg;
    bg.Create(400, 300, 0xFF808080);
    ImgLinkButton link;
    link.bgi = &bg;
    link.offset = Point(-50, -50);
    link.SetImage("house.png");
    ASSERT_TRUE(link.img1.IsValid());
    ASSERT_TRUE(link.Create(owner.get(), Rect(50, 50, 66, 66), 20));
    Pump();
    EXPECT_EQ(link.timerid, -1);  // no pulse while nobody points at it
    EXPECT_EQ(ws->NextTimerDue(), UINT64_MAX);

    Move(58, 58);
    EXPECT_EQ(link.timerid, int(ImgLinkButton::kPulseTimer));
    hb->Advance(50);
    const SImage a = Frame();
    hb->Advance(100);
    const SImage b = Frame();
    bool pulsed = false;
    for (int y = 50; y < 66; ++y)
        for (int x = 50; x < 66; ++x) pulsed = pulsed || Rgb(a, x, y) != Rgb(b, x, y);
    EXPECT_TRUE(pulsed);
    Keep(b, "imglink-hot");

    Move(200, 200);
    hb->Advance(20);
    EXPECT_EQ(link.timerid, -1);
    EXPECT_EQ(ws->NextTimerDue(), UINT64_MAX);  // idle again: nothing wakes the program
    EXPECT_EQ(PixelAt(50, 50), 0x808080u);      // the owner's background under the picture
}

TEST_F(CtrlTest, PictureLinkPulseKindsByWidth)
{
    // A grey picture: a saturation pulse leaves its colour, a lightness pulse changes it.
    for (int w : {145, 146}) {
        ImgLinkButton link;
        link.img1.Create(w, 4, 0xFF808080);
        link.Pulse(std::numbers::pi / 2);  // v = 1
        const uint32_t lit = *link.img2.Pixel(0, 0);
        link.Pulse(-std::numbers::pi / 2);  // v = -1
        const uint32_t dim = *link.img2.Pixel(0, 0);
        if (w == 145) {
            EXPECT_NE(lit, dim);                      // lightness 80 against 120
            EXPECT_EQ(lit >> 24, 0xFFu);              // opacity stays 1
            EXPECT_EQ(dim >> 24, 0xFFu);
        } else {
            EXPECT_EQ(lit, 0xFF808080u);              // saturation of grey: no change
            EXPECT_LT(dim >> 24, 0xFFu);              // opacity 0.8
        }
    }
}

} // namespace
