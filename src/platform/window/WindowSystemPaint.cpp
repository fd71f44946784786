// Invalidation, painting (parents before their children) and composition of child windows
// into the frame of their top-level window. Only what changed reaches the screen: each native
// window keeps the union of what its windows painted or uncovered (its damage), composes
// just that from the topmost window over each pixel, and presents just that.
#include "platform/window/WindowSystem.h"

#include <algorithm>

#include "platform/window/RectOps.h"

void WindowSystem::Invalidate(WndHandle h, const Rect& r, bool erase)
{
    Node* n = Find(h);
    if (!n) return;
    Rect c;
    if (!Overlap(r, n->surface.Bounds(), c)) return;
    Join(n->invalid, c);
    n->erase = n->erase || erase;
    ListPaint(n);
}

void WindowSystem::InvalidateAll(WndHandle h, bool erase)
{
    if (Node* n = Find(h)) Invalidate(h, n->surface.Bounds(), erase);
}

void WindowSystem::ListPaint(Node* n)
{
    if (n->paintListed) return;
    n->paintListed = true;
    paintPending_.push_back(n->h);
}

// Windows that are hidden wait on the parked list until something is shown, so that a loop
// looking for work does not look at them again and again.
bool WindowSystem::AnyPaintPending()
{
    bool any = false;
    std::erase_if(paintPending_, [&](WndHandle h) {
        Node* n = Find(h);
        if (!n) return true;
        if (n->invalid.IsRectEmpty()) {
            n->paintListed = false;
            return true;
        }
        if (!IsVisible(h)) {
            paintParked_.push_back(h);
            return true;
        }
        any = true;
        return false;
    });
    return any;
}

// Paints the pending windows (those within a window when given), parents before children:
// they go in the order of their paths from the native window down.
void WindowSystem::PaintPending(WndHandle within)
{
    // One window waiting that can paint (a caret, a hover) needs no sweep of the list first.
    const bool one = paintPending_.size() == 1 && Paintable(Find(paintPending_.front()));
    if (!one && !AnyPaintPending()) return;
    if (paintPending_.size() == 1) {
        WndHandle h = paintPending_.front();
        if (!within || IsWithin(h, within)) PaintOne(h);
        return;
    }
    std::vector<std::pair<std::vector<size_t>, WndHandle>> order;
    for (WndHandle h : paintPending_) {
        if (within && !IsWithin(h, within)) continue;
        std::vector<size_t> path;
        for (Node* n = Find(h); n; n = Find(n->parent)) {
            Node* p = Find(n->parent);
            if (!p) {
                path.push_back(n->h);
                break;
            }
            path.push_back(static_cast<size_t>(std::find(p->children.begin(), p->children.end(), n) - p->children.begin()));
        }
        std::reverse(path.begin(), path.end());
        order.emplace_back(std::move(path), h);
    }
    std::sort(order.begin(), order.end());
    for (auto& [path, h] : order) PaintOne(h);
}

void WindowSystem::PaintOne(WndHandle h)
{
    if (!Paintable(Find(h))) return;
    // A handler that painted nothing without opening a PaintDc, or that failed, must not
    // paint forever.
    struct Validate {
        WindowSystem* ws;
        WndHandle h;
        ~Validate()
        {
            ws->paintDepth_--;
            if (Node* n = ws->Find(h)) {
                n->invalid.SetRectEmpty();
                n->erase = false;
            }
        }
    } validate{this, h};
    paintDepth_++;
    Send(h, MSG_PAINT, 0, 0);
}

PixelBuffer* WindowSystem::BeginPaint(WndHandle h, Rect& dirty, bool& erase)
{
    Node* n = Find(h);
    if (!n) return nullptr;
    dirty = n->invalid;
    erase = n->erase;
    // A PaintDc opened outside a paint has nothing invalid; what it draws still shows.
    n->painting = dirty.IsRectEmpty() ? n->surface.Bounds() : dirty;
    n->invalid.SetRectEmpty();
    n->erase = false;
    n->surface.Realize();
    return &n->surface;
}

void WindowSystem::EndPaint(WndHandle h)
{
    Node* n = Find(h);
    if (!n) return;
    Rect painted = n->painting;
    n->painting.SetRectEmpty();
    Damage(n, painted, h);
}

void WindowSystem::SetPainted(WndHandle h, const Rect& r)
{
    Node* n = Find(h);
    if (!n || n->painting.IsRectEmpty()) return;  // no paint under way
    Rect c;
    if (!Overlap(r, n->surface.Bounds(), c)) c.SetRectEmpty();
    n->painting = c;
}

