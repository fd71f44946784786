/*
 * Shows the samples of the current style category as a grid and turns a press on a sample into a
 * style applied. Draw rebuilds the cached image through BuildThumbnails whenever the client size
 * or the category differs from the last build. That build also sets the column and row counts and
 * the float cell sizes that CellRect, CellAt and the hover highlight share. A press stores the
 * cell's object in pending and either copies its styles to the selection at once or opens a menu.
 * WndProc ends the menu's pick, and Finish drops pending and posts WMU_LIBPICK.
 */
#include "controls/StyleLibCtrl.h"

#include "controls/UiEnv.h"
#include "imaging/Veri.h"
#include "platform/window/PaintDc.h"
#include "scene/IRound.h"
#include "scene/PqScene.h"
#include "scene/PqStyleLib.h"
#include "scene/PqText.h"
#include "scene/SceneEdit.h"
#include "scene/ShapeLib.h"
#include "scene/StBase.h"

namespace {

constexpr uint32_t kBack = 0xFFE0E8EE;
constexpr uint32_t kHot = 0xFFECECF1;

} // namespace

StyleLibCtrl::StyleLibCtrl() = default;

StyleLibCtrl::~StyleLibCtrl()
{
    // The menu's window reports to this control: it goes first.
    menu.reset();
    Destroy();
}

int StyleLibCtrl::Create(Wnd* parent, const Rect& r)
{
    return VERI_T("BaseButton::Create(p,r,IDC_STYLE_LIB_CTRL)", BaseButton::Create(parent, r, IDC_STYLE_LIB_CTRL));
}

void StyleLibCtrl::BuildThumbnails(int w, int h)
{
    // Size and category are recorded first, so a grid too small for any cell is not rebuilt at
    // every paint.
    cachedw = w;
    cachedh = h;
    drawncat = category;
    ++builds;
    VERI_T("img.Create(dx,dy,0)", img.Create(w, h, 0));
    const int n = UiEnv::T(40);
    // One cell is UiEnv::T(40) pixels. Example: at a T(40) of 40, a 250x130 gallery has 6 columns
    // and 3 rows, and each cell is 41.67x43.33.
    cols = n > 0 ? w / n : 0;
    rows = n > 0 ? h / n : 0;
    // A gallery narrower or lower than one cell has no grid at all.
    if (cols <= 0 || rows <= 0) {
        cols = rows = 0;
        cellw = cellh = 0;
        return;
    }
    cellw = float(w) / float(cols);
    cellh = float(h) / float(rows);
    const int size = UiEnv::T(30);
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            // MakeItem is given the cell and the grid's shape; a null item leaves that cell blank.
            std::unique_ptr<PqObj> item = StBase::stlib.MakeItem(category, j, i, rows, cols);
            if (!item) continue;
            // The sample sits at the cell's centre: column 0 in the example above is at
            // IROUND(20.83) = 21.
            const Point centre(IROUND((i + 0.5) * cellw), IROUND((j + 0.5) * cellh));
            VERI_T("StBase::stlib.DrawItem(img,pt,item,size)", StBase::stlib.DrawItem(img, centre, item.get(), size));
        }
    }
}

Rect StyleLibCtrl::CellRect(int col, int row) const
{
    // Neighbouring cells share rounded edges: column 0 ends at IROUND(41.67) = 42, where column 1
    // begins.
    return Rect(IROUND(col * cellw), IROUND(row * cellh), IROUND((col + 1) * cellw), IROUND((row + 1) * cellh));
}

void StyleLibCtrl::CellAt(Point p, int& col, int& row) const
{
    // A linear scan over all cells; with no grid, the result is (-1, -1).
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i)
            if (CellRect(i, j).PtInRect(p)) {
                col = i;
                row = j;
                return;
            }
    col = row = -1;
}

void StyleLibCtrl::Draw(PaintDc& dc, const Rect& client)
{
    const int w = client.Width(), h = client.Height();
    SImage si;
    NewImage(si, client, kBack);
    if (w != cachedw || h != cachedh || category != drawncat) BuildThumbnails(w, h);
    // Separator lines go only at inner edges, so the loops start at 1.
    for (int i = 1; i < cols; ++i) si.ShadeVLine(IROUND(i * cellw), 1, h - 1, -8);
    for (int j = 1; j < rows; ++j) si.ShadeHLine(IROUND(j * cellh), 1, w - 1, -8);
    // The hover may belong to a larger grid built before a resize, so it is checked against the
    // current counts.
    if (hovcol >= 0 && hovrow >= 0 && hovcol < cols && hovrow < rows) {
        Rect r = CellRect(hovcol, hovrow);
        // Grown by 2 pixels, so the highlight also covers the separator lines around the cell.
        r.InflateRect(2, 2);
        si.FillRect(r, kHot);
        si.ShadeFrame2(r, 15, 2, 3, 50);
    }
    // The cached samples go over the highlight, so the lit cell still shows its sample.
    VERI_T("si.Overlay(img,CPoint(0,0),0)", si.Overlay(img, Point(0, 0), 0));
    si.ShadeFrame(client, 2 | 4 | 8, 2, 50);
    Present(dc, si);
}

