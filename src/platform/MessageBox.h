// Message boxes. Until the window system installs its own presenter, messages go to standard
// error and are answered with the choice that changes nothing; tests install scripted answers.
#pragma once

#include <functional>
#include <string>

enum MessageButtons { MsgOk = 0, MsgOkCancel = 1, MsgYesNo = 2, MsgYesNoCancel = 3 };
enum MessageAnswer { IdOk = 1, IdCancel = 2, IdYes = 3, IdNo = 4 };

// Shows text with the buttons and answers the button chosen.
int ShowMessage(const std::string& text, int buttons = MsgOk);

using MessagePresenter = std::function<int(const std::string& text, int buttons)>;
// Installs the presenter; nullptr restores the default.
void SetMessagePresenter(MessagePresenter presenter);
