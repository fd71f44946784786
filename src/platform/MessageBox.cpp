/*
 * Sends every message through one replaceable presenter kept in a function-local static. The
 * default opens a dialog on a real backend; with no window system, or the headless one, it prints
 * the text to standard error and returns NeutralAnswer.
 */
#include "platform/MessageBox.h"

#include <cstdio>
#include <cstring>

#include "platform/ui/MessageDlg.h"
#include "platform/window/WindowSystem.h"

namespace {

int DefaultPresenter(const MessageRequest& r)
{
    // A display shows a real window; the headless backend of the tests never blocks on one.
    WindowSystem* ws = WindowSystem::Get();
    if (ws && std::strcmp(ws->GetBackend().Name(), "headless") != 0) return RunMessageDlg(r);
    std::fprintf(stderr, "%s\n", r.text.c_str());
    return NeutralAnswer(r.buttons);
}

MessageBoxPresenter& Presenter()
{
    static MessageBoxPresenter p = DefaultPresenter;
    return p;
}

} // namespace

int NeutralAnswer(int buttons)
{
    switch (buttons) {
    case MsgOkCancel: case MsgYesNoCancel: return IdCancel;
    case MsgYesNo: return IdNo;
    default: return IdOk;
    }
}

int ShowMessage(const MessageRequest& request) { return Presenter()(request); }

int ShowMessage(const std::string& text, int buttons, int icon)
{
    MessageRequest r;
    r.text = text;
    r.buttons = buttons;
    r.icon = icon;
    return ShowMessage(r);
}

void SetMessageBoxPresenter(MessageBoxPresenter presenter)
{
    // An empty presenter restores the default, so the stored function is never empty when called.
    Presenter() = presenter ? std::move(presenter) : MessageBoxPresenter(DefaultPresenter);
}

void SetMessagePresenter(MessagePresenter presenter)
{
    if (!presenter) {
        SetMessageBoxPresenter(nullptr);
        return;
    }
    // The short form is wrapped to see only text and buttons; caption, icon, owner and named
    // buttons never reach it.
    SetMessageBoxPresenter([p = std::move(presenter)](const MessageRequest& r) { return p(r.text, r.buttons); });
}
