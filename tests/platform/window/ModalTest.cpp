// A modal loop keeps input from its window's owner and the owner's other owned windows, and
// gives it back once, leaving what the program enabled or disabled as the program left it.
#include "WindowTestSupport.h"

namespace {

class ModalTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        main = Top("main", {0, 0, 400, 300});
        button = Child("button", main.get(), {10, 10, 60, 30}, 1);
        offByProgram = Child("offByProgram", main.get(), {70, 10, 120, 30}, 2);
        offByProgram->Enable(false);
        onLater = Child("onLater", main.get(), {130, 10, 180, 30}, 3);
        onLater->Enable(false);
        panel = std::make_unique<RecWnd>("panel", &log);
        EXPECT_TRUE(panel->CreatePopup(main.get(), {500, 0, 600, 100}));
        dialog = Owned("dialog", main.get(), {100, 100, 300, 200});
        field = Child("field", dialog.get(), {10, 10, 100, 30}, 10);
        dialog->Show(SHOW_HIDE);
        button->SetFocus();
        Pump();
    }
    std::unique_ptr<RecWnd> Owned(const std::string& name, Wnd* owner, Rect r)
    {
        auto w = std::make_unique<RecWnd>(name, &log);
        WndCreate c;
        c.kind = WndKind::TopLevel;
        c.owner = owner->Handle();
        c.rect = r;
        c.text = name;
        EXPECT_TRUE(w->Create(c));
        return w;
    }
    // A key to the focus and clicks on each window; answers who heard what.
    std::vector<std::string> Poke(std::initializer_list<Point> points)
    {
        log.clear();
        hb->KeyDown('A', 'a');
        for (Point p : points) hb->Click(p);
        Pump();
        return Seen({MSG_LBUTTONDOWN, MSG_KEYDOWN});
    }

    std::unique_ptr<RecWnd> main, button, offByProgram, onLater, panel, dialog, field;
};

}  // namespace

TEST_F(ModalTest, TheOwnerTakesNoInputDuringTheLoopAndAllOfItAfterwards)
{
    const std::initializer_list<Point> everywhere = {{20, 20}, {80, 20}, {140, 20}, {550, 50}, {250, 180}};
    std::vector<std::string> during, activeDuring;
    bool mainEnabledDuring = false;
    hb->Script([&] {
        dialog->Show(SHOW_NORMAL);
        onLater->Enable(true);  // the program enables a control while the dialog is up
        ws->InputActivate(panel->Handle());  // the desktop activates the owner's panel
        activeDuring.push_back(Wnd::GetActive() ? static_cast<RecWnd*>(Wnd::GetActive())->name() : "none");
        button->SetFocus();  // even with the focus put back in the owner, its keys are kept from it
        during = Poke(everywhere);
        mainEnabledDuring = main->IsEnabled();
    });
    hb->Script([&] { dialog->EndModalLoop(4); });
    EXPECT_EQ(dialog->RunModalLoop(), 4);
    EXPECT_EQ(activeDuring, std::vector<std::string>{"dialog"});
    EXPECT_TRUE(mainEnabledDuring);  // blocking is not disabling
    // The dialog was the only window to hear anything.
    EXPECT_EQ(during, std::vector<std::string>{Tag("dialog", MSG_LBUTTONDOWN)});
    EXPECT_FALSE(ws->IsBlockedByModal(main->Handle()));
    dialog->Show(SHOW_HIDE);
    button->SetFocus();
    // Afterwards: the owner and its panel hear again; what the program disabled stays so and
    // what it enabled during the loop stays enabled.
    std::vector<std::string> want = {Tag("button", MSG_KEYDOWN), Tag("button", MSG_LBUTTONDOWN),
                                     Tag("onLater", MSG_LBUTTONDOWN), Tag("panel", MSG_LBUTTONDOWN),
                                     Tag("main", MSG_LBUTTONDOWN)};
    EXPECT_EQ(Poke(everywhere), want);
    EXPECT_FALSE(offByProgram->IsEnabled());
    EXPECT_TRUE(onLater->IsEnabled());
}

TEST_F(ModalTest, NestedLoopsEachGiveBackWhatTheyTook)
{
    auto inner = Owned("inner", dialog.get(), {150, 150, 250, 250});
    inner->Show(SHOW_HIDE);
    std::vector<bool> blocked;  // main, dialog, inner at each step
    auto note = [&] {
        for (Wnd* w : {static_cast<Wnd*>(main.get()), static_cast<Wnd*>(dialog.get()), static_cast<Wnd*>(inner.get())})
            blocked.push_back(ws->IsBlockedByModal(w->Handle()));
    };
    dialog->on = [&](unsigned m, WParam, LParam, LResult&) {
        if (m != MSG_USER) return false;
        hb->Script([&] { note(); inner->EndModalLoop(1); });
        inner->Show(SHOW_NORMAL);
        inner->RunModalLoop();
        note();
        dialog->EndModalLoop(2);
        return true;
    };
    hb->Script([&] {
        note();
        dialog->PostMsg(MSG_USER);
    });
    dialog->Show(SHOW_NORMAL);
    EXPECT_EQ(dialog->RunModalLoop(), 2);
    note();
    std::vector<bool> want = {true, false, false,   // the dialog's loop
                              true, true, false,    // and the inner one on top
                              true, false, false,   // the inner one ended
                              false, false, false}; // all ended
    EXPECT_EQ(blocked, want);
}

TEST_F(ModalTest, AMenuLoopBlocksNothing)
{
    RecWnd menu("menu", &log);
    WndCreate c;
    c.kind = WndKind::Popup;
    c.owner = main->Handle();
    c.rect = {200, 200, 260, 260};
    c.keepsPointer = true;
    ASSERT_TRUE(menu.Create(c));
    bool blocked = true;
    hb->Script([&] {
        blocked = ws->IsBlockedByModal(main->Handle());
        menu.EndModalLoop(0);
    });
    menu.RunModalLoop();
    EXPECT_FALSE(blocked);
}

// The desktop hears that the loop's window is modal while the loop runs; a window of the
// blocked owner that showed the pointer over it hears it leave, as its moves stop coming.
TEST_F(ModalTest, TheDesktopHearsOfTheLoopAndBlockedWindowsLoseThePointer)
{
    hb->MoveMouse({20, 20});
    Pump();
    button->TrackLeave();
    bool modalDuring = false;
    std::vector<std::string> leftDuring;
    hb->Script([&] {
        modalDuring = hb->Native(dialog->Handle())->modal;
        leftDuring = Seen({MSG_MOUSELEAVE});
        dialog->EndModalLoop(1);
    });
    log.clear();
    dialog->Show(SHOW_NORMAL);
    EXPECT_EQ(dialog->RunModalLoop(), 1);
    EXPECT_TRUE(modalDuring);
    EXPECT_EQ(leftDuring, std::vector<std::string>{Tag("button", MSG_MOUSELEAVE)});
    EXPECT_FALSE(hb->Native(dialog->Handle())->modal);
}
