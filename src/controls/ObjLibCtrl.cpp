#include "controls/ObjLibCtrl.h"

#include "controls/UiEnv.h"
#include "imaging/Veri.h"
#include "platform/window/PaintDc.h"
#include "platform/window/WindowSystem.h"
#include "scene/ObjFactory.h"
#include "scene/PqObj.h"
#include "scene/ShapeLib.h"
#include "scene/StBase.h"

#include <memory>

namespace {

constexpr uint32_t kBack = 0xFFE0E8EE;
const Vec3 kShapeColor(134, 94, 60);
const uint32_t kHotRgb = 0x5093B3;  // RGB(80,147,179)

} // namespace

int ObjLibCtrl::CellSize() { return UiEnv::T(8) + UiEnv::T(35); }

int ObjLibCtrl::SetCategory(int cat)
{
    category = cat;
    RedrawNow();
    return 0;
}

int ObjLibCtrl::SetScrollPos(int y)
{
    scrollpos = y;
    RedrawNow();
    return 0;
}

void ObjLibCtrl::DrawCell(SImage& si, const Rect& cell, int index, bool hot)
{
    PqObj* shape = StBase::slib.GetShape(category, index);
    std::unique_ptr<PqObj> shp = shape ? NewSceneObj(shape->type) : nullptr;
    if (!VERI_T("shp!=NULL", shp != nullptr)) return;
    shape->CopyTo(shp.get());
    // Selected, so that it answers the property path of its fill.
    shp->SetSelected(1);
    Vec3 color = hot ? HslFromRgb(kHotRgb) : kShapeColor;
    shp->SetParam("styles.gradient.color", reinterpret_cast<intptr_t>(&color));
    const Mat4 m = Mat4::Scale(float(UiEnv::T(35)) * (hot ? 1.0f : 0.8f));
    VERI_EC_T("shp->Update(m,m,m)", shp->Update(m, m, m));
    const int c = cell.Width();
    Rect grown = cell;
    grown.InflateRect(5, 5);
    if (hot) {
        hovered = index;
        si.FillRect(grown, 0xFFFFFFFF);
    }
    VERI_EC_T("shp->Render(si,pt)", shp->Render(si, Point(cell.left + c / 2, cell.top + c / 2)));
    if (hot) si.ShadeFrame(grown, 15, 2, 50);
}

void ObjLibCtrl::Draw(PaintDc& dc, const Rect& client)
{
    const int w = client.Width(), h = client.Height(), c = CellSize();
    SImage si;
    NewImage(si, client, kBack);
    items.clear();
    if (w >= c && h > 0) {
        const Point cursor = ScreenToClient(WindowSystem::Get()->CursorPos());
        const int n = StBase::slib.CountShapes(category);
        int x = 0, y = scrollpos;
        for (int i = 0; i < n; ++i) {
            const Rect cell(x, y, x + c, y + c);
            Rect seen;
            if (seen.IntersectRect(cell, client) && int(items.size()) < kMaxItems) {
                items.push_back({cell, i});
                // Only while the pointer is known to be over the gallery: its leave is what
                // takes the highlight off again.
                DrawCell(si, cell, i, hover && cell.PtInRect(cursor));
            }
            x += c;
            if (x + c > w) {
                // The row ends: a faint rule under it and between its cells.
                si.ShadeHLine(y + c - 1, 0, w, -10);
                for (int lx = c; lx < w - 1; lx += c) si.ShadeVLine(lx, y, y + c, -10);
                x = 0;
                y += c;
            }
            // Rows below the client area are neither drawn nor pickable.
            if (y >= h) break;
        }
    }
    si.ShadeFrame(client, 2 | 4, 2, 50);
    Present(dc, si);
}

int ObjLibCtrl::ItemAt(Point p) const
{
    for (const Item& it : items)
        if (it.rc.PtInRect(p)) return it.index;
    return -1;
}

int ObjLibCtrl::OnMouseMove(unsigned, int x, int y)
{
    const int was = hovered;
    hovered = ItemAt(Point(x, y));
    return hovered != was;
}

int ObjLibCtrl::OnMouseLeave()
{
    const int was = hovered;
    hovered = -1;
    return was != -1;
}

int ObjLibCtrl::Pick(Point p, int button)
{
    // The press point decides, also when no move came before the press.
    hovered = ItemAt(p);
    if (hovered >= 0) {
        pickeditem = hovered;
        pickedcat = category;
        // The first parameter carries the item and its category instead of the control id.
        if (Wnd* parent = GetParent())
            parent->PostMsg(WMU_LIBPICK, (WParam(hovered) << 16) | WParam(category & 0xffff), button);
    }
    return 1;
}

int ObjLibCtrl::OnLButtonDown(unsigned, int x, int y) { return Pick(Point(x, y), 0); }
int ObjLibCtrl::OnRButtonDown(unsigned, int x, int y) { return Pick(Point(x, y), 1); }
