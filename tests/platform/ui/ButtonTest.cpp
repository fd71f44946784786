/*
 * Drives button controls in a dialog built from one template with simulated mouse and keyboard
 * input. It then checks the click notices the dialog recorded, check states, mouse capture, tab
 * stops, owner-draw callbacks and rendered pixels. Each test opens its own dialog from Buttons(),
 * acts through the UiTest helpers (ClickOn, Key, the hb input calls), and reads results through
 * the dialog's Count, Item and GetItem and the window system's frame. Tests that drive hb directly
 * call Pump before checking.
 */
#include "UiTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/StaticText.h"
#include "platform/window/VirtualKey.h"
#include "UiShots.h"

namespace {

// The rectangles are in dialog units, not pixels. Group box 22 carries no STYLE_TABSTOP, which the
// tab-stop test relies on. OK is the only item with BUTTON_DEFAULT, and the render test samples
// its frame.
DlgTemplate Buttons()
{
    DlgTemplate t;
    t.cx = 200;
    t.cy = 90;
    t.items = {
        DlgItem{CtlKind::PushButton, 20, "Push", {7, 7, 50, 14}, STYLE_TABSTOP},
        DlgItem{CtlKind::CheckBox, 21, "Check", {7, 26, 60, 10}, STYLE_TABSTOP},
        DlgItem{CtlKind::GroupBox, 22, "Group", {80, 4, 110, 40}},
        DlgItem{CtlKind::OwnerDraw, 23, "", {90, 16, 40, 20}, STYLE_TABSTOP},
        DlgItem{CtlKind::Static, 24, "Right", {7, 50, 80, 12}, STATIC_RIGHT | STATIC_VCENTER},
        DlgItem{CtlKind::Static, 25, "", {7, 66, 180, 1}, STATIC_ETCHEDLINE},
        DlgItem{CtlKind::PushButton, ID_OK, "OK", {140, 70, 50, 14}, STYLE_TABSTOP | BUTTON_DEFAULT},
    };
    return t;
}

}  // namespace

using ButtonTest = UiTest;

TEST_F(ButtonTest, ClicksAndChecks)
{
    // Each case opens its own dialog, so a disabled button or a set check never carries into the
    // next case.
    struct Case {
        const char* what;
        int id;
        std::function<void(UiTest*, Wnd*)> act;
        int clicks;
        // checked is compared against GetCheck only when it is zero or more.
        int checked;  // -1: not a check box
    } cases[] = {
        {"click on a push button", 20, [](UiTest* t, Wnd* w) { t->ClickOn(w); }, 1, -1},
        {"Space on a push button", 20, [](UiTest* t, Wnd* w) { w->SetFocus(); t->Key(VKEY_SPACE, ' '); }, 1, -1},
        {"release outside is no click", 20,
         [](UiTest* t, Wnd* w) {
             // Press on the button, drag 200 pixels below it and release there: the release lands
             // outside, so no BUTTON_CLICKED may be counted.
             t->hb->Press(MOUSE_LEFT, UiTest::At(w));
             t->hb->MoveMouse(UiTest::At(w) + Point(0, 200));
             t->hb->Release(MOUSE_LEFT, UiTest::At(w) + Point(0, 200));
             t->Pump();
         },
         0, -1},
        {"a disabled button takes no click", 20, [](UiTest* t, Wnd* w) { w->Enable(false); t->ClickOn(w); }, 0, -1},
        {"click on a check box toggles it", 21, [](UiTest* t, Wnd* w) { t->ClickOn(w); }, 1, 1},
        {"two clicks toggle it back", 21, [](UiTest* t, Wnd* w) { t->ClickOn(w); t->ClickOn(w); }, 2, 0},
        {"Space toggles", 21, [](UiTest* t, Wnd* w) { w->SetFocus(); t->Key(VKEY_SPACE, ' '); }, 1, 1},
        {"SetCheck sends nothing", 21, [](UiTest*, Wnd* w) { dynamic_cast<Button*>(w)->SetCheck(true); }, 0, 1},
        {"a group box is not a button", 22, [](UiTest* t, Wnd* w) { t->ClickOn(w, {5, 5}); }, 0, -1},
        {"an owner-drawn button clicks", 23, [](UiTest* t, Wnd* w) { t->ClickOn(w); }, 1, -1},
    };
    for (const Case& c : cases) {
        auto d = Open(Buttons());
        Wnd* w = d->GetItem(c.id);
        c.act(this, w);
        // Count tallies the BUTTON_CLICKED notices the dialog heard from this id. A program-side
        // SetCheck must leave it at 0 while GetCheck still changes.
        EXPECT_EQ(d->Count(c.id, BUTTON_CLICKED), c.clicks) << c.what;
        if (c.checked >= 0) {
            EXPECT_EQ(d->Item<Button>(c.id)->GetCheck(), c.checked) << c.what;
        }
        // The case's dialog is destroyed before the next one opens.
        d->Destroy();
    }
}

