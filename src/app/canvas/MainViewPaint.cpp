// Drawing the canvas: the document over the background into the canvas image, which the
// window shows, and only the part that changed reported to the window system.
#include "app/canvas/MainView.h"

#include "imaging/Veri.h"
#include "platform/window/PaintDc.h"
#include "platform/window/WindowSystem.h"
#include "scene/PqScene.h"
#include "scene/PqText.h"
#include "scene/StBase.h"

#include <algorithm>
#include <cmath>

// A frame is drawn when the window paints, and a window paints when the message queue is
// empty: every mouse move queued meanwhile has moved the selection already, so the frame
// shows where it is now. One pixel is enough to ask for the paint; the paint itself adds the
// damage it finds.
void MainView::RequestFrame(bool now)
{
    requested = true;
    InvalidateRect(kRequestPixel, false);
    if (now) UpdateNow();
}

void MainView::Paint()
{
    VERI_T("::IsWindow(GetSafeHwnd())", IsWindow());
    PqScene* doc = StBase::gscene;
    const Rect client = GetClientRect();
    PaintDc dc(this);
    // The pixel that asked for the frame is no part of what changed: joined to the frame's
    // damage it would stretch it to the corner, and the whole of that would reach the screen.
    const bool asked = requested && dc.Dirty() == kRequestPixel;
    requested = false;
    bool drawn = false;
    if (!client.IsRectEmpty() && IsEnabled() && doc &&
        (!doc->IsCached() || si.w != client.Width() || si.h != client.Height())) {
        VERI_T("DrawToBuf(rect.Width(),rect.Height())", DrawToBuf(client.Width(), client.Height()));
        drawn = true;
    }
    // The canvas's image is what the window shows, read where it is: a frame reaches the
    // screen in one copy, not one into the window's surface and another from there. Handed
    // again after every draw, which may have made the image anew.
    const bool own = si.IsValid() && si.w == client.Width() && si.h == client.Height();
    WindowSystem::Get()->ShowOwnPixels(Handle(), own ? LayerImage{si.buf, si.w, si.h, si.w} : LayerImage());
    if (client.IsRectEmpty() || !IsEnabled() || !doc || !si.IsValid()) return;
    // The paint presents what it was asked to plus what the new frame changed.
    Rect want = dc.Dirty().IsRectEmpty() ? client : dc.Dirty();
    if (drawn && asked) want = lastdamage;
    else if (drawn) want.UnionRect(want, lastdamage);
    Rect part;
    if (!part.IntersectRect(want, Rect(0, 0, si.w, si.h))) part.SetRectEmpty();
    WindowSystem::Get()->SetPainted(Handle(), part);
    if (part.IsRectEmpty() || own) return;
    // Only that part of the image goes to the window.
    const uint32_t* from = si.buf + static_cast<size_t>(part.top) * si.w + part.left;
    dc.Blit(from, part.Width(), part.Height(), si.w, part.left, part.top);
}

void MainView::SetScrollRange(ViewScroll* bar, int half, int lo, int hi)
{
    const int r1 = hi > half ? half - hi : 0;
    const int r2 = lo < -half ? -(half + lo) : 0;
    VERI_T("r1<=0", r1 <= 0);
    VERI_T("r2>=0", r2 >= 0);
    bar->SetRange(r1, r2, 100);
}

// The bars scroll over the part of the document that does not fit, centred on the origin.
void MainView::ComputeScrollRanges(int dx, int dy)
{
    const PqScene* doc = StBase::gscene;
    const Rect r = doc->GetCanvasRect(doc->zoom);
    SetScrollRange(hscr, dx / 2, r.left, r.right);
    SetScrollRange(vscr, dy / 2, r.top, r.bottom);
}

Rect MainView::BandRect() const
{
    if (mode != MODE_BAND) return Rect();
    Rect r(start.x, start.y, cur.x, cur.y);
    r.NormalizeRect();
    return r;
}

