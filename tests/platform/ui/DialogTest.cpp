/*
 * Tests dialogs built from templates: pixel sizes derived from the template font, tab order, modal
 * loops and their results, data exchange, a message hook, tabbing through popups and child
 * dialogs, child-dialog scroll bars, rendering, and placement over an owner. RecDialog records the
 * notices it hears in heard and tallies them with Count. Callbacks given to hb->Script run while
 * the following DoModal blocks, which is how these tests type into and end a modal dialog.
 */
#include "UiTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UiFont.h"
#include "platform/window/VirtualKey.h"
#include "UiShots.h"

namespace {

// Edit 10, check box 11, a static, a disabled button 12, a hidden edit 13, then Cancel and
// the default OK: the tab stops in order are 10, 11, 2, 1.
DlgTemplate Sample()
{
    // Item 12 is disabled and item 13 hidden: both are tab stops that navigation must skip until
    // they are enabled or shown. The static has id -1.
    DlgTemplate t;
    t.caption = "Sample";
    t.cx = 160;
    t.cy = 80;
    t.items = {
        DlgItem{CtlKind::Edit, 10, "", {7, 7, 100, 12}, STYLE_TABSTOP | STYLE_BORDER | EDIT_AUTOHSCROLL},
        DlgItem{CtlKind::CheckBox, 11, "Check", {7, 24, 60, 10}, STYLE_TABSTOP},
        DlgItem{CtlKind::Static, -1, "Label", {80, 24, 40, 10}},
        DlgItem{CtlKind::PushButton, 12, "Off", {7, 40, 40, 14}, STYLE_TABSTOP | STYLE_DISABLED},
        DlgItem{CtlKind::Edit, 13, "", {60, 40, 40, 12}, STYLE_TABSTOP | STYLE_HIDDEN},
        DlgItem{CtlKind::PushButton, ID_CANCEL, "Cancel", {104, 60, 50, 14}, STYLE_TABSTOP},
        DlgItem{CtlKind::PushButton, ID_OK, "OK", {50, 60, 50, 14}, STYLE_TABSTOP | BUTTON_DEFAULT},
    };
    return t;
}

// Returns 0 when no window has the focus.
int FocusId()
{
    Wnd* f = Wnd::GetFocus();
    return f ? f->GetControlId() : 0;
}

// Binds name to edit 10 and flag to check box 11. The starting values "start" and 1 must appear in
// the controls when the dialog opens.
class FormDialog : public RecDialog {
public:
    using RecDialog::RecDialog;
    std::string name = "start";
    int flag = 1;

protected:
    // The same function serves both directions. The tests show it filling the controls on open,
    // reading them back on OK, and reading nothing on Cancel.
    void DoDataExchange(DataExchange& dx) override
    {
        dx.Text(10, name);
        dx.Check(11, flag);
    }
};

}  // namespace

using DialogTest = UiTest;

TEST_F(DialogTest, DialogUnitsFollowTheTemplateFont)
{
    struct Case {
        const char* face;
        int points;
    } cases[] = {{"MS Sans Serif", 8}, {"Arial", 9}, {"MS Shell Dlg", 8}};
    for (const Case& c : cases) {
        DlgTemplate t = Sample();
        t.font.face = c.face;
        t.font.pointSize = c.points;
        RecDialog d(t);
        ASSERT_TRUE(d.Create(nullptr, false));
        FontSpec want;
        want.face = c.face;
        want.pointSize = c.points;
        auto f = UiFont::Get(want);
        const Size base{f->AverageCharWidth(), f->Height()};
        // DlgRect is left, top, width, height. {4, 8, 40, 80} spans 4..44 horizontal and 8..88
        // vertical units, which maps to cx..11cx and cy..11cy pixels.
        EXPECT_EQ(d.BaseUnits(), base) << c.face;
        // 4 horizontal units are one average character, 8 vertical units one line.
        EXPECT_EQ(d.MapDialogRect(DlgRect{4, 8, 40, 80}), Rect(base.cx, base.cy, 11 * base.cx, 11 * base.cy)) << c.face;
        // The client area is the template's 160x80 units mapped the same way, and each item's
        // placement is its own template rectangle mapped.
        EXPECT_EQ(d.GetClientRect().GetSize(), d.MapDialogRect(DlgRect{0, 0, 160, 80}).GetSize());
        EXPECT_EQ(d.GetItem(11)->GetPlacement(), d.MapDialogRect(DlgRect{7, 24, 60, 10}));
    }
    // A larger font gives larger units.
    DlgTemplate t = Sample();
    RecDialog a(t);
    t.font.pointSize = 12;
    RecDialog b(t);
    // Dialog a keeps the default point size; only b is built after the change to 12.
    ASSERT_TRUE(a.Create(nullptr, false) && b.Create(nullptr, false));
    EXPECT_GT(b.BaseUnits().cx, a.BaseUnits().cx);
    EXPECT_GT(b.BaseUnits().cy, a.BaseUnits().cy);
}

