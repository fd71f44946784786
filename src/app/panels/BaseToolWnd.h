// The base of the floating panels: a popup owned by the main window (it stays above it) with
// an owner-drawn title bar that moves it, borders on the left, right and bottom that resize it
// where its flags allow, size limits, and a table of anchored children placed again whenever
// the panel's size changes.
//
// An anchor locates each edge of a child: a value of 0 or more counts from the left (top)
// edge, a negative one from the right (bottom) edge, -1 being the edge itself. Unless the
// entry is exact a margin is added first: 10 pixels at the sides and below, and the title's
// height T(25) at the top.
#pragma once

#include "controls/ToolBorder.h"
#include "controls/ToolTitle.h"
#include "platform/window/Wnd.h"

enum : int { BSZ_NONE = 0, BSZ_ALL = 3 };

class BaseToolWnd : public Wnd {
public:
    enum : int {
        IDC_TITLE_CTRL = 1005,
        IDC_BORDER_CTRL1 = 1006,
        IDC_BORDER_CTRL2 = 1007,
        IDC_BORDER_CTRL3 = 1008,
    };
    static constexpr int kMaxAnchors = 20;

    struct Anchor {
        Rect r;
        Wnd* child = nullptr;
        int exact = 0;
    };

    BaseToolWnd();
    ~BaseToolWnd() override;

    // A visible popup owned by parent at the screen rectangle r, captioned title, with the
    // title bar (icon iname) and the three borders. Nonzero on success.
    int Create(Wnd* parent, const char* title, const Rect& r, int bsz, const char* iname);
    // Appends an entry and answers its place in the present client size; the caller then
    // creates the child there. Past kMaxAnchors the entry is refused (a traced failure).
    Rect AddAnchor(const Rect& r, Wnd* child, int exact);
    Rect AnchorRect(int n, int w, int h) const;
    // The rule itself: anchor a placed in a client of w by h.
    static Rect PlaceAnchor(Rect a, int exact, int w, int h);
    // Height of the title bar: T(25).
    static int TitleHeight();

    void SetLimits(int minw, int minh, int maxw, int maxh);

    LResult WndProc(unsigned msg, WParam w, LParam l) override;
    // A panel has no keys of its own: the main window's shortcuts work over it too.
    bool PreTranslateMsg(Msg& m) override;

    Anchor anchors[kMaxAnchors];
    int nanchors = 0;
    int minw = 0, minh = 0, maxw = 4000, maxh = 3000;
    ToolTitle ttl;
    ToolBorder tb1, tb2, tb3;
    int bsz = BSZ_NONE;

private:
    void PlaceChildren(int w, int h);
    // A drag of the title or a border: the window follows the cursor from where the press
    // found it, so a drag that met a size limit picks up again where the cursor is.
    void OnDrag(int id, LParam delta);
    void RedrawMain();

    int dragid = 0;
    Point dragcursor;
    Rect dragrect;
};
