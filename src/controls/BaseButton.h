// The base of every owner-drawn control. It turns raw mouse input into the control messages
// posted to its parent (carrying its control id) and into calls of a few virtual handlers,
// keeps the hover and pressed state, repeats clicks while an auto-repeat control is held,
// tracks drags while it holds the capture, and paints by calling Draw. A control never calls
// its owner; the owner acts on the posted messages.
//
// Each control draws into an SImage of its client size, starting from a plain colour or
// from a copy of its owner's background image under itself (DrawBackground), and copies it
// to the window in one blit.
#pragma once

#include "controls/CtrlMsg.h"
#include "imaging/SImage.h"
#include "platform/window/Wnd.h"

#include <cstdint>

class PaintDc;

class BaseButton : public Wnd {
public:
    static constexpr unsigned kRepeatTimer = 1;
    static constexpr unsigned kRepeatMs = 100;

    BaseButton();
    ~BaseButton() override;

    // A visible child of parent at r (parent client pixels) with control id id; param1 and
    // param2 are the subclass's own (an arrow's direction, a ruler's orientation).
    int Create(Wnd* parent, const Rect& r, int id, int param1 = 0, int param2 = 0);
    // The class of the window Create makes: CLASS_DBLCLKS for double clicks, and the cursor.
    // The default is no double clicks and the arrow; call before Create.
    void RegisterWndClass(unsigned style, Cursor cursor);
    // Disabling ends a repeat, the capture and the pressed and hover states. Redraws.
    void Enable(int on);
    // Fetches a built-in picture as the icon, dimmed to 150/256; a null name keeps the icon.
    int LoadIcon(const char* name);
    int ShowIcon(int show);
    // The owner's background image that DrawBackground copies from; the owner keeps it alive.
    void SetBackground(const SImage* bsi);
    // Copies the part of the background image under this control into si.
    int DrawBackground(SImage& si) const;
    // Draws hot and pressed whatever the mouse does (the button a menu opened from) until
    // ShowNormal.
    void ShowPressed();
    void ShowNormal();
    void RedrawNow();
    // Marks the button as holding the keyboard focus (a dotted frame inside its edge); redraws.
    void SetFocusMark(bool on);
    bool FocusMark() const { return focusMark_; }

    LResult WndProc(unsigned msg, WParam w, LParam l) override;

    // Handlers; a nonzero result redraws the control now.
    virtual void Draw(PaintDc& dc, const Rect& client);
    virtual int OnMouseLeave();
    virtual int OnMouseMove(unsigned flags, int x, int y);
    virtual int OnLButtonDown(unsigned flags, int x, int y);
    virtual int OnLButtonDblClk(unsigned flags, int x, int y);
    virtual int OnLButtonUp(unsigned flags, int x, int y);
    virtual int OnRButtonDown(unsigned flags, int x, int y);
    // The cursor moved by (dx, dy) screen pixels during a captured drag.
    virtual void OnDrag(int dx, int dy);
    // Timers other than a running auto-repeat.
    virtual void OnTimer(unsigned id);

    SImage icon;
    int iconshown = 1;
    const SImage* bsi = nullptr;
    float nx = 0, ny = 0;  // the last press or drag point, each 0..1 across the client area
    int hover = 0;
    int drawnhot = 0;
    int pressed = 0;
    int drawnpressed = 0;
    int captured = 0;
    int param1 = 0, param2 = 0;
    int created = 0;
    int autorepeat = 0;
    int enabled = 1;
    unsigned rtimer = 0;   // the running repeat timer's id, 0 when none
    unsigned ticks = 0;    // repeat ticks since the press
    int forced = -1;       // -1: hot and pressed follow the mouse; else both drawn so
    Point lastcursor;      // screen position at the last press or drag step

protected:
    // Posts a control message with this control's id to the parent.
    void Notify(unsigned msg, LParam l = 0);
    // The drag step of a press (start 1) or of a captured move.
    void TrackDrag(int x, int y, int start);
    // Overlays the icon at p when it is loaded and shown.
    void DrawIcon(SImage& si, Point p) const;
    // Creates si of the client size filled with color.
    static int NewImage(SImage& si, const Rect& client, uint32_t color);
    // Copies si to the window.
    static void Present(PaintDc& dc, const SImage& si);

private:
    void Init();
    void StopRepeat();
    // The capture went away without a release of the button: the press ends as if released.
    void CaptureLost();
    LResult MouseMsg(unsigned msg, unsigned flags, int x, int y);

    WndClass cls_;
    bool focusMark_ = false;
};
