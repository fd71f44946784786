// Up-down arrows beside a buddy field. With UPDOWN_AUTOBUDDY the buddy is the window created
// just before it; UPDOWN_ALIGNRIGHT moves the arrows onto the buddy's right edge and narrows
// the buddy by their width; UPDOWN_SETBUDDYINT writes the position into the buddy as a plain
// integer (no thousands separators) and reads it back from there; UPDOWN_ARROWKEYS lets the
// up and down keys in the buddy step it. Each step by the user is reported to the parent with
// MSG_VSCROLL (SCROLL_THUMBPOSITION and the new position, then SCROLL_END).
#pragma once

#include "platform/ui/Control.h"

class UpDown : public Control {
public:
    void SetRange(int min, int max);
    int GetRangeMin() const { return min_; }
    int GetRangeMax() const { return max_; }
    // Clamped to the range; writes the buddy's text with UPDOWN_SETBUDDYINT. Reports nothing.
    void SetPos(int pos);
    // The position, read from an integer buddy when it holds a number (clamped).
    int GetPos() const;
    // Attaches (and with UPDOWN_ALIGNRIGHT places itself on) a buddy; nullptr detaches.
    void SetBuddy(Wnd* buddy);
    Wnd* GetBuddy() const;
    bool IsTabStop() const override { return false; }

    LResult WndProc(unsigned msg, WParam w, LParam l) override;

protected:
    void Paint(Dc& dc) override;
    void OnCreated() override;

private:
    void Step(int delta);
    void WriteBuddy();

    int min_ = 0, max_ = 100, pos_ = 0;
    WndHandle buddy_ = 0;
    int pressed_ = 0;  // +1 upper arrow, -1 lower arrow held
};
