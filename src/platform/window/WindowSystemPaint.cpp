// Invalidation, painting (parents before their children) and composition of child windows
// into the frame of their top-level window. Only what changed reaches the screen: each native
// window keeps the union of what its windows painted or uncovered (its damage), composes
// just that from the topmost window over each pixel, and presents just that.
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <cstring>

namespace {

// a without b, as up to four bands appended to out.
void Subtract(const Rect& a, const Rect& b, std::vector<Rect>& out)
{
    Rect i;
    if (!i.IntersectRect(a, b)) {
        out.push_back(a);
        return;
    }
    if (a.top < i.top) out.push_back({a.left, a.top, a.right, i.top});
    if (i.bottom < a.bottom) out.push_back({a.left, i.bottom, a.right, a.bottom});
    if (a.left < i.left) out.push_back({a.left, i.top, i.left, i.bottom});
    if (i.right < a.right) out.push_back({i.right, i.top, a.right, i.bottom});
}

// Copies the part r (frame pixels) of an image whose top-left corner is at origin.
void CopyToFrame(const PixelBuffer& src, Point origin, const Rect& r, const FrameMemory& f)
{
    Rect in = src.Bounds();
    in.OffsetRect(origin.x, origin.y);
    Rect c;
    if (!c.IntersectRect(in, r)) return;
    const size_t bytes = static_cast<size_t>(c.Width()) * sizeof(uint32_t);
    for (int y = c.top; y < c.bottom; y++) std::memcpy(f.Row(y) + c.left, src.Row(y - origin.y) + (c.left - origin.x), bytes);
}

}  // namespace

void WindowSystem::Invalidate(WndHandle h, const Rect& r, bool erase)
{
    Node* n = Find(h);
    if (!n) return;
    Rect c;
    if (!c.IntersectRect(r, n->surface.Bounds())) return;
    n->invalid.UnionRect(n->invalid, c);
    n->erase = n->erase || erase;
    ListPaint(n);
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
    if (!AnyPaintPending()) return;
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
    Node* n = Find(h);
    if (!n || n->invalid.IsRectEmpty() || !IsVisible(h)) return;
    // A handler that painted nothing without opening a PaintDc, or that failed, must not
    // paint forever.
    struct Validate {
        WindowSystem* ws;
        WndHandle h;
        ~Validate()
        {
            if (Node* n = ws->Find(h)) {
                n->invalid.SetRectEmpty();
                n->erase = false;
            }
        }
    } validate{this, h};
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
    return &n->surface;
}

void WindowSystem::EndPaint(WndHandle h)
{
    Node* n = Find(h);
    if (!n) return;
    Rect painted = n->painting;
    n->painting.SetRectEmpty();
    Damage(h, painted);
}

void WindowSystem::UpdateNow(WndHandle h)
{
    if (!IsVisible(h)) return;
    PaintPending(h);
    ComposeAndPresent();
}

// r is in the client pixels of h; what of it shows through h's parents joins the damage of
// its native window.
void WindowSystem::Damage(WndHandle h, Rect r)
{
    for (Node* n = Find(h); n; n = Find(n->parent)) {
        Rect c;
        if (!n->shown || !c.IntersectRect(r, n->surface.Bounds())) return;
        if (IsNative(n)) {
            n->damage.UnionRect(n->damage, c);
            return;
        }
        c.OffsetRect(n->rect.left, n->rect.top);
        r = c;
    }
}

// The area a child window covers (or covered) in its parent.
void WindowSystem::DamageUnder(const Node* n)
{
    if (!IsNative(n)) Damage(n->parent, n->rect);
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
    if (top->frameSize != size) top->damage = all;  // new memory: nothing of it is composed yet
    top->frameSize = size;
    Rect d;
    bool any = !f.Empty() && d.IntersectRect(top->damage, all);
    top->damage.SetRectEmpty();
    if (!any) return;
    ComposeInto(top, {0, 0}, d, f);
    backend_->Present(top->h, d);
}

// Fills r (frame pixels, within n, whose top-left corner is at origin) from n and its
// children: each pixel comes from the topmost window over it, and is copied once.
void WindowSystem::ComposeInto(const Node* n, Point origin, const Rect& r, const FrameMemory& f) const
{
    std::vector<Rect> rest{r}, next;
    for (auto it = n->children.rbegin(); it != n->children.rend() && !rest.empty(); ++it) {
        const Node* c = *it;
        if (!c->shown) continue;
        Rect cr = c->rect;
        cr.OffsetRect(origin.x, origin.y);
        Rect reach;
        if (!reach.IntersectRect(cr, r)) continue;
        next.clear();
        for (const Rect& piece : rest) {
            Rect in;
            if (in.IntersectRect(piece, cr)) ComposeInto(c, cr.TopLeft(), in, f);
            Subtract(piece, cr, next);
        }
        rest.swap(next);
    }
    for (const Rect& piece : rest) CopyToFrame(n->surface, origin, piece, f);
}

const PixelBuffer* WindowSystem::Frame(WndHandle h)
{
    Node* n = Find(h);
    if (!n || !IsNative(n)) return nullptr;
    PixelBuffer& s = n->snapshot;
    s.Create(n->surface.width, n->surface.height);
    ComposeInto(n, {0, 0}, s.Bounds(), {s.pixels.data(), s.width, s.height, s.width});
    return &s;
}

void WindowSystem::InputExpose(WndHandle h)
{
    Node* n = Find(h);
    if (!n || !IsNative(n) || !n->shown || n->frameSize.cx <= 0 || n->frameSize.cy <= 0) return;
    backend_->Present(h, Rect(0, 0, n->frameSize.cx, n->frameSize.cy));
}
