// Posting, sending, destruction and the message loops.
#include "WindowTestSupport.h"

TEST_F(WindowTest, PostedMessagesArriveInOrderAndSentOnesAtOnce)
{
    auto a = Top("a", {0, 0, 100, 100});
    auto b = Child("b", a.get(), {0, 0, 10, 10}, 7);
    log.clear();
    a->PostMsg(MSG_USER + 1, 1, -1);
    b->PostMsg(MSG_USER + 2, 2, 0);
    a->PostMsg(MSG_USER + 3, 3, 0);
    // SendMsg dispatches at once, bypassing the queue, so b's handler runs before any of the three
    // posted messages; RecWnd falls through to DefWndProc, which the test expects to return 0 for
    // a user message.
    EXPECT_EQ(b->SendMsg(MSG_USER + 4, 4, 0), 0);
    ASSERT_EQ(log.size(), 1u);  // the sent message was handled before Send returned
    EXPECT_EQ(log[0].msg, MSG_USER + 4u);
    // Pump drains the one queue in posting order, whichever window each message targets, so a, b,
    // a arrive as posted.
    Pump();
    std::vector<std::string> want = {Tag("b", MSG_USER + 4), Tag("a", MSG_USER + 1), Tag("b", MSG_USER + 2),
                                     Tag("a", MSG_USER + 3)};
    // Seen keeps log order, so the sent message, logged first, leads and the posts follow in the
    // order they were made.
    EXPECT_EQ(Seen({MSG_USER + 1, MSG_USER + 2, MSG_USER + 3, MSG_USER + 4}), want);
    EXPECT_EQ(log[1].l, -1);  // parameters keep their full width and sign
}

TEST_F(WindowTest, PostsToADestroyedWindowAreDropped)
{
    auto a = Top("a", {0, 0, 100, 100});
    // Built by hand rather than with Child so the object can be freed before the pump.
    auto b = std::make_unique<RecWnd>("b", &log);
    ASSERT_TRUE(b->CreateChild(a.get(), {0, 0, 5, 5}, 1));
    // Kept so the test can post to b after its window and object are both gone.
    WndHandle hb_ = b->Handle();
    b->PostMsg(MSG_USER, 0, 0);
    a->PostMsg(MSG_USER, 0, 0);
    b->Destroy();
    b.reset();  // the object is gone too: a dangling dispatch would touch freed memory
    // Post to a handle that no longer exists reports failure instead of queueing.
    EXPECT_FALSE(ws->Post(hb_, MSG_USER + 1));
    log.clear();
    Pump();
    // b's MSG_USER was queued before Destroy, yet only a's post is dispatched, so destruction
    // removed b's pending messages.
    EXPECT_EQ(Seen({MSG_USER, MSG_USER + 1}), std::vector<std::string>{Tag("a", MSG_USER)});
}

// A window that destroys itself in its own handler and deletes its object afterwards.
class SelfDeleting : public RecWnd {
public:
    using RecWnd::RecWnd;
    bool* deleted = nullptr;
    // Writes through deleted, which must point at a live flag before the object is freed; the test
    // sets it right after construction.
    ~SelfDeleting() override { *deleted = true; }
    LResult WndProc(unsigned msg, WParam w, LParam l) override
    {
        if (msg == MSG_USER) {
            Destroy();
            return 5;  // still running on a live object: deletion waits for OnDestroyed
        }
        return RecWnd::WndProc(msg, w, l);
    }
    // Deletes the object here; the test finds it deleted once Send returns, and WndProc's 5 still
    // comes back through Send.
    void OnDestroyed() override { delete this; }
};

TEST_F(WindowTest, DestroyInsideItsOwnHandlerTakesChildrenAndOwnedWindows)
{
    auto top = Top("top", {0, 0, 100, 100});
    bool deleted = false;
    // A raw new, since the object ends its own life with delete this; a unique_ptr would free it a
    // second time.
    auto* self = new SelfDeleting("self", &log);
    self->deleted = &deleted;
    ASSERT_TRUE(self->CreatePopup(top.get(), {10, 10, 50, 50}));
    auto kid = Child("kid", self, {0, 0, 5, 5}, 1);
    auto grand = Child("grand", kid.get(), {0, 0, 2, 2}, 2);
    WndHandle h = self->Handle();
    log.clear();
    // Send returns the handler's 5 although the object is deleted before Send returns.
    EXPECT_EQ(ws->Send(h, MSG_USER), 5);
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(ws->Exists(h));
    EXPECT_FALSE(kid->IsWindow());
    EXPECT_FALSE(grand->IsWindow());
    // The window being destroyed hears MSG_DESTROY before its child, and the child before its own
    // child.
    std::vector<std::string> want = {Tag("self", MSG_DESTROY), Tag("kid", MSG_DESTROY), Tag("grand", MSG_DESTROY)};
    EXPECT_EQ(Seen({MSG_DESTROY}), want);
    EXPECT_TRUE(top->IsWindow());
    // Destroying the owner takes its popups with it.
    auto pop = std::make_unique<RecWnd>("pop", &log);
    ASSERT_TRUE(pop->CreatePopup(top.get(), {0, 0, 10, 10}));
    top->Destroy();
    EXPECT_FALSE(pop->IsWindow());
}

