/*
 * Shows a scrolling wall of template thumbnails from one template file, tracks hover and keyboard
 * steps, and copies a pressed template into a document. Arrange lays out the shown templates with
 * RectFit in grid units (crect) and sets the scroll range. ViewRect turns those units into client
 * pixels from cell, margin, gap and the scroll position. Draw paints each template's box with a
 * thumbnail cached in thumbs by scene and size. Arrange clears hovered and chosen, and Load also
 * empties the cache; OpenSelected uses chosen once, after OnLButtonDown has set it.
 */
#include "controls/TzTmpView.h"

#include "controls/RectFit.h"
#include "controls/ViewScroll.h"
#include "imaging/Vec3.h"
#include "imaging/Veri.h"
#include "platform/window/PaintDc.h"
#include "scene/IRound.h"
#include "scene/PqScene.h"
#include "scene/StBase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

TzTmpView::TzTmpView() = default;

TzTmpView::~TzTmpView() { Destroy(); }

void TzTmpView::SetBgImage(const SImage* image, Point offset)
{
    bgi = image;
    bgoffset = offset;
}

void TzTmpView::Forget()
{
    thumbs.clear();
    hovered = -1;
    chosen = -1;
}

Outcome TzTmpView::Load(const char* file, int m)
{
    Forget();
    // A null name is read as an empty one. The load's outcome is returned after the wall is
    // arranged, whatever that outcome is.
    Outcome loaded = templates.Load(TemplateFile::CodeName(file ? file : ""));
    Arrange(m);
    return loaded;
}

bool TzTmpView::Shown(int index) const
{
    // A template counts as shown only when its index exists and its canvas at scale 1 has an area.
    if (index < 0 || index >= templates.Count()) return false;
    const Rect r = templates.scenes[size_t(index)]->GetCanvasRect(1.0f);
    return r.Width() > 0 && r.Height() > 0;
}

int TzTmpView::ScrollPos() const { return scr ? scr->pos : 0; }

void TzTmpView::Arrange(int m)
{
    // -1 keeps the current mode.
    if (m != -1) mode = m;
    hovered = -1;
    chosen = -1;
    if (!VERI_T("scr!=NULL", scr != nullptr)) return;
    const Rect client = GetClientRect();
    columns = mode == 4 ? 10 : 9;
    // Example: a 920-pixel client with a margin of 10 in 9 columns gives a cell of 100 pixels.
    cell = float(client.Width() - 2 * margin) / float(columns);
    int lastrow = 0;
    if (templates.Count() > 0) {
        RectFit fit;
        fit.Init(columns, templates.Count(), mode == 3 ? 1 : 0);
        // Maps each template to its RectFit item, or -1 for a template that is not shown.
        std::vector<int> item(size_t(templates.Count()), -1);
        for (int i = 0; i < templates.Count(); ++i) {
            if (!Shown(i)) continue;
            item[size_t(i)] = static_cast<int>(fit.pitm.size());
            fit.AddByAspect(templates.scenes[size_t(i)]->aspect);
        }
        fit.Place();
        fit.Widen();
        for (int i = 0; i < templates.Count(); ++i) {
            TmpScene* t = templates.scenes[size_t(i)];
            // Every rectangle is cleared first, so hidden or unplaced templates end up empty;
            // ViewRect, Neighbour and Step treat an empty rectangle as absent.
            t->crect.SetRectEmpty();
            const int k = item[size_t(i)];
            if (k < 0 || k >= static_cast<int>(fit.pitm.size())) continue;
            const RectFit::Item& it = fit.pitm[size_t(k)];
            if (it.placed) t->crect = Rect(it.x, it.y, it.x + it.width, it.y + it.height);
        }
        lastrow = fit.lastrow;
        fit.Free();
    }
    // How far the wall runs past the client. Example: 5 rows of 100 pixels with a margin of 10 in
    // a 400-pixel client give 110, so the range is -110 to 0.
    const int over = margin + static_cast<int>(std::ceil(double(lastrow) * cell)) - client.Height();
    scr->SetPos(0);
    scr->SetRange(-std::max(over, 0), 0, 100);
    scr->SetPos(0);
    // trect keeps each template's client rectangle at scroll position 0.
    for (int i = 0; i < templates.Count(); ++i) templates.scenes[size_t(i)]->trect = ViewRect(i);
    RedrawNow();
}

Rect TzTmpView::ViewRect(int index) const
{
    if (!Shown(index)) return Rect();
    const Rect& b = templates.scenes[size_t(index)]->crect;
    if (b.IsRectEmpty()) return Rect();
    const double p = ScrollPos();
    // Example: crect (1,0,3,2), a cell of 100, margin 10, gap 4 and scroll position -50 give
    // (114,-36,306,156).
    return Rect(IROUND(b.left * cell + margin + gap), IROUND(b.top * cell + margin + p + gap),
                IROUND(b.right * cell + margin - gap), IROUND(b.bottom * cell + margin + p - gap));
}

