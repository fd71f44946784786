// Mouse input to control messages: order and packing, auto-repeat on the virtual clock,
// double clicks, the disabled state, losing the capture, icons and the background copy.
#include "CtrlFixture.h"

#include "controls/BaseButton.h"
#include "imaging/ResFile.h"
#include "imaging/PackedFile.h"
#include "support/TempDir.h"

namespace {

// Records what the base class calls.
class ProbeButton : public BaseButton {
public:
    // The base class calls this for each move with a nonzero step; the test reads back the
    // recorded steps.
    void OnDrag(int dx, int dy) override { drags.push_back(Point(dx, dy)); }
    std::vector<Point> drags;
};

// The id the owner receives in w of WMU_CLICK and WMU_VALUECHANGED.
constexpr int kId = 77;

class BaseButtonTest : public CtrlTest {
protected:
    void SetUp() override
    {
        CtrlTest::SetUp();
        // Placed at owner x 20..119 and y 30..59, so owner point (50, 40) is client (30, 10).
        ASSERT_TRUE(btn.Create(owner.get(), Rect(20, 30, 120, 60), kId));
        Pump();
    }
    ProbeButton btn;
};

TEST_F(BaseButtonTest, PressPostsDragBeforeClickAndMovesPackTheirSignedSteps)
{
    // The move comes before heard is cleared, so only the press's own messages are counted.
    Move(50, 40);
    owner->heard.clear();
    Press(50, 40);
    // The press has no move of its own; only the drag and the click follow it.
    ASSERT_EQ(owner->Count(WMU_DRAG), 1u);
    EXPECT_EQ(owner->Ids(), (std::vector<unsigned>{WMU_DRAG, WMU_CLICK}));
    // The drag posted by the press carries a zero step.
    EXPECT_EQ(owner->Of(WMU_DRAG)[0].l, 0);
    EXPECT_EQ(owner->Of(WMU_CLICK)[0].w, WParam(kId));
    EXPECT_EQ(btn.captured, 1);

    owner->heard.clear();
    Move(47, 42);  // 3 left, 2 down
    ASSERT_EQ(owner->Count(WMU_DRAG), 1u);
    // A dx of -3 fills the low 16 bits as 0xfffd and a dy of 2 fills the high 16; DragDx and
    // DragDy sign-extend each half back.
    EXPECT_EQ(owner->Of(WMU_DRAG)[0].l, LParam((2 << 16) | 0xfffd));
    EXPECT_EQ(DragDx(owner->Of(WMU_DRAG)[0].l), -3);
    EXPECT_EQ(DragDy(owner->Of(WMU_DRAG)[0].l), 2);
    EXPECT_EQ(btn.drags, (std::vector<Point>{{-3, 2}}));

    owner->heard.clear();
    Move(47, 37);  // 5 up: the high half is negative too
    EXPECT_EQ(DragDy(owner->Of(WMU_DRAG)[0].l), -5);
    EXPECT_EQ(DragDx(owner->Of(WMU_DRAG)[0].l), 0);

    // A move message without cursor movement still posts a step, of 0, and no OnDrag.
    owner->heard.clear();
    // Client (27, 7) is owner (47, 37), the point already reached, so the step is (0, 0).
    btn.PostMsg(MSG_MOUSEMOVE, MF_LBUTTON, MakePointParam(27, 7));
    Pump();
    ASSERT_EQ(owner->Count(WMU_DRAG), 1u);
    EXPECT_EQ(owner->Of(WMU_DRAG)[0].l, 0);
    // Still two: the zero step did not reach OnDrag.
    EXPECT_EQ(btn.drags.size(), 2u);

    owner->heard.clear();
    Release(47, 37);
    // The release posts only WMU_RELEASE and no click.
    EXPECT_EQ(owner->Ids(), (std::vector<unsigned>{WMU_RELEASE}));
    EXPECT_EQ(btn.captured, 0);
    EXPECT_EQ(btn.pressed, 0);
}

TEST_F(BaseButtonTest, DragPointIsClampedToTheClientArea)
{
    struct Case {
        int x;
        float nx;
    };
    // The button spans owner x 20..119, client x 0..99.
    const Case cases[] = {{20, 0.0f}, {70, 50.0f / 99.0f}, {119, 1.0f}, {5, 0.0f}, {300, 1.0f}};
    Press(20, 30);
    for (const Case& c : cases) {
        Move(c.x, 45);
        // nx is the client x over 99, the last client column: 70 - 20 = 50 gives 50/99, and points
        // outside the button clamp to 0 or 1.
        EXPECT_FLOAT_EQ(btn.nx, c.nx) << c.x;
    }
    Release(300, 45);
}

TEST_F(CtrlTest, APixelWideControlHasOnePositionOnly)
{
    ProbeButton thin;
    ASSERT_TRUE(thin.Create(owner.get(), Rect(10, 10, 11, 60), 5));
    Pump();
    Press(10, 35);
    Move(10, 59);
    // A width of 1 leaves no span to divide by, so nx stays 0; a height of 50 puts y 59 at client
    // 49, and 49/49 = 1.
    EXPECT_EQ(thin.nx, 0.0f);
    EXPECT_FLOAT_EQ(thin.ny, 1.0f);
    Release(10, 59);
}

TEST_F(BaseButtonTest, AutoRepeatCountsByHoldTime)
{
    // Set before any press, so that each press starts the repeat timer.
    btn.autorepeat = 1;
    struct Case {
        uint64_t hold;
        size_t clicks;
    };
    // The press clicks at once; ticks 11 to 99 of the 100 ms timer repeat.
    const Case cases[] = {{0, 1}, {1050, 1}, {3000, 21}, {15000, 90}};
    for (const Case& c : cases) {
        Move(50, 40);
        owner->heard.clear();
        Press(50, 40);
        hb->Advance(c.hold);
        Release(50, 40);
        EXPECT_EQ(owner->Count(WMU_CLICK), c.clicks) << c.hold;
        // The release always kills the timer.
        EXPECT_EQ(btn.rtimer, 0u);
        hb->Advance(2000);  // nothing repeats after the release
        EXPECT_EQ(owner->Count(WMU_CLICK), c.clicks) << c.hold;
    }
}

TEST_F(BaseButtonTest, LeavingOrDisablingStopsTheRepeat)
{
    btn.autorepeat = 1;
    Move(50, 40);
    Press(50, 40);
    hb->Advance(2000);  // ticks 11 to 20
    Move(300, 200);     // off the button, still held
    const size_t atLeave = owner->Count(WMU_CLICK);
    // One click from the press and ten repeats.
    EXPECT_EQ(atLeave, 11u);
    hb->Advance(3000);
    EXPECT_EQ(owner->Count(WMU_CLICK), atLeave);
    Release(300, 200);

    owner->heard.clear();
    Move(50, 40);
    Press(50, 40);
    hb->Advance(1500);
    // Disabling mid-hold clears the timer, the capture, the press and the hover at once.
    btn.Enable(0);
    EXPECT_EQ(btn.rtimer, 0u);
    EXPECT_EQ(btn.captured, 0);
    EXPECT_EQ(btn.pressed, 0);
    EXPECT_EQ(btn.hover, 0);
    EXPECT_EQ(Wnd::GetCapture(), nullptr);
    const size_t atDisable = owner->Count(WMU_CLICK);
    hb->Advance(3000);
    Release(50, 40);
    EXPECT_EQ(owner->Count(WMU_CLICK), atDisable);
    EXPECT_EQ(owner->Count(WMU_RELEASE), 0u);  // disabled controls post nothing
}

TEST_F(CtrlTest, DoubleClicksOnlyForClassesThatAskForThem)
{
    ProbeButton plain, dbl;
    // Registered before Create, so the window is made with the double-click class.
    dbl.RegisterWndClass(CLASS_DBLCLKS, CURSOR_ARROW);
    ASSERT_TRUE(plain.Create(owner.get(), Rect(0, 0, 50, 50), 1));
    ASSERT_TRUE(dbl.Create(owner.get(), Rect(100, 0, 150, 50), 2));
    Pump();
    Click(10, 10);
    Click(10, 10);
    Click(110, 10);
    Click(110, 10);
    auto from = [&](unsigned msg, WParam id) {
        size_t n = 0;
        for (const Heard& h : owner->Of(msg)) n += h.w == id;
        return n;
    };
    // The plain control turns each press into a click; the double-click one turns its second press
    // into WMU_DBLCLK instead of a second click.
    EXPECT_EQ(from(WMU_CLICK, 1), 2u);
    EXPECT_EQ(from(WMU_DBLCLK, 1), 0u);
    EXPECT_EQ(from(WMU_CLICK, 2), 1u);
    EXPECT_EQ(from(WMU_DBLCLK, 2), 1u);
}

TEST_F(BaseButtonTest, DisabledPostsNothingButPassesValueChangesOn)
{
    btn.Enable(0);
    Move(50, 40);
    Click(50, 40);
    // The right button is ignored too while disabled.
    hb->Press(MOUSE_RIGHT, At(50, 40));
    hb->Release(MOUSE_RIGHT, At(50, 40));
    Pump();
    EXPECT_TRUE(owner->heard.empty());
    EXPECT_EQ(btn.hover, 0);

    // Value changes are passed on even while disabled, with the control id in w.
    btn.PostMsg(WMU_VALUECHANGED, 0, 0);
    Pump();
    ASSERT_EQ(owner->Count(WMU_VALUECHANGED), 1u);
    EXPECT_EQ(owner->Of(WMU_VALUECHANGED)[0].w, WParam(kId));

    // Enabling again brings clicks back.
    btn.Enable(1);
    Click(50, 40);
    EXPECT_EQ(owner->Count(WMU_CLICK), 1u);
}

TEST_F(BaseButtonTest, LosingTheCaptureCountsAsARelease)
{
    OwnerWnd other;
    ASSERT_TRUE(other.CreateChild(owner.get(), Rect(200, 200, 250, 250), 9));
    struct Case {
        const char* how;
        std::function<void()> lose;
    };
    // Three ways the held button loses the capture; each must act as a release.
    const Case cases[] = {
        {"another window takes it", [&] { other.SetCapture(); }},
        {"hidden", [&] { btn.Show(SHOW_HIDE); }},
        {"disabled as a window", [&] { btn.Wnd::Enable(false); }},
    };
    for (const Case& c : cases) {
        Move(50, 40);
        Press(50, 40);
        ASSERT_EQ(btn.captured, 1) << c.how;
        c.lose();
        Pump();
        EXPECT_EQ(btn.captured, 0) << c.how;
        EXPECT_EQ(btn.pressed, 0) << c.how;
        EXPECT_EQ(owner->Count(WMU_RELEASE), 1u) << c.how;
        // A later move over the button is no drag.
        Wnd::ReleaseCapture();
        btn.Show(SHOW_NORMAL);
        btn.Wnd::Enable(true);
        Pump();
        owner->heard.clear();
        // A move without the button flag, so it must not count as a drag.
        btn.PostMsg(MSG_MOUSEMOVE, 0, MakePointParam(5, 5));
        Pump();
        EXPECT_EQ(owner->Count(WMU_DRAG), 0u) << c.how;
        // Lifts the mouse before the next case starts.
        Release(50, 40);
        owner->heard.clear();
    }
}

TEST_F(CtrlTest, IconsAreDimmedAndANullNameKeepsTheIcon)
{
    // A resource file of one white 2 by 2 picture.
    TempDir dir;
    PixelBuffer white(2, 2, 0xFFFFFFFF);
    const std::vector<uint8_t> png = PictureFile::EncPng(white);
    const std::vector<uint8_t> payload = BuildResPayload({{"white.png", png}});
    const std::string path = dir.file("ires.dat");
    PackToFile(payload.data(), payload.size(), path, PackKinds::Resource);
    ResManager res;
    ASSERT_TRUE(res.Load(path));
    // Buttons load their icons through the resources set here.
    UiEnv::SetRes(&res);

    BaseButton b;
    EXPECT_EQ(b.LoadIcon("white.png"), 1);
    ASSERT_TRUE(b.icon.IsValid());
    // Read premultiplied, opaque white is 0xFFFEFEFE; dimmed, 255 becomes 149 and 254 148.
    EXPECT_EQ(*b.icon.Pixel(1, 1), 0x95949494u);
    // With iconshown cleared, a null name loads nothing new: the dimmed icon and the cleared flag
    // both stay.
    b.iconshown = 0;
    EXPECT_EQ(b.LoadIcon(nullptr), 1);
    EXPECT_EQ(*b.icon.Pixel(0, 0), 0x95949494u);
    EXPECT_EQ(b.iconshown, 0);
}

TEST_F(CtrlTest, DrawBackgroundCopiesThePartUnderTheControl)
{
    SImage bg;
    bg.Create(400, 300, 0);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) *bg.Pixel(x, y) = 0xFF000000u | uint32_t(x) << 8 | uint32_t(y);
    BaseButton b;
    ASSERT_TRUE(b.Create(owner.get(), Rect(37, 15, 77, 45), 3));
    b.SetBackground(&bg);
    SImage si;
    si.Create(40, 30, 0);
    // Copies the 40 by 30 region at the control's placement, so the corners come from (37, 15) and
    // (76, 44).
    EXPECT_EQ(b.DrawBackground(si), 1);
    EXPECT_EQ(*si.Pixel(0, 0), *bg.Pixel(37, 15));
    EXPECT_EQ(*si.Pixel(39, 29), *bg.Pixel(76, 44));

    // Without a background it reports and leaves the image alone.
    b.SetBackground(nullptr);
    si.Fill(0x12345678);
    EXPECT_EQ(b.DrawBackground(si), 0);
    // Exactly one report for the missing background.
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(*si.Pixel(0, 0), 0x12345678u);
}

} // namespace