TEST_F(DialogTest, TabAndShiftTabVisitTheEnabledVisibleTabStopsInOrder)
{
    auto d = Open(Sample());
    EXPECT_EQ(FocusId(), 10);  // the first tab stop has the focus
    std::vector<int> order;
    // Five Tabs from edit 10 wrap around: 11, Cancel, OK, 10, 11. Disabled 12 and hidden 13 are
    // skipped, and Shift+Tab walks the same ring backwards.
    for (int i = 0; i < 5; ++i) {
        Key(VKEY_TAB);
        order.push_back(FocusId());
    }
    EXPECT_EQ(order, (std::vector<int>{11, ID_CANCEL, ID_OK, 10, 11}));
    Key(VKEY_TAB, 0, MF_SHIFT);
    EXPECT_EQ(FocusId(), 10);
    Key(VKEY_TAB, 0, MF_SHIFT);
    EXPECT_EQ(FocusId(), ID_OK);
    // Enabling and showing controls puts them into the order.
    d->GetItem(12)->Enable(true);
    // Once enabled and shown, 12 and 13 join the ring in template order, between 11 and Cancel.
    d->GetItem(13)->Show(SHOW_NOACTIVATE);
    d->GetItem(10)->SetFocus();
    order.clear();
    for (int i = 0; i < 3; ++i) {
        Key(VKEY_TAB);
        order.push_back(FocusId());
    }
    EXPECT_EQ(order, (std::vector<int>{11, 12, 13}));
}

TEST_F(DialogTest, EnterEscapeAndTheCloseBoxEndAModalDialog)
{
    struct Case {
        const char* what;
        std::function<void(UiTest*, Dialog&)> act;
        int result;
        int okClicks;
    } cases[] = {
        {"Enter in the edit presses the default button", [](UiTest* t, Dialog&) { t->Key(VKEY_RETURN); }, ID_OK, 1},
        {"Escape is Cancel", [](UiTest* t, Dialog&) { t->Key(VKEY_ESCAPE); }, ID_CANCEL, 0},
        {"the close box is Cancel",
         [](UiTest* t, Dialog& d) {
             t->hb->RequestClose(d.Handle());
             t->Pump();
         },
         ID_CANCEL, 0},
        {"a click on Cancel", [](UiTest* t, Dialog& d) { t->ClickOn(d.GetItem(ID_CANCEL)); }, ID_CANCEL, 0},
        {"Enter on a focused push button presses that one",
         [](UiTest* t, Dialog& d) {
             d.GetItem(ID_CANCEL)->SetFocus();
             t->Key(VKEY_RETURN);
         },
         ID_CANCEL, 0},
        {"EndDialog with any result", [](UiTest*, Dialog& d) { d.EndDialog(42); }, 42, 0},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh owner. DoModal must return the case's result, leave the dialog's
        // window gone, and re-enable the owner, which becomes active again after a Pump.
        auto owner = std::make_unique<Wnd>();
        ASSERT_TRUE(owner->CreateTopLevel("Owner", {0, 0, 400, 300}, {}, true));
        RecDialog d(Sample());
        // The action runs while DoModal below is blocking.
        hb->Script([&] { c.act(this, d); });
        EXPECT_EQ(d.DoModal(owner.get()), c.result) << c.what;
        EXPECT_EQ(d.Count(ID_OK, BUTTON_CLICKED), c.okClicks) << c.what;
        EXPECT_FALSE(d.IsWindow()) << c.what;
        EXPECT_TRUE(owner->IsEnabled()) << c.what;
        Pump();
        EXPECT_EQ(Wnd::GetActive(), owner.get()) << c.what;  // the owner is active again
    }
}