int MainView::DrawToBuf(int dx, int dy)
{
    PqScene* doc = StBase::gscene;
    // What is stale now is what this frame draws anew.
    std::vector<const PqObj*> changed;
    for (const PqObj* o : doc->objs)
        if (!o->IsCached()) changed.push_back(o);
    VERI_EC_T("StBase::gscene->Update()", doc->Update());
    if (!VERI_T("(hscr!=NULL)&&(vscr!=NULL)", hscr != nullptr && vscr != nullptr)) return 0;
    ComputeScrollRanges(dx, dy);
    const Point zpos(hscr->pos + dx / 2, vscr->pos + dy / 2);
    if (hrul) hrul->SetScale(doc->zoom, static_cast<float>(zpos.x));
    if (vrul) vrul->SetScale(doc->zoom, static_cast<float>(zpos.y));
    if (!VERI_T("MakeBackground(dx,dy,zpos)", MakeBackground(dx, dy, zpos))) return 0;
    ViewFrame now;
    if (!DrawPart(changed, zpos, now) && !DrawWhole(changed, zpos, now)) return 0;
    lastdamage = FrameDamage(shown, now);
    shown = std::move(now);
    frames++;
    return 1;
}

// A drag, or a change to some objects' styles, changes the canvas only where those objects
// were and are: the rest of the image keeps the last frame, and the document is composited
// over the background only there. The damage is foretold from the objects as measured; should
// the drawing change more than that (an object drawn anew elsewhere), the frame is drawn whole
// after all.
bool MainView::DrawPart(const std::vector<const PqObj*>& changed, Point zpos, ViewFrame& now)
{
    PqScene* doc = StBase::gscene;
    const bool fits = si.IsValid() && si.w == bi.w && si.h == bi.h;
    if (!fits || mode == MODE_BAND || !shown.valid) return false;
    const Rect all(0, 0, si.w, si.h);
    const Rect part = FrameDamage(shown, Snapshot(changed, zpos));
    // A drag places the document's image over the background in one pass, even over the
    // whole canvas; at rest a change of everything is drawn whole.
    if (part == all && !doc->transforming) return false;
    if (!doc->RenderPart(si, bi, zpos, part, GetFocus() == this)) return false;
    now = Snapshot(changed, zpos);
    Rect drawn;
    drawn.UnionRect(part, FrameDamage(shown, now));
    return drawn == part;
}

bool MainView::DrawWhole(const std::vector<const PqObj*>& changed, Point zpos, ViewFrame& now)
{
    PqScene* doc = StBase::gscene;
    // Into the image already there when it has the size: a fresh image of a whole screen
    // costs its page faults again every frame.
    const bool fits = si.IsValid() && si.w == bi.w && si.h == bi.h;
    if (!VERI_T("bi.Copy(&si)", fits ? bi.Copy(si, Point(0, 0)) : bi.Copy(&si))) return false;
    VERI_EC_T("StBase::gscene->Render(si,zpos,GetFocus()==this)", doc->Render(si, zpos, GetFocus() == this));
    if (mode == MODE_BAND) {
        const Rect band = BandRect();
        si.DashRect(band.left, band.top, band.Width(), band.Height(), 0);
    }
    now = Snapshot(changed, zpos);
    return true;
}

// What the frame just drawn shows, as the document and the mouse state give it.
ViewFrame MainView::Snapshot(const std::vector<const PqObj*>& changed, Point zpos) const
{
    PqScene* doc = StBase::gscene;
    ViewFrame f;
    f.valid = true;
    f.size = Size(si.w, si.h);
    f.zpos = zpos;
    f.background = bgbuilds;
    // Effects of the document itself reach over everything it holds.
    f.whole = doc->reflect.enable || doc->glitter.enable;
    for (const PqObj* o : doc->objs) {
        ViewFrame::Item it;
        it.obj = o;
        it.rect = o->GetRect(1);
        it.rect.OffsetRect(zpos);
        it.stamp = o->stamp;
        it.blend = o->blend;
        it.changed = std::find(changed.begin(), changed.end(), o) != changed.end();
        f.items.push_back(it);
        if (o->selected && !doc->transforming && doc->Phase() >= 0) f.frames.push_back(it.rect);
    }
    f.phase = doc->Phase();
    if (!doc->transforming && doc->Phase() > 5 && GetFocus() == this) {
        if (const PqText* t = doc->GetEditText()) {
            const int x0 = static_cast<int>(std::floor(std::min(t->caret0.x, t->caret1.x)));
            const int y0 = static_cast<int>(std::floor(std::min(t->caret0.y, t->caret1.y)));
            const int x1 = static_cast<int>(std::ceil(std::max(t->caret0.x, t->caret1.x)));
            const int y1 = static_cast<int>(std::ceil(std::max(t->caret0.y, t->caret1.y)));
            // The caret is a line four pixels wide.
            f.caret = Rect(x0 - 3, y0 - 3, x1 + 4, y1 + 4);
            f.caret.OffsetRect(zpos);
        }
    }
    f.band = BandRect();
    return f;
}