void WindowSystem::ShowOwnPixels(WndHandle h, const LayerImage& pixels)
{
    Node* n = Find(h);
    if (!n) return;
    const bool fits = pixels.pixels && pixels.width == n->surface.width && pixels.height == n->surface.height &&
                      pixels.stride >= pixels.width;
    const LayerImage own = fits ? pixels : LayerImage();
    if (own.pixels == n->own.pixels && own.width == n->own.width && own.height == n->own.height &&
        own.stride == n->own.stride)
        return;
    n->own = own;
    LayoutChanged(n);
}

// A window redrawn from within a paint (a scroll bar the canvas sets up as it draws) reaches
// the screen with the frame of that paint: composed at once, the frame would show the paint
// half done, and a window's first frame every window in it not painted yet, as cleared.
void WindowSystem::UpdateNow(WndHandle h)
{
    if (!IsVisible(h)) return;
    PaintPending(h);
    if (paintDepth_ == 0) ComposeAndPresent();
}

// r is in the client pixels of from; what of it shows through its parents joins the damage
// of its native window. painter is the window whose paint it is, if any.
void WindowSystem::Damage(Node* from, Rect r, WndHandle painter)
{
    for (Node* n = from; n; n = n->up) {
        Rect c;
        if (!n->shown || !Overlap(r, n->surface.Bounds(), c)) return;
        if (IsNative(n)) {
            n->damageFrom = n->damage.IsRectEmpty() || n->damageFrom == painter ? painter : 0;
            Join(n->damage, c);
            return;
        }
        c.OffsetRect(n->rect.left, n->rect.top);
        r = c;
    }
}

// The area a child window covers (or covered) in its parent.
void WindowSystem::DamageUnder(const Node* n)
{
    if (!IsNative(n)) Damage(n->up, n->rect);
}

void WindowSystem::ComposeAndPresent()
{
    for (WndHandle h : stacking_) {
        Node* n = Find(h);
        if (n && n->shown && !n->damage.IsRectEmpty()) ComposeOne(n);
    }
}

void WindowSystem::ComposeOne(Node* top)
{
    Size size = top->surface.Bounds().GetSize();
    FrameMemory f = backend_->NativeFrame(top->h, size);
    Rect all(0, 0, f.width, f.height);
    if (top->frameSize != size) {  // new memory: nothing of it is composed yet
        top->damage = all;
        top->damageFrom = 0;
    }
    top->frameSize = size;
    Rect d;
    bool any = !f.Empty() && Overlap(top->damage, all, d);
    const WndHandle painter = top->damageFrom;
    top->damage.SetRectEmpty();
    top->damageFrom = 0;
    if (!any) return;
    Compose(top, d, f, painter);
    backend_->Present(top->h, d);
}

// The windows' places are mapped once after each change of the layout, not on every repaint.
// What one window painted, where nothing lies over it, is copied from its image at once: the
// map is asked only whether that still holds, not for the layers over each tile.
void WindowSystem::Compose(Node* top, const Rect& r, const FrameMemory& f, WndHandle painter)
{
    if (top->map.stale) BuildMap(top);
    const Node* p = painter ? Find(painter) : nullptr;
    if (p && top->map.ComposeLayer(p->layer, &p->surface, r, f)) return;
    top->map.Compose(r, f);
}

void WindowSystem::LayoutChanged(const Node* n)
{
    if (Node* top = NativeOf(n->h)) top->map.stale = true;
}

void WindowSystem::BuildMap(Node* top)
{
    top->map.Clear(top->surface.Bounds().GetSize());
    AddLayers(top->map, top, {0, 0}, top->surface.Bounds());
    top->map.Finish();
}

// n and its shown children in painting order; clip is the part of the frame n shows in.
void WindowSystem::AddLayers(CompositionMap& map, Node* n, Point origin, const Rect& clip)
{
    // A window not painted yet shows as cleared.
    n->surface.Realize();
    n->layer = map.Add(&n->surface, origin, clip, n->own);
    for (Node* c : n->children) {
        if (!c->shown) continue;
        Rect cr = c->rect, in;
        cr.OffsetRect(origin.x, origin.y);
        if (in.IntersectRect(cr, clip)) AddLayers(map, c, cr.TopLeft(), in);
    }
}

const PixelBuffer* WindowSystem::Frame(WndHandle h)
{
    Node* n = Find(h);
    if (!n || !IsNative(n)) return nullptr;
    PixelBuffer& s = n->snapshot;
    s.Create(n->surface.width, n->surface.height);
    Compose(n, s.Bounds(), {s.pixels.data(), s.width, s.height, s.width});
    return &s;
}

void WindowSystem::InputExpose(WndHandle h)
{
    Node* n = Find(h);
    if (!n || !IsNative(n) || !n->shown || n->frameSize.cx <= 0 || n->frameSize.cy <= 0) return;
    backend_->Present(h, Rect(0, 0, n->frameSize.cx, n->frameSize.cy));
}
