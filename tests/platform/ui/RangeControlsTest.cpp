/*
 * Checks the trackbar, up-down and progress bar controls inside one recording dialog. The fixture
 * opens the dialog and sets the trackbar to 10..100 at position 95 and the spin to 0..20000. It
 * then clears the dialog's log, so that each test sees only the notices its own input causes.
 * Tests then press keys or click and count the scroll and command notices the dialog heard.
 */
#include "UiTestSupport.h"

#include "platform/ui/Edit.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Trackbar.h"
#include "platform/ui/UpDown.h"
#include "platform/window/VirtualKey.h"
#include "UiShots.h"

namespace {

// The up-down is given an empty rectangle; its auto-buddy and align-right styles place it against
// the edit before it.
DlgTemplate Ranges()
{
    DlgTemplate t;
    t.cx = 200;
    t.cy = 90;
    t.items = {
        DlgItem{CtlKind::Trackbar, 50, "", {7, 7, 121, 16}, STYLE_TABSTOP},
        DlgItem{CtlKind::Edit, 51, "", {7, 30, 40, 12}, STYLE_TABSTOP | STYLE_CLIENTEDGE | EDIT_AUTOHSCROLL},
        DlgItem{CtlKind::UpDown, 52, "", {0, 0, 10, 12},
             UPDOWN_ARROWKEYS | UPDOWN_SETBUDDYINT | UPDOWN_ALIGNRIGHT | UPDOWN_AUTOBUDDY | UPDOWN_NOTHOUSANDS},
        DlgItem{CtlKind::Progress, 53, "", {7, 50, 157, 14}},
    };
    return t;
}

}  // namespace

class RangeControlsTest : public UiTest {
public:
    void SetUp() override
    {
        UiTest::SetUp();
        d = Open(Ranges());
        track = d->Item<Trackbar>(50);
        edit = d->Item<Edit>(51);
        spin = d->Item<UpDown>(52);
        track->SetRange(10, 100);
        track->SetPos(95);
        spin->SetRange(0, 20000);
        // Setting range and position must not leave notices that later counts would include.
        d->heard.clear();
    }
    // Counts horizontal-scroll notices from the trackbar (id 50) with the given code; each
    // matching notice adds one, since the bool converts to 0 or 1.
    int HScrolls(unsigned code) const
    {
        int n = 0;
        for (const Notice& h : d->heard) n += h.msg == MSG_HSCROLL && h.id == 50 && h.code == code;
        return n;
    }
    // Owns the dialog; track, edit and spin point at its children and are valid only while it
    // lives.
    std::unique_ptr<RecDialog> d;
    Trackbar* track = nullptr;
    Edit* edit = nullptr;
    UpDown* spin = nullptr;
};

TEST_F(RangeControlsTest, TrackbarKeysClampAndReport)
{
    track->SetFocus();
    struct Case {
        unsigned key;
        int pos;
        unsigned code;
    } cases[] = {
        {VKEY_RIGHT, 96, SCROLL_LINEDOWN}, {VKEY_LEFT, 95, SCROLL_LINEUP}, {VKEY_PAGEDOWN, 100, SCROLL_PAGEDOWN},
        {VKEY_RIGHT, 100, SCROLL_LINEDOWN}, {VKEY_PAGEUP, 82, SCROLL_PAGEUP}, {VKEY_HOME, 10, SCROLL_TOP},
        {VKEY_END, 100, SCROLL_BOTTOM},
    };
    for (const Case& c : cases) {
        d->heard.clear();
        Key(c.key);
        EXPECT_EQ(track->GetPos(), c.pos) << c.key;
        EXPECT_EQ(HScrolls(c.code), 1) << c.key;
        // Every key move is followed by exactly one SCROLL_END besides its own code.
        EXPECT_EQ(HScrolls(SCROLL_END), 1) << c.key;
    }
    d->heard.clear();
    track->SetPos(500);  // the program's move is clamped and reported to nobody
    EXPECT_EQ(track->GetPos(), 100);
    EXPECT_TRUE(d->heard.empty());
    track->SetRange(10, 50);
    // Shrinking the range pulls a position above the new maximum down to it.
    EXPECT_EQ(track->GetPos(), 50);
}

