// Painting, composition, geometry and the position-changing hook.
#include "WindowTestSupport.h"

#include "platform/window/Screen.h"

// Probes below are in top's client coordinates, so top's screen position of (100, 50) does not
// enter into them.
TEST_F(WindowTest, ParentsPaintBeforeChildrenAndChildrenLandWhereTheyShould)
{
    auto top = Top("top", {100, 50, 300, 200});
    top->color = 0xff202020;
    auto panel = Child("panel", top.get(), {10, 10, 110, 110}, 1);
    panel->color = 0xff0000ff;
    auto button = Child("button", panel.get(), {20, 30, 40, 40}, 2);
    button->color = 0xffff0000;
    auto late = Child("late", top.get(), {150, 0, 200, 20}, 3);
    late->color = 0xff00ff00;
    Pump();
    std::vector<std::string> want = {Tag("top", MSG_PAINT), Tag("panel", MSG_PAINT), Tag("button", MSG_PAINT),
                                     Tag("late", MSG_PAINT)};
    log.clear();
    // RecWnd keeps MSG_PAINT out of the log by default; logAll lets the paint order show.
    top->logAll = panel->logAll = button->logAll = late->logAll = true;
    // Invalidation order is scrambled on purpose; the pump still paints each parent before its
    // children and siblings in creation order.
    button->Invalidate();
    top->Invalidate();
    late->Invalidate();
    panel->Invalidate();
    Pump();
    EXPECT_EQ(Seen({MSG_PAINT}), want);
    WndHandle h = top->Handle();
    struct Probe {
        Point p;
        uint32_t color;
    };
    // Right and bottom edges are exclusive: panel spans 10..109, so (110, 110) is top's colour;
    // button at (20, 30) inside panel lands at 30..49, 40..49 in top.
    const Probe probes[] = {
        {{0, 0}, 0xff202020},   {{10, 10}, 0xff0000ff},  {{109, 109}, 0xff0000ff}, {{110, 110}, 0xff202020},
        {{30, 40}, 0xffff0000}, {{49, 49}, 0xffff0000},  {{50, 50}, 0xff0000ff},   {{29, 40}, 0xff0000ff},
        {{150, 0}, 0xff00ff00}, {{199, 19}, 0xff00ff00}, {{199, 20}, 0xff202020},
    };
    for (const Probe& p : probes) EXPECT_EQ(hb->PixelAt(h, p.p), p.color) << p.p.x << "," << p.p.y;
}

TEST_F(WindowTest, ChildrenAreClippedToTheirParentAndHiddenOnesLeaveNoTrace)
{
    auto top = Top("top", {0, 0, 100, 100});
    top->color = 0xff111111;
    auto box = Child("box", top.get(), {50, 50, 80, 80}, 1);
    box->color = 0xff222222;
    // Offset (20, 20) in box puts spill at 70 in top, reaching 110, but box ends at 79, which
    // clips it.
    auto spill = Child("spill", box.get(), {20, 20, 60, 60}, 2);  // reaches past box
    spill->color = 0xff333333;
    Pump();
    WndHandle h = top->Handle();
    EXPECT_EQ(hb->PixelAt(h, {75, 75}), 0xff333333u);
    EXPECT_EQ(hb->PixelAt(h, {85, 85}), 0xff111111u);  // outside box: clipped away
    // Hiding box hides spill with it; its pixels are repainted with top's colour.
    box->Show(SHOW_HIDE);
    Pump();
    EXPECT_EQ(hb->PixelAt(h, {75, 75}), 0xff111111u);
    box->Show(SHOW_NOACTIVATE);
    // Box now covers 0..29, putting spill at 20..29; its old place at (75, 75) is repainted with
    // top's colour.
    box->Move({0, 0, 30, 30});
    Pump();
    EXPECT_EQ(hb->PixelAt(h, {25, 25}), 0xff333333u);
    EXPECT_EQ(hb->PixelAt(h, {75, 75}), 0xff111111u);
}

TEST_F(WindowTest, RedrawPaintsSynchronouslyAndEraseUsesTheClassBackground)
{
    WndClass cls;
    cls.hasBackground = true;
    cls.background = 0xff445566;
    // Without a color, RecWnd falls through to DefWndProc, which erases with the class background.
    auto top = Top("top", {0, 0, 40, 40}, cls);  // no paint handler: default erases
    Pump();
    EXPECT_EQ(hb->PixelAt(top->Handle(), {5, 5}), 0xff445566u);
    top->color = 0xff010203;
    // Redraw paints before returning, so the pixel changes with no pump.
    top->Redraw();
    EXPECT_EQ(hb->PixelAt(top->Handle(), {5, 5}), 0xff010203u);  // no pump needed
}

