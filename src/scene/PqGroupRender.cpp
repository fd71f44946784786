// How a group's children combine in raster output: each child composites itself into the
// group's image with its own composition code, in stacking order, so masks and intersections
// act only on their siblings below; the group's image then meets the group's parent with the
// group's own code. The group's image is composed again only when something it was composed
// from has changed; otherwise the children's cached images would give the same pixels anyway.
#include "scene/PqGroup.h"

#include "imaging/PqOutline.h"
#include "imaging/Veri.h"

int PqGroup::Update(const Mat4& m0, const Mat4& ms, const Mat4& mo)
{
    const Placed before = Placement();
    const Mat4 wasview = view_;
    // A child that kept its images for the move stamps them anew in its Update.
    bool moved = true;
    obox.SetRectEmpty();
    Rect r;
    for (PqObj* c : objs) {
        const bool pending = c->Moving();
        const uint64_t was = c->stamp;
        VERI_EC_T("(*it)->Update(m0,ms,mo)", c->Update(m0, ms, mo));
        if (!pending || c->stamp == was) moved = false;
        c->MergeRect(r);
        c->MergeOutlineRect(obox);
    }
    // The group's own matrix places its gloss; it does not move the children.
    view_ = selected ? mo : m0;
    glitter.Measure(0.5f, 0.5f, view_ * matrix);
    reflect.Measure(r);
    rect = r;
    if (moving) FollowChildren(before, moved, wasview);
    return 0;
}

void PqGroup::ShiftSelected(Point d)
{
    for (PqObj* o : objs) o->ShiftSelected(d);
    KeepForMove(d, gimg.IsValid() && Composed(composed_.window));
}

void PqGroup::FollowChildren(const Placed& before, bool moved, const Mat4& wasview)
{
    const bool own = glitter.enable && !selected;
    const Mat4& v = view_;
    const bool turned = v.m[0][0] != wasview.m[0][0] || v.m[0][1] != wasview.m[0][1] ||
                        v.m[1][0] != wasview.m[1][0] || v.m[1][1] != wasview.m[1][1];
    const bool whole = !(grect != before.rect);  // drawn unclipped: no window cut it
    if (!FollowMove(before, moved && !own && !turned && whole && !objs.empty())) return;
    Composition& c = composed_;
    c.view = view_;
    for (size_t i = 0; i < objs.size(); i++) c.stamps[i] = objs[i]->stamp;
    followed_ = true;
}

int PqGroup::Render(SImage& img, Point zpos) { return RenderIn(img, zpos, WindowOf(img, zpos)); }

int PqGroup::RenderWithin(SImage& img, Point zpos, const Rect& area)
{
    Rect window = area;
    reflect.ExtendWindow(window);
    return RenderIn(img, zpos, window);
}

int PqGroup::RenderIn(SImage& img, Point zpos, const Rect& window)
{
    const int composed = ComposeIn(window);
    // As for a shape: nothing below survives a clipping mask that is not in the window.
    if (composed < 0 && blend == PQB_CLIP) img.Fill(0);
    if (composed <= 0) return 0;
    VERI_T("reflect.Overlay(img,zpos,blend)", reflect.Composite(img, zpos, blend, gimg, grect.TopLeft()));
    return 0;
}

Rect PqGroup::WindowOf(const SImage& img, Point zpos)
{
    Rect window(-zpos.x, -zpos.y, img.w - zpos.x, img.h - zpos.y);
    reflect.ExtendWindow(window);
    return window;
}

int PqGroup::ComposeIn(const Rect& window)
{
    Rect vis;
    if (!vis.IntersectRect(window, GetRect(0))) {
        if (gimg.buf || !grect.IsRectEmpty()) stamp = NewStamp();
        grect.SetRectEmpty();
        gimg.Free();
        return -1;
    }
    if (!(vis == grect) || !Composed(window)) {
        grect = vis;
        if (!gimg.Recreate(vis.Width(), vis.Height())) return 0;
        Compose(window);
    }
    // Composed for this window now, as when it was composed here.
    composed_.window = window;
    followed_ = false;
    return 1;
}

bool PqGroup::Composed(const Rect& window) const
{
    const Composition& c = composed_;
    if (!gimg.IsValid() || !(followed_ || c.window == window) || c.view != view_ || c.children.size() != objs.size())
        return false;
    for (size_t i = 0; i < objs.size(); i++) {
        const PqObj* o = objs[i];
        // Stamp 0 is an object that keeps none: it draws anew every time.
        if (o != c.children[i] || !o->IsCached() || o->stamp == 0 || o->stamp != c.stamps[i] ||
            o->blend != c.blends[i])
            return false;
    }
    return true;
}

void PqGroup::Compose(const Rect& window)
{
    const Point p(-grect.left, -grect.top);
    for (PqObj* c : objs) {
        VERI_EC_T("(*it)->Render(gimg,-grect.TopLeft())", c->Render(gimg, p));
        if (dropChildImages_) c->FreeImages();
    }
    glitter.Render(1.0f, gimg, p);
    reflect.Render(gimg, p);
    Composition& c = composed_;
    c.window = window;
    c.view = view_;
    followed_ = false;
    c.children.assign(objs.begin(), objs.end());
    c.stamps.clear();
    c.blends.clear();
    for (const PqObj* o : objs) {
        c.stamps.push_back(o->stamp);
        c.blends.push_back(o->blend);
    }
    stamp = NewStamp();
}

void PqGroup::DropChildImages(bool drop)
{
    dropChildImages_ = drop;
    for (PqObj* c : objs)
        if (c->type == PQO_GROUP) static_cast<PqGroup*>(c)->DropChildImages(drop);
}

std::unique_ptr<PqOutline> PqGroup::GetOutline() const
{
    std::unique_ptr<PqOutline> ol;
    for (const PqObj* c : objs) {
        std::unique_ptr<PqOutline> o = c->GetOutline();
        if (!o) continue;
        if (!ol)
            ol = std::move(o);
        else
            VERI_EC_T("ol->Merge(*_ol)", ol->Merge(*o));
    }
    return ol;
}

int PqGroup::IsMaskGroup(int* index) const
{
    int base = -1, intersections = 0;
    for (size_t i = 0; i < objs.size(); i++) {
        const PqObj* c = objs[i];
        if (c->type != PQO_SHAPE) return 0;
        if (c->blend == PQB_OVERLAY) {
            if (base >= 0) return 0;
            base = static_cast<int>(i);
        } else if (c->blend == PQB_INTERSECT) {
            intersections++;
        } else {
            return 0;
        }
    }
    if (base < 0 || intersections == 0) return 0;
    if (index) *index = base;
    return 1;
}