TEST_F(RangeControlsTest, TrackbarMouseDragAndPaging)
{
    track->SetPos(10);
    const Rect c = track->GetClientRect();
    // A press right of the thumb pages toward the press.
    ClickOn(track, {c.right - 5, c.Height() / 2});
    // One page of 18 positions from the minimum 10 gives 28, reported as a single page-down.
    EXPECT_EQ(track->GetPos(), 28);
    EXPECT_EQ(HScrolls(SCROLL_PAGEDOWN), 1);
    // Dragging the thumb to the far right reaches the maximum in tracking steps.
    d->heard.clear();
    track->SetPos(10);
    Pump();
    // At position 10 the thumb sits at the left end, so a point 6 pixels in presses on it.
    const Point thumb = At(track, {c.left + 6, c.Height() / 2});
    hb->Press(MOUSE_LEFT, thumb);
    Pump();
    hb->MoveMouse(thumb + Point(c.Width() / 2, 0));
    Pump();
    hb->MoveMouse(thumb + Point(c.Width() * 2, 0));  // outside: the capture keeps it coming
    Pump();
    hb->Release(MOUSE_LEFT, thumb + Point(c.Width() * 2, 0));
    Pump();
    EXPECT_EQ(track->GetPos(), 100);
    // Each of the two moves while held sends one tracking notice; the release sends the single
    // final position notice.
    EXPECT_EQ(HScrolls(SCROLL_THUMBTRACK), 2);
    EXPECT_EQ(HScrolls(SCROLL_THUMBPOSITION), 1);
    EXPECT_EQ(Wnd::GetCapture(), nullptr);
}

TEST_F(RangeControlsTest, UpDownFollowsItsBuddy)
{
    // Auto buddy (the edit before it), aligned onto the edit's right edge, which narrows.
    EXPECT_EQ(spin->GetBuddy(), edit);
    const Rect e = edit->GetPlacement(), s = spin->GetPlacement();
    // The spin's right edge keeps the edit's original right edge, and the edit shrinks to end
    // where the spin begins.
    EXPECT_EQ(s.right, d->MapDialogRect(DlgRect{7, 30, 40, 12}).right);
    EXPECT_EQ(e.right, s.left);
    EXPECT_EQ(s.top, e.top);
    EXPECT_EQ(s.bottom, e.bottom);

    spin->SetPos(12345);
    EXPECT_EQ(edit->GetText(), "12345");  // no thousands separators
    edit->SetFocus();
    d->heard.clear();
    Key(VKEY_UP);
    EXPECT_EQ(edit->GetText(), "12346");
    EXPECT_EQ(d->Count(51, EDIT_CHANGE), 1);  // the buddy reports its new text
    // Starting from 19999, the first Up reaches 20000 and the second is clamped there.
    edit->SetText("19999");
    Key(VKEY_UP);
    Key(VKEY_UP);  // clamped at the top of the range
    EXPECT_EQ(spin->GetPos(), 20000);
    EXPECT_EQ(edit->GetText(), "20000");
    edit->SetText("oops");
    EXPECT_EQ(spin->GetPos(), 20000);  // a buddy that holds no number leaves the last position
    spin->SetPos(3);
    ClickOn(spin, {2, spin->GetClientRect().bottom - 2});  // the lower arrow
    // The lower arrow steps 3 down by one, and the buddy shows the new value.
    EXPECT_EQ(edit->GetText(), "2");
    bool reported = false;
    // The click must also have sent at least one vertical-scroll final-position notice from the
    // spin (id 52).
    for (const Notice& h : d->heard) reported |= h.msg == MSG_VSCROLL && h.id == 52 && h.code == SCROLL_THUMBPOSITION;
    EXPECT_TRUE(reported);
}

TEST_F(RangeControlsTest, ProgressFillsInProportion)
{
    auto* bar = d->Item<ProgressBar>(53);
    bar->SetPos(50);
    track->SetFocus();
    Pump();
    const PixelBuffer& f = *ws->Frame(d->Handle());
    SaveShot(f, "ranges");
    const Rect r = bar->GetPlacement();
    const int mid = r.top + r.Height() / 2;
    EXPECT_EQ(f.At(r.left + 4, mid), GetSysColor(COLOR_HIGHLIGHT));
    // At position 50, a pixel 3 left of the bar's middle must be filled and one 3 right of it must
    // be face colour.
    EXPECT_EQ(f.At(r.left + r.Width() / 2 - 3, mid), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(f.At(r.left + r.Width() / 2 + 3, mid), GetSysColor(COLOR_BTNFACE));
    bar->SetPos(150);
    // Setting 150 is clamped to the maximum of 100.
    EXPECT_EQ(bar->GetPos(), 100);
}
