// A short notice beside where the user is typing that leaves the keyboard where it is: an
// owned popup, shown without activation, with a warning icon and the text wrapped. It goes by
// itself after a few seconds, at a click on it, or when the next notice takes its place; every
// key typed meanwhile goes on reaching the window that has the focus. A message box would
// take those keys and drop them.
#pragma once

#include <string>
#include <vector>

#include "platform/window/Wnd.h"

class NoticePopup : public Wnd {
public:
    static constexpr unsigned kShowMs = 6000;

    ~NoticePopup() override;
    // Shows text with its top-left corner at pt (screen pixels), kept on the screen, over
    // owner's top-level window.
    void ShowAt(Wnd* owner, Point pt, const std::string& text);
    void Hide();
    // What it shows; empty while hidden.
    const std::string& Text() const { return text_; }

    LResult WndProc(unsigned msg, WParam w, LParam l) override;

private:
    void Paint();

    std::string text_;
    std::vector<std::string> lines_;
};