int StyleLibCtrl::OnMouseMove(unsigned, int x, int y)
{
    CellAt(Point(x, y), hovcol, hovrow);
    return 1;
}

int StyleLibCtrl::OnMouseLeave()
{
    // No cell stays lit once the cursor has gone.
    hovcol = hovrow = -1;
    return 1;
}

int StyleLibCtrl::OnLButtonDown(unsigned, int x, int y)
{
    // The cell is found from the press point itself rather than from the last hover.
    CellAt(Point(x, y), hovcol, hovrow);
    if (hovcol < 0 || hovrow < 0) return 1;
    // Any earlier pending item is replaced here.
    pending = StBase::stlib.MakeItem(category, hovrow, hovcol, rows, cols);
    // An empty cell has no style to give.
    if (!pending) return 1;
    PqScene* doc = StBase::gscene;
    if (!doc) return 1;
    // Shapes and texts count together: one selected object of either kind takes the style at once.
    if (doc->CountSelected(PQO_SHAPE) + doc->CountSelected(PQO_TEXT) > 0) {
        doc->CopyStyles(pending.get());
        Finish();
    } else {
        // pending stays alive until the menu reports a row to WndProc.
        OpenMenu(ClientToScreen(Point(x, y)));
    }
    return 1;
}

void StyleLibCtrl::AddMenuRows(SMenu& m) const
{
    VERI_T("m.AddText(-1,\"No Shapes Selected\",\"exclamation_2.png\",4)",
           m.AddText(-1, "No Shapes Selected", "exclamation_2.png", MenuButton::kCaption));
    // The new-object rows appear only when the owner has supplied add.
    if (newrows.add) {
        VERI_T("m.Separator()", m.Separator());
        VERI_T("newrows.add(m,ROW_NEWSHAPE)", newrows.add(m, ROW_NEWSHAPE));
        VERI_T("newrows.add(m,ROW_NEWTEXT)", newrows.add(m, ROW_NEWTEXT));
    }
    VERI_T("m.Separator()", m.Separator());
    // The Cancel row reaches WndProc like any other row and only ends the pick.
    VERI_T("m.AddText(3,\"Cancel\")", m.AddText(ROW_CANCEL, "Cancel"));
}

void StyleLibCtrl::OpenMenu(Point screenPt)
{
    menu = std::make_unique<SMenu>();
    AddMenuRows(*menu);
    VERI_T("menu->Create(this,pt)", menu->Create(this, screenPt));
}

// The row's new object with the pending style: one undo step for the whole change.
void StyleLibCtrl::ApplyToNew(int row)
{
    PqScene* doc = StBase::gscene;
    if (!doc || !newrows.run) return;
    SceneEdit edit(*doc);
    // The object count before run is the only way to tell whether run made anything.
    const int before = doc->GetCount();
    newrows.run(row);
    // A row that made nothing (its library shape is missing) leaves nothing to style.
    if (doc->GetCount() == before) return;
    // Within this edit the document's own copy of the styles joins its step.
    doc->CopyStyles(pending.get());
    doc->Invalidate();
}

void StyleLibCtrl::Finish()
{
    // Dropping pending makes any later menu report go to BaseButton instead of being handled here.
    pending.reset();
    if (Wnd* p = GetParent()) p->PostMsg(WMU_LIBPICK, 0, 0);
}

LResult StyleLibCtrl::WndProc(unsigned msg, WParam w, LParam l)
{
    // Only the gallery's own menu, and only while a pick is pending, is handled here; every row,
    // Cancel included, ends with Finish.
    if (msg == WMU_MENUCMD && pending && menu && reinterpret_cast<SMenu*>(l) == menu.get()) {
        const int row = int(w);
        if (row == ROW_NEWSHAPE || row == ROW_NEWTEXT) ApplyToNew(row);
        Finish();
        return 0;
    }
    return BaseButton::WndProc(msg, w, l);
}
