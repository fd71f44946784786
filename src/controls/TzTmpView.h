// The template wall of the template library: one collection's templates packed into a grid of
// square cells, each in a block that suits its aspect, drawn as thumbnails over the owner's
// background, scrolled by the owner's vertical scroll bar. The template under the mouse is
// framed; a press on a template chooses it, and OpenSelected copies it out for the document.
//
// A thumbnail is rendered once for each size its block takes and kept, so scrolling and
// hovering only composite kept pictures.
#pragma once

#include "controls/BaseButton.h"
#include "scene/TemplateFile.h"

#include <map>

class ViewScroll;

class TzTmpView : public BaseButton {
public:
    static constexpr int kDefaultMode = 3;

    TzTmpView();
    ~TzTmpView() override;

    // The owner's scroll bar and background image (bgi's origin at offset in this view's
    // client pixels); the owner keeps both alive.
    void SetScroll(ViewScroll* bar) { scr = bar; }
    void SetBgImage(const SImage* image, Point offset);

    // Loads the built-in collection of a category code ("bst") and arranges it with mode
    // (-1: the last mode). A collection that cannot be read says so; the wall then shows
    // what was read, usually nothing.
    Outcome Load(const char* file, int mode);
    // Mode 4: ten columns; 3: nine, compact; other: nine. -1 keeps the last mode.
    void Arrange(int mode);
    // Reorders template index of the collection (TemplateFile::Op) and shows the new order.
    Outcome MoveItem(int index, int how);
    // Moves template index into the collection of another category code.
    Outcome MoveItemToFile(int index, const char* file);
    // Copies the template chosen by the last press into into (which the caller makes the
    // document), centred on its origin: 1, or 0 when the press was not on a template.
    int OpenSelected(PqSceneHolder& into);

    // The keyboard: frames the next (dx 1) or previous (dx -1) template, or the nearest one
    // in the row below (dy 1) or above (dy -1), the first when none is framed, and scrolls
    // the wall to show it. False when there is no template to frame.
    bool Step(int dx, int dy);
    // The framed template becomes the chosen one, as a press on it would make it.
    void ChooseFramed() { chosen = hovered; }
    // Frames the template under client point p again: after a scroll the thumbnails have
    // moved under a pointer that did not.
    void HoverAt(Point p);

    // The template whose thumbnail holds the client point p at the present scroll position,
    // or -1.
    int HitTest(Point p) const;
    // A template's thumbnail rectangle in client pixels at the present scroll position.
    Rect ViewRect(int index) const;
    // Thumbnails rendered since the view was made (each is kept for its size).
    int RenderCount() const { return renders; }

    void Draw(PaintDc& dc, const Rect& client) override;
    int OnMouseMove(unsigned flags, int x, int y) override;
    int OnMouseLeave() override;
    int OnLButtonDown(unsigned flags, int x, int y) override;
    LResult WndProc(unsigned msg, WParam w, LParam l) override;

    ViewScroll* scr = nullptr;
    const SImage* bgi = nullptr;
    Point bgoffset;
    TemplateFile templates;
    int mode = kDefaultMode;
    int margin = 10;
    int gap = 5;
    float cell = 0;
    int hovered = -1;
    int chosen = -1;  // the template under the last press
    int columns = 9;

private:
    struct Thumb {
        Size size;
        SImage image;  // the template alone, transparent around it
    };
    // Templates without a canvas side have no block and are never shown.
    bool Shown(int index) const;
    int ScrollPos() const;
    const SImage* ThumbOf(TmpScene& t, Size size);
    void RenderThumb(TmpScene& t, Thumb& th);
    void DrawTemplate(SImage& si, int index);
    void SetHovered(int index);
    // The template next to from in the direction (dx, dy), or from when there is none.
    int Neighbour(int from, int dx, int dy) const;
    void ScrollIntoView(int index);
    void Forget();

    std::map<const TmpScene*, Thumb> thumbs;
    int renders = 0;
};