TEST_F(DialogTest, ADisabledDefaultButtonIgnoresEnter)
{
    RecDialog d(Sample());
    // onInit disables OK before the scripted keys run. Enter must then leave the dialog open, and
    // Escape ends it with ID_CANCEL.
    d.onInit = [](RecDialog& self) { self.GetItem(ID_OK)->Enable(false); };
    hb->Script([&] {
        Key(VKEY_RETURN);
        EXPECT_TRUE(d.IsVisible());
        Key(VKEY_ESCAPE);
    });
    EXPECT_EQ(d.DoModal(nullptr), ID_CANCEL);
}

TEST_F(DialogTest, NestedModalLoopsEndInnerFirst)
{
    RecDialog outer(Sample());
    int inner = 0;
    std::vector<std::string> order;
    // The outer script starts a second modal dialog owned by outer, whose own script presses
    // Escape. Escape must end only the inner loop; the outer dialog is still a window afterwards,
    // and Return then ends it with ID_OK.
    hb->Script([&] {
        RecDialog in(Sample());
        hb->Script([&] {
            EXPECT_EQ(Wnd::GetActive(), &in);
            Key(VKEY_ESCAPE);  // goes to the inner dialog only
        });
        inner = in.DoModal(&outer);
        order.push_back("inner");
        EXPECT_TRUE(outer.IsWindow());
        Key(VKEY_RETURN);
        order.push_back("outer");
    });
    EXPECT_EQ(outer.DoModal(nullptr), ID_OK);
    EXPECT_EQ(inner, ID_CANCEL);
    EXPECT_EQ(order, (std::vector<std::string>{"inner", "outer"}));
}

TEST_F(DialogTest, AModelessDialogDeletesItselfOnceItsWindowIsGone)
{
    // Static so the local struct's destructor, which cannot capture, can reach it. It is reset on
    // each run.
    static bool deleted;
    deleted = false;
    struct Gone : RecDialog {
        using RecDialog::RecDialog;
        ~Gone() override { deleted = true; }
    };
    auto* d = new Gone(Sample());
    // With auto-delete set, Escape destroys the window and the object deletes itself; the test
    // never deletes d.
    d->SetAutoDelete(true);
    ASSERT_TRUE(d->Create(nullptr));
    Pump();
    Key(VKEY_ESCAPE);
    EXPECT_TRUE(deleted);
}

TEST_F(DialogTest, DataExchangeFillsAndReadsEditsAndCheckBoxes)
{
    FormDialog d(Sample());
    hb->Script([&] {
        EXPECT_EQ(d.GetItemText(10), "start");
        EXPECT_EQ(d.Item<Button>(11)->GetCheck(), 1);
        // SetSel(0, -1) selects the whole text, so typing replaces "start". Clicking the check box
        // clears it, and Return ends the dialog with ID_OK.
        d.Item<Edit>(10)->SetSel(0, -1);
        Type("new");
        ClickOn(d.GetItem(11));
        Key(VKEY_RETURN);
    });
    EXPECT_EQ(d.DoModal(nullptr), ID_OK);
    EXPECT_EQ(d.name, "new");
    EXPECT_EQ(d.flag, 0);

    FormDialog c(Sample());
    hb->Script([&] {
        // The focus starts on edit 10, so "x" lands there. Escape cancels, so name keeps "start".
        Type("x");
        Key(VKEY_ESCAPE);
    });
    EXPECT_EQ(c.DoModal(nullptr), ID_CANCEL);
    EXPECT_EQ(c.name, "start");  // Cancel reads nothing back
}

