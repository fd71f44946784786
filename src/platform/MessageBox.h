// Message boxes. While a window system runs on a display, messages show in a real message
// window over the active window; otherwise they go to standard error and are answered with the
// choice that changes nothing. Tests install scripted answers with a presenter.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum MessageButtons { MsgOk = 0, MsgOkCancel = 1, MsgYesNo = 2, MsgYesNoCancel = 3 };
enum MessageAnswer { IdOk = 1, IdCancel = 2, IdYes = 3, IdNo = 4 };
enum MessageIcon { MsgIconNone = 0, MsgIconError = 1, MsgIconWarning = 2, MsgIconInfo = 3, MsgIconQuestion = 4 };

// A button of its own word in place of those of buttons: the answer it gives and its label.
struct MessageButton {
    int answer;
    std::string label;
};

// Everything one message box shows.
struct MessageRequest {
    std::string text;
    std::string caption;  // empty: the program's name
    int buttons = MsgOk;  // also what closing the box answers (NeutralAnswer)
    int icon = MsgIconNone;
    uint32_t owner = 0;   // the window it belongs to (a window handle); 0: the active window
    // When given, the buttons shown, in this order, each answering one of the answers of
    // buttons: a question whose answers "Yes" and "No" would not name.
    std::vector<MessageButton> named;
};

// Shows text with the buttons (and icon) and answers the button chosen.
int ShowMessage(const std::string& text, int buttons = MsgOk, int icon = MsgIconNone);
int ShowMessage(const MessageRequest& request);

// The answer that changes nothing: Cancel where there is one, else No, else OK.
int NeutralAnswer(int buttons);

using MessagePresenter = std::function<int(const std::string& text, int buttons)>;
using MessageBoxPresenter = std::function<int(const MessageRequest& request)>;
// Installs a presenter; nullptr restores the default. The short form sees text and buttons.
void SetMessagePresenter(MessagePresenter presenter);
void SetMessageBoxPresenter(MessageBoxPresenter presenter);