int TzTmpView::HitTest(Point pt) const
{
    for (int i = 0; i < templates.Count(); ++i)
        if (ViewRect(i).PtInRect(pt)) return i;
    return -1;
}

Outcome TzTmpView::MoveItem(int index, int how)
{
    // An index out of range changes nothing and reports success.
    if (index < 0 || index >= templates.Count()) return Outcome::Done();
    Outcome saved = templates.Reorder(index, how);
    // A reorder with how up to 6 lays the wall out again; larger values only redraw.
    if (how <= 6) Arrange(-1);
    else RedrawNow();
    return saved;
}

Outcome TzTmpView::MoveItemToFile(int index, const char* file)
{
    if (index < 0 || index >= templates.Count()) return Outcome::Done();
    // The thumbnail is keyed by the scene's address, so it is dropped before the scene leaves this
    // file.
    thumbs.erase(templates.scenes[size_t(index)]);
    Outcome moved = templates.MoveScene(index, file);
    Arrange(-1);
    return moved;
}

void TzTmpView::RenderThumb(TmpScene& t, Thumb& th)
{
    ++renders;
    th.image.Free();
    if (!th.image.Create(th.size.cx, th.size.cy, 0)) return;
    const Mat4 m1 = Mat4::Identity();
    t.Invalidate();
    // The first update at scale 1 only measures the canvas.
    VERI_EC_T("(*it)->Update(m1,m1,m1)", t.Update(m1, m1, m1));
    const Rect c1 = t.GetCanvasRect(1.0f);
    if (c1.Width() <= 0 || c1.Height() <= 0) return;
    // The page fills three quarters of the thumbnail. Example: a 200x100 thumbnail and an 800x200
    // canvas give k = 0.75 * min(0.25, 0.5) = 0.1875.
    const float k = 0.75f * std::min(float(th.size.cx) / float(c1.Width()), float(th.size.cy) / float(c1.Height()));
    const Mat4 mk = Mat4::Scale(k);
    t.Invalidate();
    VERI_EC_T("(*it)->Update(ms,ms,ms)", t.Update(mk, mk, mk));
    const Rect ck = t.GetCanvasRect(k);
    // The offset puts the scaled canvas's centre at the thumbnail's centre.
    const Point zpos(th.size.cx / 2 - (ck.left + ck.right) / 2, th.size.cy / 2 - (ck.top + ck.bottom) / 2);
    // The page in its colour: without it light lettering meant for a dark page would vanish.
    if (!t.transparent) {
        Rect page = ck;
        page.OffsetRect(zpos);
        th.image.FillRect(page, 0xFF000000u | RgbFromHsl(t.bgcolor));
    }
    VERI_EC_T("(*it)->Render(si,zpos)", t.Render(th.image, zpos));
    // The picture is kept; the objects' own images would only hold memory.
    t.FreeImages();
}

const SImage* TzTmpView::ThumbOf(TmpScene& t, Size size)
{
    // The entry is created on first use. A thumbnail is rendered again only when the box size
    // changes or the last image is not valid.
    Thumb& th = thumbs[&t];
    if (!(th.size == size) || !th.image.IsValid()) {
        th.size = size;
        RenderThumb(t, th);
    }
    return th.image.IsValid() ? &th.image : nullptr;
}

void TzTmpView::DrawTemplate(SImage& si, int index)
{
    TmpScene& t = *templates.scenes[size_t(index)];
    const Rect vr = ViewRect(index);
    t.trect = vr;
    // Templates with no box, or entirely off the client, are skipped after their trect is updated.
    if (vr.IsRectEmpty() || !Rect().IntersectRect(vr, Rect(0, 0, si.w, si.h))) return;
    // The gradient turns a quarter turn from one index to the next: index 0 gets 3π/4.
    const float angle = std::numbers::pi_v<float> / 4 + float(index + 1) * std::numbers::pi_v<float> / 2;
    si.GradientRect(vr.left, vr.top, vr.Width(), vr.Height(), 0x32FFFFFFu, 0xC8FFFFFFu, angle, 2.0f);
    if (const SImage* th = ThumbOf(t, vr.GetSize())) si.Overlay(*th, vr.TopLeft(), 0);
    if (index == hovered) si.ShadeFrame2(vr, 15, 2, 3, 150);
    else si.ShadeFrame(vr, 15, 2, 50);
}

void TzTmpView::Draw(PaintDc& dc, const Rect& client)
{
    if (!scr) return;
    SImage si;
    if (!NewImage(si, client, 0xFFFFFFFF)) return;
    if (VERI_T("bgi!=NULL", bgi != nullptr) && bgi->IsValid()) bgi->Copy(si, bgoffset);
    for (int i = 0; i < templates.Count(); ++i) DrawTemplate(si, i);
    Present(dc, si);
}

void TzTmpView::SetHovered(int index)
{
    if (index == hovered) return;
    hovered = index;
    RedrawNow();
}