TEST_F(DialogTest, TheHookTakesKeysBeforeTheDialog)
{
    auto d = Open(Sample());
    std::vector<unsigned> taken;
    // The hook sees each message before the dialog, and returning true consumes it. Escape is
    // taken, so the dialog stays open; Tab returns false and still moves the focus.
    d->preTranslateHook = [&](Msg& m) {
        if (m.id != MSG_KEYDOWN || m.wParam != VKEY_ESCAPE) return false;
        taken.push_back(static_cast<unsigned>(m.wParam));
        return true;
    };
    Key(VKEY_ESCAPE);
    EXPECT_EQ(taken, std::vector<unsigned>{VKEY_ESCAPE});
    EXPECT_TRUE(d->IsWindow());
    Key(VKEY_TAB);
    EXPECT_EQ(FocusId(), 11);  // other keys still navigate
}

TEST_F(DialogTest, TabMovesThroughPlainPopupsAndChildDialogs)
{
    // A popup that is no dialog but holds controls, and a child dialog among them.
    struct Panel : Wnd {
        // Panel is no Dialog. Routing PreTranslateMsg through HandleTabKey gives it Tab navigation
        // over its children.
        bool PreTranslateMsg(Msg& m) override { return HandleTabKey(this, m); }
    } panel;
    ASSERT_TRUE(panel.CreateTopLevel("Panel", {0, 0, 300, 200}, {}, true));
    Button a, b;
    ASSERT_TRUE(a.Create(&panel, {0, 0, 50, 20}, 1, "A", STYLE_TABSTOP));
    DlgTemplate ct;
    ct.cx = 100;
    ct.cy = 30;
    ct.items = {DlgItem{CtlKind::Edit, 5, "", {2, 2, 40, 12}, STYLE_TABSTOP}, DlgItem{CtlKind::CheckBox, 6, "c", {50, 2, 40, 12}, STYLE_TABSTOP}};
    Dialog child(ct);
    // The child dialog is created between buttons a and b, so Tab from a visits its items 5 and 6,
    // then b (2), then wraps to a (1).
    ASSERT_TRUE(child.CreateAsChild(&panel, {0, 30}, 4));
    ASSERT_TRUE(b.Create(&panel, {0, 100, 50, 20}, 2, "B", STYLE_TABSTOP));
    a.SetFocus();
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        Key(VKEY_TAB);
        order.push_back(FocusId());
    }
    EXPECT_EQ(order, (std::vector<int>{5, 6, 2, 1}));
}

TEST_F(DialogTest, ChildDialogScrollBarHidesWhenThePageCoversTheRange)
{
    DlgTemplate t;
    t.cx = 100;
    t.cy = 60;
    t.style = STYLE_VSCROLL;
    t.items = {DlgItem{CtlKind::Static, 20, "row", {5, 5, 60, 10}}};
    auto top = std::make_unique<Wnd>();
    ASSERT_TRUE(top->CreateTopLevel("Top", {0, 0, 300, 300}, {}, true));
    RecDialog d(t);
    ASSERT_TRUE(d.CreateAsChild(top.get(), {0, 0}));
    const int full = d.GetClientRect().Width();
    // The range 0..49 fits within a page of 100, so the bar stays hidden and the view keeps its
    // full width. A range of 0..299 needs the bar, which narrows the view.
    d.SetScrollInfo(0, 49, 100, 0);
    EXPECT_EQ(d.ViewRect().Width(), full);
    d.SetScrollInfo(0, 299, 100, 0);
    EXPECT_LT(d.ViewRect().Width(), full);
    d.SetScrollPos(500);
    // The position clamps to the last full page: 299 - 100 + 1 = 200.
    EXPECT_EQ(d.GetScrollPos(), 200);  // the last page
    const Rect before = d.GetItem(20)->GetPlacement();
    // Scrolling by -30 moves the children 30 pixels up.
    d.ScrollContent(-30);
    EXPECT_EQ(d.GetItem(20)->GetPlacement().top, before.top - 30);
    // A click on the bar's lower arrow is a line-down request to the dialog, from its own bar.
    Pump();
    // Three pixels in from the client's right and bottom edges lies past the narrowed view, on the
    // bar's lower arrow.
    hb->Click(d.ClientToScreen({full - 3, d.GetClientRect().bottom - 3}));
    Pump();
    ASSERT_FALSE(d.heard.empty());
    EXPECT_EQ(d.heard.front(), (Notice{MSG_VSCROLL, 0, SCROLL_LINEDOWN}));
}

