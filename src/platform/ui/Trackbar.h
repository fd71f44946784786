// A horizontal trackbar: a channel with a thumb between a minimum and a maximum. Arrow keys
// move by one, Page Up/Down by a page (a fifth of the range), Home/End to the ends; the mouse
// drags the thumb or pages toward a press in the channel. Every move by the user is reported
// to the parent with MSG_HSCROLL (line, page, thumb track/position, top, bottom, then end);
// SetPos by the program reports nothing.
#pragma once

#include "platform/ui/Control.h"

class Trackbar : public Control {
public:
    void SetRange(int min, int max);
    int GetRangeMin() const { return min_; }
    int GetRangeMax() const { return max_; }
    void SetPos(int pos);  // clamped to the range
    int GetPos() const { return pos_; }
    int PageSize() const;

    LResult WndProc(unsigned msg, WParam w, LParam l) override;

protected:
    void Paint(Dc& dc) override;

private:
    int CenterY() const;
    Rect Channel() const;
    Rect ThumbRect(int pos) const;
    int PosAt(int x) const;
    void UserMove(int pos, unsigned code);
    bool KeyDown(unsigned vkey);
    void Report(unsigned code);

    int min_ = 0, max_ = 100, pos_ = 0;
    bool dragging_ = false;
    int grab_ = 0;  // pointer offset inside the thumb while dragging
};