int TzTmpView::Neighbour(int from, int dx, int dy) const
{
    const int n = templates.Count();
    if (dx != 0) {
        // Left and right follow the template order to the next shown, placed template; when there
        // is none, the step stays on from.
        for (int i = from + dx; i >= 0 && i < n; i += dx)
            if (Shown(i) && !templates.scenes[size_t(i)]->crect.IsRectEmpty()) return i;
        return from;
    }
    // Up and down: the template in the nearest row that way, the closest one across.
    const Rect& at = templates.scenes[size_t(from)]->crect;
    // Centres are kept doubled, as sums of edges, so no halving is needed.
    const int cx = at.left + at.right, cy = at.top + at.bottom;
    int best = from;
    long long bestRow = 0, bestAcross = 0;
    for (int i = 0; i < n; ++i) {
        if (i == from || !Shown(i)) continue;
        const Rect& r = templates.scenes[size_t(i)]->crect;
        if (r.IsRectEmpty()) continue;
        const long long row = (dy > 0 ? r.top - at.top : at.top - r.top);
        // A candidate must start in a later row that way and have its centre beyond from's centre;
        // the smallest row distance wins, and ties go to the smallest distance across.
        if (row <= 0 || (dy > 0 ? r.top + r.bottom <= cy : r.top + r.bottom >= cy)) continue;
        const long long across = std::llabs(static_cast<long long>(r.left + r.right - cx));
        if (best == from || row < bestRow || (row == bestRow && across < bestAcross)) {
            best = i;
            bestRow = row;
            bestAcross = across;
        }
    }
    return best;
}

void TzTmpView::ScrollIntoView(int index)
{
    const Rect r = ViewRect(index);
    const int h = GetClientRect().Height();
    if (!scr || r.IsRectEmpty()) return;
    // Example: a box whose top is at -40 raises the position by 40 + margin, which brings its top
    // down to the margin.
    if (r.top < 0) scr->SetPos(scr->pos - r.top + margin);
    else if (r.bottom > h) scr->SetPos(scr->pos - (r.bottom - h) - margin);
}

bool TzTmpView::Step(int dx, int dy)
{
    int next = hovered;
    // With no valid hover, a step starts at the first placed template.
    if (!Shown(next) || templates.scenes[size_t(next)]->crect.IsRectEmpty()) {
        next = Neighbour(-1, 1, 0);
    } else {
        next = Neighbour(hovered, dx, dy);
    }
    // Gives false, and changes nothing, when no template is placed.
    if (!Shown(next)) return false;
    ScrollIntoView(next);
    hovered = next;
    RedrawNow();
    return true;
}

void TzTmpView::HoverAt(Point p) { SetHovered(HitTest(p)); }

int TzTmpView::OnMouseMove(unsigned, int x, int y)
{
    SetHovered(HitTest(Point(x, y)));
    return 0;
}

int TzTmpView::OnMouseLeave()
{
    // The frame is not redrawn here; the next paint drops the highlight.
    hovered = -1;
    return 1;
}

// The press itself says which template is meant: the hover of the last mouse move may
// belong to a thumbnail that a wheel turn has since moved away.
int TzTmpView::OnLButtonDown(unsigned, int x, int y)
{
    chosen = HitTest(Point(x, y));
    return 0;
}

namespace {

// A group of one object is only a wrapper: the object takes its place (an empty group goes).
void UnwrapLoneGroups(PqGroup& doc)
{
    // Only the top level is examined. The index moves on by what Dissolve returns, so the place of
    // a dissolved group is taken by what follows.
    for (size_t i = 0; i < doc.objs.size();) {
        PqObj* o = doc.objs[i];
        PqGroup* g = o->type == PQO_GROUP ? static_cast<PqGroup*>(o) : nullptr;
        if (!g || g->objs.size() >= 2) {
            ++i;
            continue;
        }
        i += doc.Dissolve(i);
    }
}

} // namespace

int TzTmpView::OpenSelected(PqSceneHolder& into)
{
    const int n = chosen;
    // Cleared before use, so one press opens the template at most once; a template not shown gives
    // 0.
    chosen = -1;
    if (!Shown(n)) return 0;
    templates.scenes[size_t(n)]->CopyScene(&into);
    UnwrapLoneGroups(into);
    // The objects keep the size they have on the template's page: scaling them for a denser
    // screen would push them over a fixed canvas and change every export. The display size
    // is the canvas's zoom, which a new document starts at 1.
    const Rect r = into.GetExportRect(1.0f);
    const Point c((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // The export rectangle's centre moves to the origin. Example: (100,50,300,250) has its centre
    // at (200,150) and is shifted by (-200,-150).
    if (c.x != 0 || c.y != 0) into.Transform(Mat4::Translate(-float(c.x), -float(c.y)));
    into.Invalidate();
    return 1;
}

LResult TzTmpView::WndProc(unsigned msg, WParam w, LParam l)
{
    // The wheel belongs to the owner, which scrolls the wall with it.
    if (msg == MSG_MOUSEWHEEL) {
        if (Wnd* p = GetParent()) return p->SendMsg(msg, w, l);
        return 0;
    }
    return BaseButton::WndProc(msg, w, l);
}
