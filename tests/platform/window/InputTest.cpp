// Mouse and keyboard routing: capture, leave tracking, double clicks, activation, focus.
#include "WindowTestSupport.h"

#include "platform/window/VirtualKey.h"

namespace {

// The client points of the mouse messages of one kind, in order.
std::vector<Point> PointsOf(const std::vector<Heard>& log, const std::string& who, unsigned msg)
{
    std::vector<Point> out;
    for (const Heard& h : log)
        if (h.who == who && h.msg == msg) out.push_back(ParamPoint(h.l));
    return out;
}

}  // namespace

TEST_F(WindowTest, CaptureKeepsMovesAndLeaveArrivesWhileCaptured)
{
    auto top = Top("top", {100, 100, 400, 300});
    auto btn = Child("btn", top.get(), {10, 10, 60, 40}, 1);
    bool hover = false;  // as a button does: one leave request each time hover starts
    btn->on = [&](unsigned m, WParam, LParam, LResult&) {
        if (m == MSG_MOUSEMOVE && !hover) {
            hover = true;
            btn->TrackLeave();
        }
        if (m == MSG_MOUSELEAVE) hover = false;
        if (m == MSG_LBUTTONDOWN) btn->SetCapture();
        if (m == MSG_LBUTTONUP) Wnd::ReleaseCapture();
        return false;
    };
    hb->MoveMouse({120, 120});
    Pump();
    hb->Press(MOUSE_LEFT, {120, 120});
    Pump();
    ASSERT_EQ(Wnd::GetCapture(), btn.get());
    log.clear();
    // Out of the button, then out of the whole window to the left and above it.
    hb->MoveMouse({200, 200});
    hb->MoveMouse({50, 60});
    Pump();
    // The leave comes first; the next move outside asks again and hears at once that the
    // cursor is elsewhere.
    std::vector<std::string> want = {Tag("btn", MSG_MOUSELEAVE), Tag("btn", MSG_MOUSEMOVE), Tag("btn", MSG_MOUSEMOVE),
                                     Tag("btn", MSG_MOUSELEAVE)};
    EXPECT_EQ(Seen({MSG_MOUSELEAVE, MSG_MOUSEMOVE}), want);
    EXPECT_EQ(PointsOf(log, "btn", MSG_MOUSEMOVE), (std::vector<Point>{{90, 90}, {-60, -50}}));
    EXPECT_EQ(Seen({MSG_MOUSEMOVE}).size(), 2u);  // the top window heard nothing while captured
    hb->Release(MOUSE_LEFT, {50, 60});
    Pump();
    EXPECT_EQ(Wnd::GetCapture(), nullptr);
    EXPECT_EQ(Seen({MSG_CAPTURECHANGED}), std::vector<std::string>{Tag("btn", MSG_CAPTURECHANGED)});
    log.clear();
    hb->MoveMouse({200, 200});
    Pump();
    EXPECT_EQ(Seen({MSG_MOUSEMOVE}), std::vector<std::string>{Tag("top", MSG_MOUSEMOVE)});
}

TEST_F(WindowTest, LeaveOnceWhenMovingIntoAChildAndAtOnceWhenAlreadyOutside)
{
    auto top = Top("top", {0, 0, 300, 200});
    auto kid = Child("kid", top.get(), {100, 100, 150, 150}, 1);
    hb->MoveMouse({10, 10});
    Pump();
    top->TrackLeave();
    top->TrackLeave();  // asking twice still gives one notice
    hb->MoveMouse({20, 10});
    hb->MoveMouse({120, 120});
    hb->MoveMouse({130, 120});
    Pump();
    EXPECT_EQ(Seen({MSG_MOUSELEAVE}), std::vector<std::string>{Tag("top", MSG_MOUSELEAVE)});
    log.clear();
    top->TrackLeave();  // the cursor is over the child, not over top
    Pump();
    EXPECT_EQ(Seen({MSG_MOUSELEAVE}), std::vector<std::string>{Tag("top", MSG_MOUSELEAVE)});
}

