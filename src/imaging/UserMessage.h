// A message for the user with an OK button, such as a file that could not be opened. The
// dialog layer installs the real message box; until then (and in tests, which record the
// text) the message goes to standard error.
#pragma once

#include <functional>
#include <string>

void UserMessage(const std::string& text);

using UserMessagePresenter = std::function<void(const std::string& text)>;
// Installs the presenter; an empty one restores the default.
void SetUserMessagePresenter(UserMessagePresenter p);