TEST_F(WindowTest, CloseCanBeVetoed)
{
    auto top = Top("top", {0, 0, 100, 100});
    bool veto = true;
    // Returning true for MSG_CLOSE keeps the default close handling from running, so the window
    // survives the pump below.
    top->on = [&](unsigned m, WParam, LParam, LResult&) { return m == MSG_CLOSE && veto; };
    hb->RequestClose(top->Handle());
    Pump();
    EXPECT_TRUE(top->IsWindow());
    veto = false;
    // Marking top as the main window is what lets its destruction end RunMessageLoop below with 0.
    ws->SetMainWindow(top->Handle());
    hb->RequestClose(top->Handle());
    EXPECT_EQ(ws->RunMessageLoop(), 0);  // destroying the main window ends the loop
    EXPECT_FALSE(top->IsWindow());
}

TEST_F(WindowTest, NestedModalLoopsEndWithTheirResults)
{
    auto top = Top("top", {0, 0, 100, 100});
    auto outer = std::make_unique<RecWnd>("outer", &log);
    auto inner = std::make_unique<RecWnd>("inner", &log);
    ASSERT_TRUE(outer->CreatePopup(top.get(), {0, 0, 10, 10}));
    ASSERT_TRUE(inner->CreatePopup(outer.get(), {0, 0, 10, 10}));
    std::vector<int> results;
    outer->on = [&](unsigned m, WParam, LParam, LResult&) {
        if (m != MSG_USER) return false;
        // Script defers the post until the modal loop below is running, so inner hears MSG_USER
        // from inside outer's loop.
        hb->Script([&] { inner->PostMsg(MSG_USER); });
        // The handler blocks here in a nested loop; its result is pushed only when that loop ends.
        results.push_back(outer->RunModalLoop());
        return true;
    };
    inner->on = [&](unsigned m, WParam, LParam, LResult&) {
        if (m != MSG_USER) return false;
        // Ending the outer loop first must not end this one; the inner result comes first.
        hb->Script([&] { outer->EndModalLoop(3); });
        hb->Script([&] { inner->EndModalLoop(7); });
        results.push_back(inner->RunModalLoop());
        return true;
    };
    outer->PostMsg(MSG_USER);
    Pump();
    // Outer's end request, made while inner's loop ran, takes effect only after inner returns, so
    // 7 is recorded before 3.
    EXPECT_EQ(results, (std::vector<int>{7, 3}));
}

TEST_F(WindowTest, ModalLoopOfADestroyedWindowEnds)
{
    auto top = Top("top", {0, 0, 100, 100});
    // The destroy runs while the modal loop is waiting; the loop of a destroyed window ends with
    // -1.
    hb->Script([&] { top->Destroy(); });
    EXPECT_EQ(top->RunModalLoop(), -1);
}

TEST_F(WindowTest, HundredMillisecondTimerFiresTenTimesInAVirtualSecond)
{
    auto top = Top("top", {0, 0, 100, 100});
    std::vector<uint64_t> when;
    top->on = [&](unsigned m, WParam w, LParam, LResult&) {
        if (m == MSG_TIMER && w == 2) when.push_back(ws->Now());
        return false;
    };
    uint64_t start = ws->Now();
    top->SetTimer(2, 100);
    // Advance moves the virtual clock and dispatches due timers: the 100 ms timer fires at 100,
    // 200, up to 1000, which is ten times, the last exactly at the end.
    hb->Advance(1000);
    ASSERT_EQ(when.size(), 10u);
    for (size_t i = 0; i < when.size(); i++) EXPECT_EQ(when[i] - start, 100 * (i + 1));
    top->KillTimer(2);
    // After KillTimer a further virtual second brings no more ticks.
    hb->Advance(1000);
    EXPECT_EQ(when.size(), 10u);
}