struct DblCase {
    unsigned style;
    uint64_t gapMs;
    Point second;
    std::vector<unsigned> want;
};

TEST_F(WindowTest, DoubleClicksOnlyForClassesThatAskForThem)
{
    const unsigned D = MSG_LBUTTONDOWN, U = MSG_LBUTTONUP, DD = MSG_LBUTTONDBLCLK;
    const DblCase cases[] = {
        {0, 100, {20, 20}, {D, U, D, U}},
        {CLASS_DBLCLKS, 100, {20, 20}, {D, U, DD, U}},
        {CLASS_DBLCLKS, 100, {22, 23}, {D, U, DD, U}},           // within the slop
        {CLASS_DBLCLKS, 100, {30, 20}, {D, U, D, U}},            // too far
        {CLASS_DBLCLKS, WindowSystem::kDoubleClickMs + 1, {20, 20}, {D, U, D, U}},  // too late
    };
    for (const DblCase& c : cases) {
        WndClass cls;
        cls.style = c.style;
        auto top = Top("top", {0, 0, 100, 100}, cls);
        log.clear();
        hb->Click({20, 20});
        hb->Advance(c.gapMs);
        hb->Click(c.second);
        Pump();
        std::vector<unsigned> got;
        for (const Heard& h : log)
            if (h.msg == D || h.msg == U || h.msg == DD) got.push_back(h.msg);
        EXPECT_EQ(got, c.want) << "style " << c.style << " gap " << c.gapMs << " at " << c.second.x;
        top->Destroy();
        hb->Advance(1000);  // no double click across cases
    }
}

TEST_F(WindowTest, ThirdQuickClickIsAPressAgain)
{
    WndClass cls;
    cls.style = CLASS_DBLCLKS;
    auto top = Top("top", {0, 0, 100, 100}, cls);
    log.clear();
    for (int i = 0; i < 3; i++) hb->Click({5, 5});
    Pump();
    EXPECT_EQ(Seen({MSG_LBUTTONDOWN, MSG_LBUTTONDBLCLK}),
              (std::vector<std::string>{Tag("top", MSG_LBUTTONDOWN), Tag("top", MSG_LBUTTONDBLCLK),
                                        Tag("top", MSG_LBUTTONDOWN)}));
}

TEST_F(WindowTest, ClicksActivateUnlessTheWindowSaysNo)
{
    auto a = Top("a", {0, 0, 100, 100});
    auto b = Top("b", {200, 0, 300, 100});
    auto canvas = Child("canvas", b.get(), {0, 0, 50, 50}, 1009);
    auto plain = Child("plain", b.get(), {50, 0, 100, 50}, 1010);
    canvas->on = [](unsigned m, WParam, LParam, LResult& r) {
        r = MOUSEACT_NOACTIVATE;
        return m == MSG_MOUSEACTIVATE;
    };
    b->on = [&](unsigned m, WParam w, LParam l, LResult&) {
        if (m == MSG_ACTIVATE) log.push_back({"b-act", m, w, l});
        return false;
    };
    Wnd* before = Wnd::GetActive();
    ASSERT_EQ(before, b.get());  // shown last
    a->SetFocus();
    ASSERT_EQ(Wnd::GetActive(), a.get());
    log.clear();
    hb->Click({210, 10});
    Pump();
    EXPECT_EQ(Wnd::GetActive(), a.get());
    EXPECT_EQ(Seen({MSG_LBUTTONDOWN}), std::vector<std::string>{Tag("canvas", MSG_LBUTTONDOWN)});
    hb->Click({260, 10});
    Pump();
    EXPECT_EQ(Wnd::GetActive(), b.get());
    ASSERT_FALSE(log.empty());
    auto it = std::find_if(log.begin(), log.end(), [](const Heard& h) { return h.who == "b-act"; });
    ASSERT_NE(it, log.end());
    EXPECT_EQ(it->w, static_cast<WParam>(ACTIVATE_CLICK));
    EXPECT_EQ(static_cast<WndHandle>(it->l), a->Handle());  // the other window
}

