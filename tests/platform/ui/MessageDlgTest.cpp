/*
 * Drives the modal message box and the fatal error report through the headless backend. Each test
 * queues a script with hb->Script, then makes a blocking call (RunMessageDlg, ShowMessage or
 * ShowVeriReport). The script checks and answers the box by key, click or close request while that
 * call's dialog is up. The call's return value is then compared with the expected answer.
 * Table-driven cases reuse one test body for every combination of buttons and action.
 */
#include "UiTestSupport.h"

#include "platform/MessageBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/VeriDlg.h"
#include "platform/window/VirtualKey.h"
#include "UiShots.h"

namespace {

// Yields null both when no window is active and when the active window is not a Dialog, so callers
// assert on it before use.
Dialog* ActiveDialog() { return dynamic_cast<Dialog*>(Wnd::GetActive()); }

}  // namespace

using MessageDlgTest = UiTest;

TEST_F(MessageDlgTest, AnswersByButtonKeyAndCloseBox)
{
    // One row per way of answering; for example {MsgYesNoCancel, "close", IdCancel} expects the
    // close box of a three-button box to answer Cancel.
    struct Case {
        int buttons;
        const char* act;  // "enter", "escape", "close", "y", "n" or a button id to click
        int answer;
    } cases[] = {
        {MsgOk, "enter", IdOk},          {MsgOk, "escape", IdOk},         {MsgOk, "close", IdOk},
        {MsgOkCancel, "enter", IdOk},    {MsgOkCancel, "escape", IdCancel}, {MsgOkCancel, "2", IdCancel},
        {MsgYesNo, "enter", IdYes},      {MsgYesNo, "escape", IdNo},      {MsgYesNo, "4", IdNo},
        {MsgYesNo, "close", IdNo},       {MsgYesNoCancel, "4", IdNo},     {MsgYesNoCancel, "close", IdCancel},
        {MsgYesNoCancel, "3", IdYes},    {MsgYesNo, "y", IdYes},          {MsgYesNo, "n", IdNo},
        {MsgYesNoCancel, "y", IdYes},    {MsgYesNoCancel, "n", IdNo},
    };
    for (const Case& c : cases) {
        MessageRequest r;
        r.text = "Save changes?";
        r.buttons = c.buttons;
        // The script runs while RunMessageDlg below is blocked in its dialog, so every check
        // inside it sees the live box.
        hb->Script([&] {
            Dialog* d = ActiveDialog();
            ASSERT_TRUE(d);
            const std::string act = c.act;
            if (act == "enter") Key(VKEY_RETURN);
            else if (act == "y") Key('Y');
            else if (act == "n") Key('N');
            else if (act == "escape") Key(VKEY_ESCAPE);
            else if (act == "close") {
                // A close request only queues a message, so Pump is needed before the dialog can
                // see it and end.
                hb->RequestClose(d->Handle());
                Pump();
            } else {
                // Any act that is not a named key or "close" is parsed as a control id, and that
                // button is clicked.
                ClickOn(d->GetItem(std::stoi(act)));
            }
        });
        // On failure, the streamed buttons and act name the failing row.
        EXPECT_EQ(RunMessageDlg(r), c.answer) << c.buttons << " " << c.act;
    }
}

TEST_F(MessageDlgTest, CaptionOwnerIconAndWrappedText)
{
    // The owner must exist before the box opens, so that the box can be centred over it.
    auto owner = std::make_unique<Wnd>();
    ASSERT_TRUE(owner->CreateTopLevel("Owner", {100, 100, 700, 500}, {}, true));
    MessageRequest r;
    r.text = "Canvas resolution is too large for raster image. Please save as a vector file (SVG,EPS,PDF) "
             "and try again with a smaller canvas.";
    r.caption = "Print Error";
    r.icon = MsgIconError;
    r.owner = owner->Handle();
    hb->Script([&] {
        Dialog* d = ActiveDialog();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->GetText(), "Print Error");
        EXPECT_EQ(d->GetOwner(), owner.get());
        const Rect w = d->GetWindowRect(), o = owner->GetWindowRect();
        EXPECT_NEAR(w.CenterPoint().x, o.CenterPoint().x, 1);  // centred over its owner
        EXPECT_LT(w.Width(), 600);                              // the long text wraps
        Pump();
        const PixelBuffer& f = *ws->Frame(d->Handle());
        SaveShot(f, "message_error");
        // The error icon: red disc at the top left, white cross through its middle.
        const int m = d->MapDialogRect(DlgRect{7, 7, 0, 0}).left;
        // m is the dialog's 7-unit left margin converted to pixels; the sampled point lies inside
        // the icon, left of its centre.
        EXPECT_EQ(f.At(m + 4, m + 16) & 0xffffff, 0xc42b1cu);
        // The vertical offset adds the 7-unit top margin in vertical pixels and subtracts m, since
        // dialog units map differently on each axis.
        const uint32_t centre = f.At(m + 16, m + 16 + d->MapDialogRect(DlgRect{0, 7, 0, 0}).top - m);
        EXPECT_EQ(centre, 0xffffffffu);
        Key(VKEY_RETURN);
    });
    EXPECT_EQ(RunMessageDlg(r), IdOk);
}