TEST_F(WindowTest, TimersOfSeveralWindowsInterleaveByDueTime)
{
    auto a = Top("a", {0, 0, 10, 10});
    auto b = Top("b", {20, 0, 30, 10});
    a->SetTimer(1, 30);
    b->SetTimer(1, 50);
    // a is due at 30, 60, 90 and b at 50, 100; the backend merges them by due time.
    hb->Advance(100);
    std::vector<std::string> want = {Tag("a", MSG_TIMER), Tag("b", MSG_TIMER), Tag("a", MSG_TIMER),
                                     Tag("a", MSG_TIMER), Tag("b", MSG_TIMER)};
    EXPECT_EQ(Seen({MSG_TIMER}), want);  // at 30, 50, 60, 90, 100
    b->Destroy();
    log.clear();
    hb->Advance(100);
    // Between 100 and 200 only a fires, at 120, 150 and 180, which makes three.
    EXPECT_EQ(Seen({MSG_TIMER}).size(), 3u);  // the destroyed window's timer died with it
}

TEST_F(WindowTest, PreTranslationRunsFromTargetUpToTopLevel)
{
    // The top-level window swallows Ctrl+Z (a shortcut); other keys reach the focus.
    class Shortcuts : public RecWnd {
    public:
        using RecWnd::RecWnd;
        std::vector<std::string>* order = nullptr;
        bool swallows = false;
        bool PreTranslateMsg(Msg& m) override
        {
            order->push_back(name());
            // Every ask is recorded, so order shows the walk from the focused window up to the top
            // level.
            return swallows && m.id == MSG_KEYDOWN && m.wParam == 'Z' && (m.lParam & MF_CONTROL);
        }
    };
    std::vector<std::string> order;
    Shortcuts s("s", &log);
    s.order = &order;
    s.swallows = true;
    ASSERT_TRUE(s.CreateTopLevel("s", {200, 0, 300, 100}, {}, true));
    Shortcuts sm("sm", &log), sl("sl", &log);
    sm.order = sl.order = &order;
    ASSERT_TRUE(sm.CreateChild(&s, {0, 0, 50, 50}, 1));
    ASSERT_TRUE(sl.CreateChild(&sm, {0, 0, 10, 10}, 2));
    sl.SetFocus();
    log.clear();
    hb->SetModifiers(MF_CONTROL);
    hb->KeyDown('Z', 0x1a);
    hb->SetModifiers(0);
    hb->KeyDown('A', 'a');
    Pump();
    // Ctrl+Z: sl, sm and s were asked, s swallowed it and its character.
    EXPECT_EQ(order, (std::vector<std::string>{"sl", "sm", "s", "sl", "sm", "s", "sl", "sm", "s"}));
    std::vector<std::string> want = {Tag("sl", MSG_KEYDOWN), Tag("sl", MSG_CHAR)};
    EXPECT_EQ(Seen({MSG_KEYDOWN, MSG_CHAR}), want);
    ASSERT_EQ(log.size(), 2u);
    // log[1] is the character message for the A key, carrying the lowercase character passed to
    // KeyDown.
    EXPECT_EQ(log[1].w, static_cast<WParam>('a'));
}

TEST_F(WindowTest, WindowTextOwnerAndControlId)
{
    auto top = Top("Title", {0, 0, 100, 100});
    auto other = Top("Other", {0, 0, 100, 100});
    auto kid = Child("kid", top.get(), {1, 2, 11, 22}, 1009);
    EXPECT_EQ(top->GetText(), "Title");
    EXPECT_EQ(hb->Native(top->Handle())->info.title, "Title");
    top->SetText("Renamed");
    EXPECT_EQ(hb->Native(top->Handle())->info.title, "Renamed");
    EXPECT_EQ(kid->GetControlId(), 1009);
    EXPECT_EQ(kid->GetParent(), top.get());
    // With no owner set, the owner defaults to the parent.
    EXPECT_EQ(kid->GetOwner(), top.get());
    kid->SetOwner(other.get());
    EXPECT_EQ(kid->GetOwner(), other.get());
    // SetOwner changes only the owner; the parent and top-level window stay the same.
    EXPECT_EQ(kid->GetParent(), top.get());
    EXPECT_EQ(kid->GetTopLevel(), top.get());
}