TEST_F(WindowTest, PressOutsideTheApplicationDeactivatesAPopupThatKeepsThePointer)
{
    auto top = Top("top", {0, 0, 300, 300});
    RecWnd menu("menu", &log);
    bool closed = false;
    menu.on = [&](unsigned m, WParam w, LParam, LResult&) {
        if (m == MSG_ACTIVATE && w == ACTIVATE_INACTIVE) {
            closed = true;
            menu.Destroy();
        }
        return false;
    };
    ASSERT_TRUE(CreateMenu(menu, *top));
    EXPECT_EQ(Wnd::GetActive(), &menu);
    EXPECT_TRUE(hb->Native(menu.Handle())->grabbed);
    hb->Click({900, 900});
    Pump();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(menu.IsWindow());
    EXPECT_EQ(Wnd::GetActive(), nullptr);
    // Losing the focus to another application deactivates too.
    top->SetFocus();
    ASSERT_EQ(Wnd::GetActive(), top.get());
    hb->FocusOtherApp();
    EXPECT_EQ(Wnd::GetActive(), nullptr);
    EXPECT_EQ(Wnd::GetFocus(), nullptr);
}

// A press inside the application but outside a popup that keeps the pointer tells the popup
// what it hit, and the press still reaches that window; a press inside the popup (or one of
// its children) tells it nothing.
TEST_F(WindowTest, APressOutsideAPopupThatKeepsThePointerCancelsItAndGoesOn)
{
    auto top = Top("top", {0, 0, 300, 300});
    auto area = Child("area", top.get(), {0, 200, 300, 300}, 1);
    RecWnd menu("menu", &log);
    ASSERT_TRUE(CreateMenu(menu, *top));
    auto row = Child("row", &menu, {0, 0, 100, 20}, 2);
    Pump();
    log.clear();
    hb->Click({60, 55});
    Pump();
    EXPECT_EQ(Seen({MSG_CANCELMODE, MSG_LBUTTONDOWN}), (std::vector<std::string>{Tag("row", MSG_LBUTTONDOWN)}));
    log.clear();
    hb->Click({20, 250});
    Pump();
    EXPECT_EQ(Seen({MSG_CANCELMODE, MSG_LBUTTONDOWN}),
              (std::vector<std::string>{Tag("menu", MSG_CANCELMODE), Tag("area", MSG_LBUTTONDOWN)}));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().w, area->Handle());
}

// The press that closes such a popup only closes it, as desktop toolkits have it: neither it
// nor its release reaches the window under the pointer, and it starts no double click there.
TEST_F(WindowTest, APressThatClosesAPopupIsSwallowedWithItsRelease)
{
    auto top = Top("top", {0, 0, 300, 300});
    auto area = Child("area", top.get(), {0, 200, 300, 300}, 1);
    RecWnd menu("menu", &log);
    menu.on = [&](unsigned msg, WParam, LParam, LResult&) {
        if (msg == MSG_CANCELMODE) menu.Show(SHOW_HIDE);
        return false;
    };
    ASSERT_TRUE(CreateMenu(menu, *top));
    Pump();
    log.clear();
    hb->Click({20, 250});
    Pump();
    EXPECT_EQ(Seen({MSG_CANCELMODE, MSG_LBUTTONDOWN, MSG_LBUTTONUP, MSG_LBUTTONDBLCLK}),
              (std::vector<std::string>{Tag("menu", MSG_CANCELMODE)}));
    EXPECT_FALSE(menu.IsVisible());
    // With the popup gone, the next click is the area's, a press of its own.
    log.clear();
    hb->Click({20, 250});
    Pump();
    EXPECT_EQ(Seen({MSG_CANCELMODE, MSG_LBUTTONDOWN, MSG_LBUTTONUP, MSG_LBUTTONDBLCLK}),
              (std::vector<std::string>{Tag("area", MSG_LBUTTONDOWN), Tag("area", MSG_LBUTTONUP)}));
}

