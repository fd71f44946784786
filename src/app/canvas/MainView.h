// The canvas: a child of the main window that shows the document at the current zoom, centred,
// on a page with a white rim fading into a blue glow, over a grid in the document's background
// colour. Mouse input selects, moves and rubber-band selects; keys go to the text holding the
// caret; the right button opens a menu of editing commands.
//
// It draws into its own image and copies only what changed to the window: the document is
// rendered when its cached rendering went stale, and the part of the window presented is the
// damage between the last frame and the new one. A change only asks for a frame; the frame is
// drawn when the message queue is empty, so a fast drag never queues frames that are already
// out of date.
#pragma once

#include "app/canvas/MainViewDamage.h"
#include "app/commands/AppMsg.h"
#include "controls/Ruler.h"
#include "controls/SMenu.h"
#include "controls/ViewScroll.h"
#include "imaging/SImage.h"
#include "platform/ui/NoticePopup.h"
#include "platform/window/Wnd.h"

#include <memory>
#include <vector>

class PqObj;
class PqScene;
class PqText;
class SceneEdit;

class MainView : public Wnd {
public:
    static constexpr unsigned kFrameTimer = 2;
    static constexpr unsigned kFramePeriodMs = 100;
    static constexpr int kFramePhases = 10;
    // The phase at which a freshly edited text shows its caret on the next tick.
    static constexpr int kEditPhase = 5;
    // Keys further apart than this begin a new run of typing, a new undo step.
    static constexpr uint64_t kTypingPauseMs = 2000;
    // Context-menu rows. The rows the main window runs have the Edit menu's ids, which the
    // canvas posts to it.
    enum : int {
        CM_NEWTEXT = EDIT_NEWTEXT, CM_NEWSHAPE = EDIT_NEWSHAPE, CM_IMPORT = EDIT_IMPORT, CM_SELECTALL = 4,
        CM_BACKGROUND = EDIT_IMGOPT,
        CM_DUPLICATE = 10, CM_REMOVE = 11, CM_GROUP = 12, CM_UNGROUP = 13, CM_FRONT = 14,
        CM_BACK = 15, CM_CENTER = 16, CM_STYLES = 20, CM_TEXT = 21, CM_SAVESTYLE = 22,
        CM_HIT0 = 100,
    };
    // The mouse modes.
    enum : int { MODE_IDLE = -1, MODE_PRESSED = 0, MODE_MOVING = 1, MODE_BAND = 2 };

    MainView();
    ~MainView() override;

    // A visible child with the control id given, and the frame timer; nonzero on success.
    int Create(Wnd* parent, const Rect& rect, int id);
    // reset: a new document, so the background and every cached rendering go and the scroll
    // bars return to 0. In every case the canvas is redrawn at once.
    void UpdateView(int reset);
    // Builds the canvas image for a client size; nonzero on success.
    int DrawToBuf(int dx, int dy);
    // Brings the background image up to date for a client size and the document origin.
    int MakeBackground(int dx, int dy, Point zpos);

    // The mouse state machine (client coordinates, MF_* flags); the last two answer nonzero
    // when the canvas must be redrawn.
    void OnMouseDown(unsigned flags, int x, int y);
    int OnMouseMove(unsigned flags, int x, int y);
    int OnMouseUp(unsigned flags, int x, int y);
    void OnDoubleClick();
    // Abandons the press or drag under way (Escape): the document is left as the press found it. false when no gesture was under way.
    bool CancelGesture();
    // Ends the press or drag under way where it stands, as a release there would: a command
    // that comes in the middle of it (a shortcut) then acts on the document the drag left,
    // with the move as a step of its own. The moves and the release that follow end nothing.
    // false when no gesture was under way.
    bool EndGesture();
    // The context menu at a client point, and what its rows do.
    void ShowContextMenu(Point p);
    void OnMenuCommand(int id);

    // The main window's scroll bars, which report to the canvas.
    void SetScrollBars(ViewScroll* h, ViewScroll* v)
    {
        hscr = h;
        vscr = v;
    }
    // The rulers, which follow the zoom and the scroll position and mark the mouse.
    void SetRulers(Ruler* h, Ruler* v)
    {
        hrul = h;
        vrul = v;
    }
    // Both scroll bars back to position 0.
    void ResetScroll();