// The press alone must give the button the capture and its pushed look. Disabling must drop both
// at once, so the later release produces no click.
TEST_F(ButtonTest, DisablingReleasesTheCaptureAndTheGroupBoxIsNoTabStop)
{
    auto d = Open(Buttons());
    Button* b = d->Item<Button>(20);
    hb->Press(MOUSE_LEFT, At(b));
    Pump();
    EXPECT_EQ(Wnd::GetCapture(), b);
    EXPECT_TRUE(b->Pushed());
    b->Enable(false);
    EXPECT_EQ(Wnd::GetCapture(), nullptr);
    EXPECT_FALSE(b->Pushed());
    hb->Release(MOUSE_LEFT, At(b));
    Pump();
    EXPECT_EQ(d->Count(20, BUTTON_CLICKED), 0);
    // TabStops lists the dialog's tab-stop controls; the group box must not be among them.
    for (Control* c : TabStops(d.get())) EXPECT_NE(c->GetControlId(), 22);
}

TEST_F(ButtonTest, OwnerDrawnButtonsGetTheirItemWithFocusAndDisabledState)
{
    // An owner-draw button that records every DrawItem it receives and paints its item rectangle
    // with a known value, so the frame can be sampled afterwards.
    struct Drawn : Button {
        Drawn() : Button(CtlKind::OwnerDraw) {}
        std::vector<DrawItem> calls;
        void DrawItemNow(DrawItem& it) override
        {
            calls.push_back(it);
            it.dc->FillRect(it.item, 0xff00ff00);
        }
    } drawn;
    RecDialog d(Buttons());
    // UseControl hands drawn to the dialog for item 23 before Create runs, so this object is the
    // one that gets drawn.
    d.UseControl(23, &drawn);
    ASSERT_TRUE(d.Create(nullptr));
    Pump();
    ASSERT_FALSE(drawn.calls.empty());
    EXPECT_EQ(drawn.calls.back().item, drawn.GetClientRect());
    EXPECT_EQ(drawn.calls.back().id, 23);
    drawn.SetFocus();
    Pump();
    // Once focused, the latest draw must carry ITEM_FOCUS. Once disabled (next check), it must
    // carry ITEM_DISABLED and no ITEM_FOCUS.
    EXPECT_EQ(drawn.calls.back().state & ITEM_FOCUS, ITEM_FOCUS);
    drawn.Enable(false);
    Pump();
    EXPECT_EQ(drawn.calls.back().state & (ITEM_DISABLED | ITEM_FOCUS), ITEM_DISABLED);
    const Rect r = drawn.GetPlacement();
    // Placements index the dialog's frame directly. The pixel two in from the button's corner must
    // hold the value DrawItemNow filled, showing the owner drawing reached the window.
    EXPECT_EQ(ws->Frame(d.Handle())->At(r.left + 2, r.top + 2), 0xff00ff00u);
}

TEST_F(ButtonTest, RendersFacesBevelsAndText)
{
    auto d = Open(Buttons());
    d->Item<Button>(21)->SetCheck(true);
    d->GetItem(20)->SetFocus();
    Pump();
    const PixelBuffer& f = *ws->Frame(d->Handle());
    SaveShot(f, "buttons");
    const Rect push = d->GetItem(20)->GetPlacement();
    // One pixel inside the focused button's corner shows the highlight bevel, and two in from the
    // opposite corner shows the shadow.
    EXPECT_EQ(f.At(push.left + 1, push.top + 1), GetSysColor(COLOR_BTNHILIGHT));  // inside the focus frame
    EXPECT_EQ(f.At(push.right - 2, push.bottom - 2), GetSysColor(COLOR_BTNSHADOW));
    const Rect ok = d->GetItem(ID_OK)->GetPlacement();
    EXPECT_EQ(f.At(ok.left, ok.top + 4), GetSysColor(COLOR_BTNDKSHADOW));  // the default button's frame
    const Rect line = d->GetItem(25)->GetPlacement();
    EXPECT_EQ(f.At(line.left + 5, line.top), GetSysColor(COLOR_BTNSHADOW));
    // Right-aligned text: ink in the right half only.
    const Rect st = d->GetItem(24)->GetPlacement();
    // Counts pixels differing from the button face in each half of the right-aligned static. All
    // of the text must fall in the right half, and more than 10 pixels of it show something was
    // drawn.
    int left = 0, right = 0;
    for (int y = st.top; y < st.bottom; ++y)
        for (int x = st.left; x < st.right; ++x)
            (x < st.left + st.Width() / 2 ? left : right) += f.At(x, y) != GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(left, 0);
    EXPECT_GT(right, 10);
}