// A press and a wheel turn go to the window the display shows under the pointer when the
// backend says which that is (a window manager may stack otherwise than the program asked),
// and by the program's own stacking when it does not or the window is not under the point.
TEST_F(WindowTest, ThePressGoesToTheWindowTheDisplayShowsThere)
{
    auto lower = Top("lower", {0, 0, 300, 300});
    auto upper = Top("upper", {100, 100, 400, 400});
    auto area = Child("area", lower.get(), {0, 100, 300, 300}, 1);
    Pump();
    const struct {
        const char* what;
        WndHandle shown;
        const char* gets;
    } cases[] = {
        {"the display shows the lower window there", lower->Handle(), "area"},
        {"the backend does not say", 0, "upper"},
        {"the window said lies elsewhere", area->Handle(), "upper"},
    };
    for (const auto& c : cases) {
        ws->InputActivate(upper->Handle());  // the program stacks it above the lower one
        Pump();
        log.clear();
        ws->InputMouseButton({150, 150}, MOUSE_LEFT, true, 0, c.shown);
        ws->InputMouseButton({150, 150}, MOUSE_LEFT, false, 0);
        ws->InputWheel({150, 150}, WHEEL_STEP, 0, c.shown);
        Pump();
        // The wheel goes on from the child to its parent as its default.
        std::vector<std::string> seen = Seen({MSG_LBUTTONDOWN, MSG_MOUSEWHEEL});
        seen.resize(std::min<size_t>(seen.size(), 2));
        EXPECT_EQ(seen, (std::vector<std::string>{Tag(c.gets, MSG_LBUTTONDOWN), Tag(c.gets, MSG_MOUSEWHEEL)}))
            << c.what;
        hb->Advance(WindowSystem::kDoubleClickMs + 1);
    }
}

// Moves and presses carry the point where they were made, and what a handler posts carries
// its cause's: a step handled after the pointer moved on still sees its own point.
TEST_F(WindowTest, MessagesCarryThePointerWhereTheyWereMade)
{
    auto top = Top("top", {0, 0, 300, 300});
    constexpr unsigned kStep = MSG_USER + 1;
    std::vector<Point> seen;
    top->on = [&](unsigned m, WParam, LParam, LResult&) {
        if (m == MSG_MOUSEMOVE || m == MSG_LBUTTONDOWN) {
            seen.push_back(ws->MessagePos());
            top->PostMsg(kStep);
        }
        if (m == kStep) seen.push_back(ws->MessagePos());
        return false;
    };
    hb->Press(MOUSE_LEFT, {10, 10});
    hb->MoveMouse({40, 20});
    hb->MoveMouse({70, 30});
    Pump();
    ASSERT_EQ(ws->CursorPos(), Point(70, 30));
    // The press comes with a move to its point; the posted steps follow all four.
    const std::vector<Point> want = {{10, 10}, {10, 10}, {40, 20}, {70, 30}, {10, 10}, {10, 10}, {40, 20}, {70, 30}};
    EXPECT_EQ(seen, want);
}

// Without a window manager (as here) a maximised window covers the whole screen and hears
// its size.
TEST_F(WindowTest, MaximisedWithoutAWindowManagerCoversTheScreen)
{
    auto top = std::make_unique<RecWnd>("top", &log);
    ASSERT_TRUE(top->CreateTopLevel("top", {0, 0, 750, 500}, {}, false));
    log.clear();
    top->Show(SHOW_MAXIMIZED);
    Pump();
    const ScreenInfo s = ws->Screen();
    EXPECT_EQ(top->GetWindowRect(), Rect(0, 0, s.widthPx, s.heightPx));
    EXPECT_EQ(hb->Native(top->Handle())->info.rect, Rect(0, 0, s.widthPx, s.heightPx));
    EXPECT_TRUE(hb->Native(top->Handle())->shown);
    EXPECT_EQ(Wnd::GetActive(), top.get());
}