// A box asked for while a floating panel (or a menu over it) is the active window stands
// over the window the panel belongs to, in its middle; one asked for over a dialog stays
// with the dialog.
TEST_F(MessageDlgTest, OverAPopupTheBoxBelongsToTheWindowItStandsFor)
{
    auto main = std::make_unique<Wnd>();
    ASSERT_TRUE(main->CreateTopLevel("Main", {200, 100, 950, 600}, {}, true));
    auto panel = std::make_unique<Wnd>();
    ASSERT_TRUE(panel->CreatePopup(main.get(), {5, 150, 165, 500}));
    auto menu = std::make_unique<Wnd>();
    ASSERT_TRUE(menu->CreatePopup(panel.get(), {10, 200, 110, 300}));
    auto dlg = std::make_unique<Wnd>();
    WndCreate c;
    c.kind = WndKind::TopLevel;
    c.owner = main->Handle();
    c.rect = {300, 200, 700, 500};
    c.dialog = true;
    ASSERT_TRUE(dlg->Create(c));
    struct Case {
        Wnd* active;
        Wnd* owner;
    } cases[] = {{panel.get(), main.get()}, {menu.get(), main.get()}, {dlg.get(), dlg.get()}};
    for (const Case& k : cases) {
        // Activation is checked right away, so a failure points at the setup, not at the box.
        ws->Activate(k.active->Handle());
        ASSERT_EQ(Wnd::GetActive(), k.active);
        hb->Script([&] {
            Dialog* d = ActiveDialog();
            ASSERT_TRUE(d);
            // Panel and menu both resolve to the main window; only the dialog case keeps the
            // active window as owner.
            EXPECT_EQ(d->GetOwner(), k.owner) << k.active->GetText();
            const Rect w = d->GetWindowRect(), o = k.owner->GetWindowRect();
            EXPECT_NEAR(w.CenterPoint().x, o.CenterPoint().x, 1);
            EXPECT_NEAR(w.CenterPoint().y, o.CenterPoint().y, 1);
            Key(VKEY_ESCAPE);
        });
        MessageRequest r;
        r.text = "Save changes?";
        r.buttons = MsgYesNoCancel;
        // Escape on a Yes/No/Cancel box answers Cancel, in every case.
        EXPECT_EQ(RunMessageDlg(r), IdCancel);
    }
}

TEST_F(MessageDlgTest, TheHookShowsTheWindowOnlyOnADisplay)
{
    // On the headless backend the default answers at once; installed presenters see the icon.
    EXPECT_EQ(ShowMessage("no display here", MsgYesNoCancel), IdCancel);
    std::vector<int> icons;
    SetMessageBoxPresenter([&](const MessageRequest& q) {
        icons.push_back(q.icon);
        return IdYes;
    });
    EXPECT_EQ(ShowMessage("x", MsgYesNo, MsgIconWarning), IdYes);
    // Installing the short form replaces the request presenter installed above, so the error-icon
    // call never reaches the lambda that records icons.
    SetMessagePresenter([](const std::string&, int) { return IdNo; });  // the short form still works
    EXPECT_EQ(ShowMessage("y", MsgYesNo, MsgIconError), IdNo);
    SetMessagePresenter(nullptr);
    // Only the warning call was seen by the recording presenter.
    EXPECT_EQ(icons, std::vector<int>{MsgIconWarning});
}

TEST_F(MessageDlgTest, FatalErrorReportRetryAndCancel)
{
    // The report's lines are separated by CRLF pairs, which the edit splits into lines.
    const std::string report = "Error sequence: si.Create(dx,dy)\r\n\r\nError in line: si.Create(dx,dy)\r\n\r\nError code: 12";
    struct Case {
        const char* act;
        int answer;
    } cases[] = {{"retry", 1}, {"cancel", 2}, {"escape", 2}, {"close", 2}};
    for (const Case& c : cases) {
        hb->Script([&] {
            Dialog* d = ActiveDialog();
            ASSERT_TRUE(d);
            EXPECT_EQ(d->GetText(), "Fatal Error");
            // The client area must be exactly 236 by 172 dialog units once mapped to pixels.
            EXPECT_EQ(d->GetClientRect().GetSize(), d->MapDialogRect(DlgRect{0, 0, 236, 172}).GetSize());
            auto* edit = d->Item<Edit>(1000);
            ASSERT_TRUE(edit);
            EXPECT_EQ(edit->GetText(), report);
            EXPECT_EQ(edit->Lines()[0], "Error sequence: si.Create(dx,dy)");
            EXPECT_EQ(d->GetItemText(1), "Retry");
            EXPECT_EQ(d->GetItemText(2), "Cancel");
            Pump();
            SaveShot(*ws->Frame(d->Handle()), "veri");
            const std::string act = c.act;
            if (act == "retry") ClickOn(d->GetItem(1));
            else if (act == "cancel") ClickOn(d->GetItem(2));
            else if (act == "escape") Key(VKEY_ESCAPE);
            else {
                hb->RequestClose(d->Handle());
                Pump();
            }
        });
        EXPECT_EQ(ShowVeriReport(report), c.answer) << c.act;
    }
}
