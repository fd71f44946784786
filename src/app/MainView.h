// The canvas: a child of the main window that shows the document at the current zoom, centred,
// on a page with a white rim fading into a blue glow, over a grid in the document's background
// colour. It draws into its own image and copies it to the window in one blit; the image is
// rebuilt only when the document's rendering went stale or the size changed.
#pragma once

#include "imaging/SImage.h"
#include "controls/Ruler.h"
#include "controls/ViewScroll.h"
#include "platform/window/Wnd.h"

class MainView : public Wnd {
public:
    static constexpr unsigned kFrameTimer = 2;
    static constexpr unsigned kFramePeriodMs = 100;

    // A visible child with the control id given; nonzero on success.
    int Create(Wnd* parent, const Rect& rect, int id);
    // reset: a new document, so the background and every cached rendering go. In every
    // case the canvas is redrawn at once.
    void UpdateView(int reset);
    // Builds the canvas image for a client size; nonzero on success.
    int DrawToBuf(int dx, int dy);
    // Brings the background image up to date for a client size and the document origin.
    int MakeBackground(int dx, int dy, Point zpos);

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

    LResult WndProc(unsigned msg, WParam w, LParam l) override;

private:
    void Paint();
    void MarkRulers(int x, int y);
    Rect PageFor(int dx, int dy, Point zpos) const;
    void DrawGrid(uint32_t bg);
    void DrawPageSurround();
    void DrawChecker();

    void SetScrollRange(ViewScroll* bar, int half, int lo, int hi);

    ViewScroll* hscr = nullptr;
    ViewScroll* vscr = nullptr;
    Ruler* hrul = nullptr;
    Ruler* vrul = nullptr;
    bool tracking = false;
    SImage si, bi;
    Rect page;
    float gridstep = 0, gridx = 0, gridy = 0;
    bool built = false;
};