TEST_F(WindowTest, DestroyingTheActivePopupActivatesItsOwner)
{
    auto top = Top("top", {0, 0, 300, 300});
    RecWnd pop("pop", &log);
    ASSERT_TRUE(pop.CreatePopup(top.get(), {10, 10, 20, 20}));
    ASSERT_EQ(Wnd::GetActive(), &pop);
    pop.Destroy();
    EXPECT_EQ(Wnd::GetActive(), top.get());
}

TEST_F(WindowTest, DisablingReleasesCaptureAndStopsInput)
{
    auto top = Top("top", {0, 0, 300, 300});
    auto kid = Child("kid", top.get(), {0, 0, 50, 50}, 1);
    kid->SetCapture();
    top->Enable(false);  // the capture is inside the disabled window
    EXPECT_EQ(Wnd::GetCapture(), nullptr);
    log.clear();
    hb->Click({10, 10});
    hb->MoveMouse({11, 11});
    Pump();
    EXPECT_TRUE(Seen({MSG_LBUTTONDOWN, MSG_LBUTTONUP, MSG_MOUSEMOVE}).empty());
    top->Enable(true);
    hb->Click({10, 10});
    Pump();
    EXPECT_EQ(Seen({MSG_LBUTTONDOWN}), std::vector<std::string>{Tag("kid", MSG_LBUTTONDOWN)});
}

TEST_F(WindowTest, MouseFlagsWheelAndRightButton)
{
    auto top = Top("top", {100, 100, 300, 300});
    hb->SetModifiers(MF_CONTROL | MF_SHIFT);
    hb->Press(MOUSE_RIGHT, {110, 120});
    hb->Wheel({110, 120}, -WHEEL_STEP);
    hb->Release(MOUSE_RIGHT, {110, 120});
    Pump();
    auto find = [&](unsigned m) { return *std::find_if(log.begin(), log.end(), [m](const Heard& h) { return h.msg == m; }); };
    EXPECT_EQ(find(MSG_RBUTTONDOWN).w, MF_CONTROL | MF_SHIFT | MF_RBUTTON);
    EXPECT_EQ(ParamPoint(find(MSG_RBUTTONDOWN).l), Point(10, 20));
    EXPECT_EQ(WheelDelta(find(MSG_MOUSEWHEEL).w), -WHEEL_STEP);
    EXPECT_EQ(find(MSG_MOUSEWHEEL).w & 0xffff, MF_CONTROL | MF_SHIFT | MF_RBUTTON);
    EXPECT_EQ(ParamPoint(find(MSG_MOUSEWHEEL).l), Point(110, 120));  // screen point
    EXPECT_EQ(find(MSG_RBUTTONUP).w, MF_CONTROL | MF_SHIFT);
    EXPECT_TRUE(ws->IsKeyDown(VKEY_CONTROL));
    hb->SetModifiers(0);
    EXPECT_FALSE(ws->IsKeyDown(VKEY_CONTROL));
}

