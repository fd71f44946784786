// Invalidation, painting (parents before their children) and composition of child windows
// into the frame of their top-level window.
#include "platform/window/WindowSystem.h"

void WindowSystem::Invalidate(WndHandle h, const Rect& r, bool erase)
{
    Node* n = Find(h);
    if (!n) return;
    Rect c;
    if (!c.IntersectRect(r, n->surface.Bounds())) return;
    n->invalid.UnionRect(n->invalid, c);
    n->erase = n->erase || erase;
}

bool WindowSystem::AnyPaintPending() const
{
    for (auto& [k, v] : nodes_)
        if (!v->invalid.IsRectEmpty() && IsVisible(k)) return true;
    return false;
}

PixelBuffer* WindowSystem::BeginPaint(WndHandle h, Rect& dirty, bool& erase)
{
    Node* n = Find(h);
    if (!n) return nullptr;
    dirty = n->invalid;
    erase = n->erase;
    n->invalid.SetRectEmpty();
    n->erase = false;
    return &n->surface;
}

void WindowSystem::EndPaint(WndHandle h)
{
    if (Node* top = NativeOf(h)) top->composeDirty = true;
}

void WindowSystem::PaintTree(WndHandle h)
{
    Node* n = Find(h);
    if (!n || !n->shown) return;
    if (!n->invalid.IsRectEmpty()) {
        Send(h, MSG_PAINT, 0, 0);
        if (!(n = Find(h))) return;
        // A handler that painted nothing without opening a PaintDc must not paint forever.
        n->invalid.SetRectEmpty();
        n->erase = false;
    }
    std::vector<WndHandle> kids = n->children;  // a paint handler may destroy windows
    for (WndHandle c : kids) PaintTree(c);
}

void WindowSystem::PaintAll()
{
    std::vector<WndHandle> natives;
    for (auto& [k, v] : nodes_)
        if (IsNative(v.get())) natives.push_back(k);
    for (WndHandle h : natives) PaintTree(h);
    ComposeAndPresent();
}

void WindowSystem::UpdateNow(WndHandle h)
{
    if (!IsVisible(h)) return;
    PaintTree(h);
    ComposeAndPresent();
}

void WindowSystem::ComposeChildren(Node* top, WndHandle h, Point origin, const Rect& clip)
{
    Node* n = Find(h);
    for (WndHandle ch : n->children) {
        Node* c = Find(ch);
        if (!c || !c->shown) continue;
        Rect r = c->rect;
        r.OffsetRect(origin);
        Rect cc;
        if (!cc.IntersectRect(r, clip)) continue;
        Rect src = cc;
        src.OffsetRect(-r.left, -r.top);
        top->frame.CopyFrom(c->surface, src, cc.left, cc.top);
        ComposeChildren(top, ch, r.TopLeft(), cc);
    }
}

void WindowSystem::ComposeAndPresent()
{
    for (auto& [k, v] : nodes_) {
        Node* n = v.get();
        if (!IsNative(n) || !n->composeDirty || !n->shown) continue;
        n->composeDirty = false;
        n->frame = n->surface;
        ComposeChildren(n, k, {0, 0}, n->frame.Bounds());
        backend_->Present(k, n->frame, n->frame.Bounds());
    }
}

void WindowSystem::InputExpose(WndHandle h)
{
    Node* n = Find(h);
    if (n && IsNative(n) && n->shown && !n->frame.Empty()) backend_->Present(h, n->frame, n->frame.Bounds());
}

const PixelBuffer* WindowSystem::Frame(WndHandle h) const
{
    Node* n = Find(h);
    return n && IsNative(n) ? &n->frame : nullptr;
}