TEST_F(WindowTest, ChildCopiesTheCachedBackgroundOfItsOwner)
{
    // The owner keeps a background image; its child copies the part under itself.
    auto top = Top("top", {0, 0, 64, 64});
    PixelBuffer background(64, 64);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) background.Row(y)[x] = 0xff000000u | static_cast<uint32_t>(x << 8 | y);
    top->on = [&](unsigned m, WParam, LParam, LResult&) {
        if (m != MSG_PAINT) return false;
        PaintDc dc(top.get());
        dc.Blit(background, 0, 0);
        return true;
    };
    RecWnd kid("kid", &log);
    kid.on = [&](unsigned m, WParam, LParam, LResult&) {
        if (m != MSG_PAINT) return false;
        PaintDc dc(&kid);
        // Kid's origin in top's client coordinates is (20, 10); blitting at (-20, -10) lines the
        // copy up with top's image.
        Point at = top->ScreenToClient(kid.ClientToScreen({0, 0}));
        dc.Blit(background, -at.x, -at.y);
        // The white 2x2 corner proves the kid painted over the region at (20, 10) rather than top
        // alone.
        dc.FillRect({0, 0, 2, 2}, 0xffffffff);
        return true;
    };
    ASSERT_TRUE(kid.CreateChild(top.get(), {20, 10, 40, 30}, 1));
    Pump();
    WndHandle h = top->Handle();
    EXPECT_EQ(hb->PixelAt(h, {30, 25}), background.At(30, 25));  // seamless
    EXPECT_EQ(hb->PixelAt(h, {20, 10}), 0xffffffffu);
}

TEST_F(WindowTest, PositionChangingHookEnforcesAMinimumSize)
{
    auto top = Top("top", {0, 0, 800, 600});
    top->on = [](unsigned m, WParam, LParam l, LResult&) {
        if (m == MSG_POSCHANGING) {
            auto* pc = reinterpret_cast<PosChange*>(l);
            // The hook raises the width and height to at least 750 by 500 before the position is
            // applied.
            pc->cx = std::max(pc->cx, 750);
            pc->cy = std::max(pc->cy, 500);
        }
        return false;
    };
    WndHandle h = top->Handle();
    top->Move({10, 20, 110, 120});  // programmatic
    // The requested 100 by 100 at (10, 20) becomes 750 by 500, so right is 760 and bottom 520.
    EXPECT_EQ(top->GetWindowRect(), Rect(10, 20, 760, 520));
    EXPECT_EQ(hb->Native(h)->info.rect, Rect(10, 20, 760, 520));
    ws->InputNativeMoved(h, {0, 0, 600, 900});  // the user drags the frame
    // A 600 by 900 drag keeps its height but has its width raised to 750.
    EXPECT_EQ(top->GetWindowRect(), Rect(0, 0, 750, 900));
    EXPECT_EQ(hb->Native(h)->info.rect, Rect(0, 0, 750, 900));  // pushed back to the desktop
    // The hook's minimum is offered to the desktop as a size hint when the window is created.
    RecWnd again("again", &log);
    // Same hook; its minimum is read at creation and handed to the desktop.
    again.on = top->on;
    ASSERT_TRUE(again.CreateTopLevel("again", {0, 0, 800, 600}));
    EXPECT_EQ(hb->Native(again.Handle())->minSize, Size(750, 500));
}

TEST_F(WindowTest, SizeAndMoveMessagesCarryTheNewGeometry)
{
    auto top = Top("top", {0, 0, 300, 300});
    auto kid = Child("kid", top.get(), {0, 0, 10, 10}, 1);
    kid->logAll = true;
    log.clear();
    kid->Move({5, -6, 45, 24});
    auto find = [&](unsigned m) { return std::find_if(log.begin(), log.end(), [m](const Heard& h) { return h.msg == m; }); };
    ASSERT_NE(find(MSG_MOVE), log.end());
    ASSERT_NE(find(MSG_SIZE), log.end());
    EXPECT_EQ(ParamPoint(find(MSG_MOVE)->l), Point(5, -6));
    // The rect (5, -6, 45, 24) gives a size of 40 by 30.
    EXPECT_EQ(ParamPoint(find(MSG_SIZE)->l), Point(40, 30));
    EXPECT_EQ(kid->GetClientRect(), Rect(0, 0, 40, 30));
    // Top's client starts at the screen origin, so kid's client (1, 1) plus its origin (5, -6)
    // gives (6, -5).
    EXPECT_EQ(kid->ClientToScreen({1, 1}), Point(6, -5));
    EXPECT_EQ(kid->ScreenToClient({0, 0}), Point(-5, 6));
    log.clear();
    kid->Move({5, -6, 45, 24});
    // Moving to the same rect sends no MSG_SIZE.
    EXPECT_EQ(find(MSG_SIZE), log.end());  // nothing changed, nothing said
}

struct DpiCase {
    const char* resources;
    int px, mm, want;
};

TEST(ScreenDpi, ResourcesThenPhysicalSizeThen96)
{
    // 508 mm is 20 inches, so 1920 px gives 96; 339 mm is about 13.35 inches, so 2560 px gives
    // about 192; a zero size falls back to 96; 144.4 comes back as 144.
    const DpiCase cases[] = {
        {"Xft.dpi:\t120\n", 1920, 508, 120},
        {"Xft.antialias:\t1\nXft.dpi:\t144.4\n", 1920, 508, 144},
        {"Xft.dpi:\tlots\n", 1920, 508, 96},    // 1920 px on 508 mm is 96 dpi
        {"", 2560, 339, 192},
        {"", 1280, 0, 96},
        {"Xft.dpi:\t3\n", 1024, 100000, 96},   // nonsense both ways
    };
    for (const DpiCase& c : cases) EXPECT_EQ(LogicalDpi(c.resources, c.px, c.mm), c.want) << c.resources << c.px;
}