TEST_F(WindowTest, KeysGoToTheFocusWithTheirCharacters)
{
    auto top = Top("top", {0, 0, 300, 300});
    auto a = Child("a", top.get(), {0, 0, 50, 50}, 1);
    auto b = Child("b", top.get(), {50, 0, 100, 50}, 2);
    b->SetFocus();
    a->logAll = b->logAll = true;
    log.clear();
    hb->KeyDown(VKEY_LEFT);
    hb->KeyDown('E', 0xe9);  // é
    hb->KeyUp('E');
    a->SetFocus();
    Pump();
    std::vector<std::string> want = {Tag("b", MSG_KILLFOCUS), Tag("a", MSG_SETFOCUS), Tag("b", MSG_KEYDOWN),
                                     Tag("b", MSG_KEYDOWN), Tag("b", MSG_CHAR), Tag("b", MSG_KEYUP)};
    // Focus changes are sent at once; the keys were queued before them and still reach b.
    std::vector<std::string> got;
    for (const Heard& h : log)
        if (h.msg == MSG_KILLFOCUS || h.msg == MSG_SETFOCUS || h.msg == MSG_KEYDOWN || h.msg == MSG_CHAR || h.msg == MSG_KEYUP)
            got.push_back(Tag(h.who, h.msg));
    EXPECT_EQ(got, want);
    auto ch = std::find_if(log.begin(), log.end(), [](const Heard& h) { return h.msg == MSG_CHAR; });
    EXPECT_EQ(ch->w, 0xe9u);
    EXPECT_TRUE(ws->IsKeyDown(VKEY_LEFT));
    EXPECT_FALSE(ws->IsKeyDown('E'));
}

TEST_F(WindowTest, CursorComesFromTheWindowUnderIt)
{
    WndClass hand;
    hand.cursor = CURSOR_HAND;
    auto top = Top("top", {0, 0, 300, 300});
    auto grip = Child("grip", top.get(), {0, 0, 20, 20}, 1, hand);
    CursorBitmap bits;
    bits.width = bits.height = 2;
    bits.black = {1, 0, 0, 1};
    bits.mask = {1, 1, 1, 1};
    bits.hotSpot = {1, 1};
    WndClass custom;
    custom.cursor = Cursor::CreateMono(bits);
    ASSERT_FALSE(custom.cursor.IsStandard());
    ASSERT_NE(custom.cursor.Bitmap(), nullptr);
    EXPECT_EQ(custom.cursor.Bitmap()->hotSpot, Point(1, 1));
    auto pipette = Child("pipette", top.get(), {40, 0, 60, 20}, 2, custom);
    hb->MoveMouse({5, 5});
    Pump();
    EXPECT_EQ(ws->CurrentCursor(), Cursor(CURSOR_HAND));
    EXPECT_EQ(hb->Native(top->Handle())->cursor, Cursor(CURSOR_HAND));
    hb->MoveMouse({50, 5});
    Pump();
    EXPECT_EQ(ws->CurrentCursor(), custom.cursor);
    hb->MoveMouse({100, 100});
    Pump();
    EXPECT_EQ(ws->CurrentCursor(), Cursor(CURSOR_ARROW));
    bits.hotSpot = {5, 5};  // outside the picture
    EXPECT_TRUE(Cursor::CreateMono(bits).IsStandard());
}

TEST_F(WindowTest, HitTestFollowsTheStackingOrderAndOwnedWindowsStayAbove)
{
    auto a = Top("a", {0, 0, 200, 200});
    auto pop = std::make_unique<RecWnd>("pop", &log);
    ASSERT_TRUE(pop->CreatePopup(a.get(), {150, 50, 250, 150}));
    auto b = Top("b", {100, 0, 300, 200});  // shown last: on top of both
    auto hit = [&](Point p) { return static_cast<RecWnd*>(Wnd::FromHandle(ws->HitTest(p)))->name(); };
    EXPECT_EQ(hit({160, 60}), "b");
    a->SetFocus();  // a comes forward with the popup it owns above it
    EXPECT_EQ(hit({160, 60}), "pop");
    EXPECT_EQ(hit({120, 10}), "a");
    EXPECT_EQ(hit({260, 60}), "b");
    b->SetFocus();
    pop->SetFocus();  // activating the popup brings its owner along
    EXPECT_EQ(hit({120, 10}), "a");
    EXPECT_EQ(hit({160, 60}), "pop");
    a->Show(SHOW_HIDE);  // a popup of a hidden owner is out of reach
    EXPECT_EQ(hit({160, 60}), "b");
}