    const SImage& Image() const { return si; }
    // The client rectangle the page occupies in the background.
    const Rect& PageRect() const { return page; }
    int Mode() const { return mode; }
    int Phase() const { return phase; }
    Point StartPoint() const { return start; }
    Point CurrentPoint() const { return cur; }
    // The refusal of a typed character on screen, beside the typing.
    const NoticePopup& Refusal() const { return refusal; }
    // The open context menu, or null.
    SMenu* Menu() const { return menu && menu->open ? menu.get() : nullptr; }
    const std::vector<PqObj*>& HitList() const { return hits; }
    // What the last frame changed on the window, in client pixels, and how many frames
    // were drawn.
    const Rect& LastDamage() const { return lastdamage; }
    int Frames() const { return frames; }

    LResult WndProc(unsigned msg, WParam w, LParam l) override;

private:
    void Paint();
    // Asks for a frame; it is drawn when the queue is empty (now, with now).
    void RequestFrame(bool now = false);
    void MarkRulers(int x, int y);
    void ComputeScrollRanges(int dx, int dy);
    void SetScrollRange(ViewScroll* bar, int half, int lo, int hi);
    Rect BandRect() const;
    // What the canvas shows with the document's origin at zpos.
    ViewFrame Snapshot(const std::vector<const PqObj*>& changed, Point zpos) const;
    // The frame drawn only where it changes (false when it cannot be), or drawn whole; now
    // is what it shows.
    bool DrawPart(const std::vector<const PqObj*>& changed, Point zpos, ViewFrame& now);
    bool DrawWhole(const std::vector<const PqObj*>& changed, Point zpos, ViewFrame& now);

    Rect PageFor(int dx, int dy, Point zpos) const;
    void DrawGrid(uint32_t bg);
    void DrawPageSurround();
    void DrawChecker();

    void OnTimer();
    LResult OnKey(unsigned msg, WParam w, LParam l);
    void OnLeftDown(unsigned flags, Point p);
    void OnLeftUp(unsigned flags, Point p);
    void OnCaptureLost();
    void OnMouseLeave();
    void AddMenuRows(SMenu& m, int n, int t, int s);
    void PickHit(int k);
    void PostToMain(unsigned msg, WParam w = 0, LParam l = 0);

    ViewScroll* hscr = nullptr;
    ViewScroll* vscr = nullptr;
    Ruler* hrul = nullptr;
    Ruler* vrul = nullptr;
    bool buttondown = false;
    bool captured = false;
    bool tracking = false;
    int phase = 0;
    int mode = MODE_IDLE;
    Point start, cur;
    // A gesture's writes, from the press to the release, are one edit: the drag's moves go
    // into it without a notice each (the frames keep up with the mouse), and the release's
    // commit takes its one step; the notice comes once, when the gesture ends.
    std::unique_ptr<SceneEdit> gesture;
    // The objects selected at the press, which a cancelled gesture selects again.
    std::vector<PqObj*> presssel;
    SImage si, bi;
    Rect page;
    float gridstep = 0, gridx = 0, gridy = 0;
    uint32_t bgkey = 0;     // the background colour bi was built in
    int32_t transkey = -1;  // and its transparency
    bool built = false;
    // Counts the background's rebuilds, so that a frame knows the whole canvas changed.
    uint64_t bgbuilds = 0;
    std::unique_ptr<SMenu> menu;
    NoticePopup refusal;
    std::vector<PqObj*> hits;
    // What the window shows, to tell the next frame's damage.
    ViewFrame shown;
    Rect lastdamage;
    int frames = 0;
    // A frame was asked for by invalidating this one pixel since the last paint.
    static constexpr Rect kRequestPixel{0, 0, 1, 1};
    bool requested = false;
    // The run of typing under way (the document's run named by its text) and the time of its
    // last key. A click ends it.
    struct TypingRun {
        const PqText* text = nullptr;
        uint64_t last = 0;
    } typing;
    // A pause or a click ends the run of typing; the text t keeps the run going.
    void EndTyping(PqScene& doc, const PqText* t, uint64_t now);
};