TEST_F(DialogTest, RendersTheSampleDialog)
{
    auto d = Open(Sample());
    d->SetItemText(10, "Typed text");
    d->Item<Button>(11)->SetCheck(true);
    Pump();
    const PixelBuffer* frame = ws->Frame(d->Handle());
    ASSERT_TRUE(frame);
    SaveShot(*frame, "dialog_sample");
    // The dialog background at (2,2) is the button face. A point near the edit's right edge shows
    // the window colour, with the text not reaching that far.
    EXPECT_EQ(frame->At(2, 2), GetSysColor(COLOR_BTNFACE));
    const Rect edit = d->GetItem(10)->GetPlacement();
    EXPECT_EQ(frame->At(edit.left + edit.Width() - 3, edit.top + 3), GetSysColor(COLOR_WINDOW));
}

// The desktop hears of a dialog as a dialog over its owner, centred on it, and of the
// modal loop while it runs.
TEST_F(DialogTest, AModalDialogIsADialogCentredOnItsOwnerAndModalWhileItRuns)
{
    auto owner = std::make_unique<Wnd>();
    ASSERT_TRUE(owner->CreateTopLevel("Owner", {100, 50, 700, 550}, {}, true));
    RecDialog d(Sample());
    NativeWindow during;
    bool modal = false;
    hb->Script([&] {
        // Read inside the loop, because the window is gone once DoModal returns.
        during = hb->Native(d.Handle())->info;
        modal = hb->Native(d.Handle())->modal;
        d.EndDialog(ID_OK);
    });
    EXPECT_EQ(d.DoModal(owner.get()), ID_OK);
    EXPECT_TRUE(during.dialog);
    EXPECT_EQ(during.owner, owner->Handle());
    EXPECT_TRUE(modal);
    const Point centre((during.rect.left + during.rect.right) / 2, (during.rect.top + during.rect.bottom) / 2);
    // The owner spans x 100..700 and y 50..550, centred at (400, 300); the dialog's centre must be
    // within a pixel of that.
    EXPECT_NEAR(centre.x, 400, 1);
    EXPECT_NEAR(centre.y, 300, 1);
}

// An owner not shown yet (the main window at start-up) is no place to centre on: the dialog
// goes to the middle of the screen.
TEST_F(DialogTest, ADialogOverAnOwnerNotShownYetIsCentredOnTheScreen)
{
    auto owner = std::make_unique<Wnd>();
    // The last argument leaves this owner unshown.
    ASSERT_TRUE(owner->CreateTopLevel("Owner", {0, 0, 750, 500}, {}, false));
    RecDialog d(Sample());
    Rect at;
    hb->Script([&] {
        at = d.GetWindowRect();
        d.EndDialog(ID_OK);
    });
    EXPECT_EQ(d.DoModal(owner.get()), ID_OK);
    const ScreenInfo s = ws->Screen();
    // The centre must match the screen's pixel centre within a pixel.
    EXPECT_NEAR((at.left + at.right) / 2, s.widthPx / 2, 1);
    EXPECT_NEAR((at.top + at.bottom) / 2, s.heightPx / 2, 1);
}
