// The Styles Library gallery: the samples of one style-library entry in a grid, drawn once
// into a cached image that is rebuilt only when the size or the entry changes. A press on a
// sample applies its style to the selected shapes and texts; with none selected a small
// menu offers a new shape or text with that style. Either way the parent then hears
// WMU_LIBPICK (0, 0) (also after "Cancel").
#pragma once

#include "controls/BaseButton.h"
#include "controls/SMenu.h"

#include <memory>

class PqObj;

class StyleLibCtrl : public BaseButton {
public:
    static constexpr int IDC_STYLE_LIB_CTRL = 1341;
    // Rows of the menu shown when nothing is selected.
    enum : int { ROW_NEWSHAPE = 1, ROW_NEWTEXT = 2, ROW_CANCEL = 3 };
    // The rows that make a new object are commands of the application, which only the window
    // owning the gallery knows: add puts row ROW_NEWSHAPE or ROW_NEWTEXT into a menu with its
    // text, icon and state (AddText's result); run makes the row's object, selected alone,
    // within the edit the gallery holds open, so the style it then applies joins that step.
    // Without them the menu offers no new object.
    struct NewRows {
        int (*add)(SMenu& menu, int row) = nullptr;
        void (*run)(int row) = nullptr;
    };

    StyleLibCtrl();
    ~StyleLibCtrl() override;

    int Create(Wnd* parent, const Rect& r);
    // The thumbnails are built again at the next paint.
    void MarkStale() { drawncat = -1; }

    LResult WndProc(unsigned msg, WParam w, LParam l) override;
    void Draw(PaintDc& dc, const Rect& client) override;
    int OnMouseMove(unsigned flags, int x, int y) override;
    int OnMouseLeave() override;
    int OnLButtonDown(unsigned flags, int x, int y) override;

    // Fills the menu shown when a style is picked with nothing selected.
    void AddMenuRows(SMenu& m) const;

    // The cell (column, row) holding a client point, or (-1, -1).
    void CellAt(Point p, int& col, int& row) const;
    // The cell's rectangle: its float edges rounded.
    Rect CellRect(int col, int row) const;

    int cachedw = 0, cachedh = 0;
    int drawncat = 0;
    int category = 0;
    int cols = 0, rows = 0;
    int hovcol = -1, hovrow = -1;
    float cellw = 0, cellh = 0;
    SImage img;
    std::unique_ptr<SMenu> menu;
    std::unique_ptr<PqObj> pending;
    NewRows newrows;
    // How many times the thumbnails were built: lets the tests tell a rebuild from a redraw.
    int builds = 0;

private:
    void BuildThumbnails(int w, int h);
    void OpenMenu(Point screenPt);
    void ApplyToNew(int row);
    void Finish();
};
