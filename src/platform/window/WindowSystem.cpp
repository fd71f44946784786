/*
 * Keeps the window table behind WindowSystem: each window is a Node owned by nodes_ and found by
 * handle through index_, linked into its parent's children and, when it is a top-level or popup
 * window, mirrored by a backend window and an entry in stacking_. Creating, moving, showing and
 * enabling change the node first, then tell the backend and send the window its messages, looking
 * the node up again after a Send because a handler may destroy the window. Destruction takes two
 * steps: Destroy takes capture, activation and focus away and sends MSG_DESTROY, then DestroyTree
 * removes owned windows, children and every reference to the handle before the node is freed.
 */
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <cstdio>

WindowSystem* WindowSystem::current_ = nullptr;

WindowSystem::WindowSystem(std::unique_ptr<Backend> backend) : backend_(std::move(backend))
{
    // The pointer starts at the live cursor, so MessagePos has a point before any input arrives.
    pointer_ = backend_->CursorPos();
    if (current_) std::fprintf(stderr, "window system: a second instance replaces the first\n");
    current_ = this;
}

WindowSystem::~WindowSystem()
{
    // Windows left at the end are destroyed root by root; their objects stay with their owners.
    while (!nodes_.empty()) {
        // Climbs from the first remaining handle to its root: destroying the root takes its
        // children with it.
        WndHandle h = nodes_.begin()->first;
        while (Node* n = Find(h)) {
            if (!n->parent) break;
            h = n->parent;
        }
        Destroy(h);
    }
    if (current_ == this) current_ = nullptr;
}

Wnd* WindowSystem::Lookup(WndHandle h) const
{
    Node* n = Find(h);
    return n ? n->obj : nullptr;
}

WindowSystem::Node* WindowSystem::NativeOf(WndHandle h) const
{
    Node* n = Find(h);
    while (n && !IsNative(n)) n = n->up;
    return n;
}

WndHandle WindowSystem::TopLevel(WndHandle h) const
{
    Node* n = NativeOf(h);
    return n ? n->h : 0;
}

WndHandle WindowSystem::StandingFor(WndHandle h) const
{
    Node* n = NativeOf(h);
    // Follows popup owners to the first window that is not a popup; the walk stops after 16 hops
    // whatever the chain holds.
    for (int hops = 0; n && n->kind == WndKind::Popup && n->owner && hops < 16; hops++) {
        Node* o = NativeOf(n->owner);
        if (!o) break;
        n = o;
    }
    return n ? n->h : 0;
}

bool WindowSystem::IsWithin(WndHandle h, WndHandle ancestor) const
{
    for (Node* n = Find(h); n; n = n->up)
        if (n->h == ancestor) return true;
    return false;
}

bool WindowSystem::OwnedBy(WndHandle h, WndHandle owner) const
{
    // A window counts as owned when any owner up the chain is owner itself or lies within owner's
    // top-level window.
    for (Node* n = NativeOf(h); n && n->owner; n = NativeOf(n->owner))
        if (n->owner == owner || TopLevel(n->owner) == owner) return true;
    return false;
}

std::vector<WndHandle> WindowSystem::Children(WndHandle h) const
{
    std::vector<WndHandle> out;
    if (Node* n = Find(h))
        for (Node* c : n->children) out.push_back(c->h);
    return out;
}

WndHandle WindowSystem::Create(Wnd* obj, const WndCreate& c)
{
    Node* parent = Find(c.parent);
    if (!obj || (c.kind == WndKind::Child && !parent)) return 0;
    auto node = std::make_unique<Node>();
    Node* n = node.get();
    n->obj = obj;
    // Handles start at 1 and are never reused, so 0 can stand for no window everywhere.
    n->h = nextHandle_++;
    n->kind = c.kind;
    n->parent = c.kind == WndKind::Child ? c.parent : 0;
    n->up = c.kind == WndKind::Child ? parent : nullptr;
    n->owner = c.owner ? c.owner : n->parent;
    n->rect = c.rect;
    n->rect.NormalizeRect();
    n->id = c.id;
    n->text = c.text;
    n->cls = c.cls;
    n->keepsPointer = c.keepsPointer;
    // The surface gets only its size here; the whole area is marked invalid and erased so the
    // first paint draws everything.
    n->surface.Reshape(n->rect.Width(), n->rect.Height());
    n->invalid = n->surface.Bounds();
    n->erase = true;
    nodes_[n->h] = std::move(node);
    if (index_.size() <= n->h) index_.resize(n->h + 1, nullptr);
    index_[n->h] = n;
    ListPaint(n);
    if (parent) parent->children.push_back(n);
    // The object learns its handle before MSG_CREATE, so its create handler can already use it.
    obj->handle_ = n->h;
    if (IsNative(n)) {
        Node* owner = NativeOf(n->owner);
        NativeWindow nw;
        nw.wnd = n->h;
        nw.owner = owner ? owner->h : 0;
        nw.popup = n->kind == WndKind::Popup;
        nw.keepsPointer = n->keepsPointer;
        nw.dialog = c.dialog && n->kind == WndKind::TopLevel;
        nw.resizable = nw.dialog && c.resizable;
        nw.rect = n->rect;
        nw.title = n->text;
        backend_->CreateNative(nw);
        stacking_.push_back(n->h);
    }
    WndHandle h = n->h;
    // A create handler answering -1 cancels creation: the window is destroyed and 0 returned; the
    // handler may also have destroyed it itself, which the Exists check catches.
    if (Send(h, MSG_CREATE, 0, reinterpret_cast<LParam>(&c)) == -1) {
        Destroy(h);
        return 0;
    }
    if (!Exists(h)) return 0;
    // The minimum size is asked only after MSG_CREATE, when the window can answer the
    // MSG_POSCHANGING probe.
    if (IsNative(Find(h))) backend_->SetNativeMinSize(h, MinSize(h));
    if (c.visible) Show(h, SHOW_NORMAL);
    return h;
}

void WindowSystem::Destroy(WndHandle h)
{
    Node* n = Find(h);
    // The destroying flag turns calls made again from handlers of the messages below into no-ops.
    if (!n || n->destroying) return;
    n->destroying = true;
    if (capture_ && IsWithin(capture_, h)) ReleaseCapture();
    if (active_ && (active_ == h || OwnedBy(active_, h))) ActivateAfterLoss(h);
    if (focus_ && IsWithin(focus_, h)) {
        WndHandle old = focus_;
        // Focus is cleared before MSG_KILLFOCUS, so a handler reading Focus() sees 0.
        focus_ = 0;
        Send(old, MSG_KILLFOCUS, 0, 0);
    }
    Send(h, MSG_DESTROY, 0, 0);
    DestroyTree(h);
    // Destroying the main window posts the quit that ends the main loop.
    if (h == mainWnd_) {
        mainWnd_ = 0;
        PostQuit(0);
    }
}

// Owned windows and children go after their window got MSG_DESTROY; the node leaves the
// table last, and then the object hears that its window is gone.
void WindowSystem::DestroyTree(WndHandle h)
{
    // Owned windows are collected first because destroying them while walking nodes_ would break
    // the walk.
    std::vector<WndHandle> owned;
    for (auto& [k, v] : nodes_)
        if (k != h && IsNative(v.get()) && v->owner && NativeOf(v->owner) && NativeOf(v->owner)->h == h) owned.push_back(k);
    for (WndHandle o : owned) Destroy(o);
    for (WndHandle c : Children(h)) Destroy(c);

    // The handlers of destroyed owned windows and children may have run anything, so the node is
    // found again.
    Node* n = Find(h);
    if (!n) return;
    // The object is saved because the node is freed before OnDestroyed is called.
    Wnd* obj = n->obj;
    bool native = IsNative(n);
    if (Node* p = n->up) {
        // A shown child's area is damaged before it leaves the tree, so its native window is
        // composed again there.
        if (n->shown) DamageUnder(n);
        std::erase(p->children, n);
        LayoutChanged(p);
    }
    std::erase(stacking_, h);
    timers_.KillAll(h);
    std::erase(leaveTracked_, h);
    for (ModalFrame& f : modal_)
        if (f.wnd == h && !f.done) f.done = true;
    if (lastDownWnd_ == h) lastDownWnd_ = 0;
    for (auto& [k, v] : nodes_)
        if (v->lastFocus == h) v->lastFocus = 0;
    if (native) backend_->DestroyNative(h);
    // The index entry goes before the node is freed, so no lookup reaches freed memory.
    index_[h] = nullptr;
    nodes_.erase(h);
    if (grabWnd_ == h) {
        grabWnd_ = 0;
        grabbing_ = false;
    }
    UpdateGrab();
    // The object hears of the loss only while its handle still names this window.
    if (obj && obj->handle_ == h) {
        obj->handle_ = 0;
        obj->OnDestroyed();
    }
}

Rect WindowSystem::ScreenRect(WndHandle h) const
{
    Node* n = Find(h);
    if (!n) return {};
    Rect r = n->rect;
    // Adds each parent's origin up the chain; the walk stops at a window with no parent, whose
    // rect is already in screen pixels. Example: a child at (5, 5) in a top-level window at (100,
    // 200) lies at (105, 205).
    for (Node* p = Find(n->parent); p; p = Find(p->parent)) r.OffsetRect(p->rect.left, p->rect.top);
    return r;
}

void WindowSystem::Resize(Node* n, Size s)
{
    // The old pixels are all repainted at the new size; they are not kept.
    n->surface.Reshape(s.cx, s.cy);
    // Own pixels that no longer fit are dropped, so the surface shows until the window hands
    // pixels of the new size.
    if (n->own.pixels && (n->own.width != s.cx || n->own.height != s.cy)) {
        n->own = LayerImage();
        LayoutChanged(n);
    }
    n->invalid = n->surface.Bounds();
    n->erase = true;
    ListPaint(n);
}

Size WindowSystem::MinSize(WndHandle h)
{
    PosChange pc;
    // Asks for 1 by 1 while sizing; the window raises cx and cy to its minimum, and the answer is
    // kept at 1 or more.
    pc.cx = pc.cy = 1;
    pc.sizing = true;
    Send(h, MSG_POSCHANGING, 0, reinterpret_cast<LParam>(&pc));
    return {std::max(pc.cx, 1), std::max(pc.cy, 1)};
}

void WindowSystem::Move(WndHandle h, const Rect& r, bool repaint)
{
    Rect want = r;
    want.NormalizeRect();
    ApplyPosition(h, want, false, repaint);
}

void WindowSystem::InputNativeMoved(WndHandle h, const Rect& screenRect)
{
    Node* n = Find(h);
    if (n && IsNative(n)) ApplyPosition(h, screenRect, true, true);
}

// A move or resize asked for by the program or done by the user on the desktop: the window
// may rewrite it (MSG_POSCHANGING); the desktop hears the result unless it is what it did.
// A move keeps the window's painted image (composition puts it at the new place); a resize
// repaints it. Without repaint, the areas the window leaves and covers are not composed again.
void WindowSystem::ApplyPosition(WndHandle h, const Rect& want, bool fromDesktop, bool repaint)
{
    Node* n = Find(h);
    // A desktop report equal to the current place is only an echo and is ignored.
    if (!n || (fromDesktop && want == n->rect)) return;
    PosChange pc{want.left, want.top, want.Width(), want.Height(), want.TopLeft() != n->rect.TopLeft(),
                 want.GetSize() != n->rect.GetSize()};
    Send(h, MSG_POSCHANGING, 0, reinterpret_cast<LParam>(&pc));
    if (!(n = Find(h))) return;
    // A handler that answers a negative size gets an empty rectangle.
    Rect applied(pc.x, pc.y, pc.x + std::max(pc.cx, 0), pc.y + std::max(pc.cy, 0));
    bool moved = applied.TopLeft() != n->rect.TopLeft();
    bool sized = applied.GetSize() != n->rect.GetSize();
    // A desktop move goes on even when the handler turned it back into the current place, so the
    // backend hears the correction below.
    if (!moved && !sized && !fromDesktop) return;
    // The area left and the area covered are both damaged, around the change of rect.
    if (n->shown && repaint) DamageUnder(n);
    n->rect = applied;
    if (n->shown && repaint) DamageUnder(n);
    if (sized) Resize(n, applied.GetSize());
    // A native window's own place is no part of its frame's layout; its size is.
    if (sized || !IsNative(n)) LayoutChanged(n);
    if (IsNative(n) && (!fromDesktop || applied != want)) backend_->MoveNative(h, applied);
    if (moved) Send(h, MSG_MOVE, 0, MakePointParam(applied.left, applied.top));
    if (sized && Exists(h)) Send(h, MSG_SIZE, 0, MakePointParam(applied.Width(), applied.Height()));
}

void WindowSystem::Show(WndHandle h, unsigned how)
{
    Node* n = Find(h);
    if (!n) return;
    if (how == SHOW_MAXIMIZED) {
        if (IsNative(n)) Maximize(h);
        // Maximizing can run handlers that destroy the window; a maximized show then goes on as a
        // normal show.
        if (!(n = Find(h))) return;
        how = SHOW_NORMAL;
    }
    bool show = how != SHOW_HIDE;
    if (n->shown != show) {
        n->shown = show;
        UpdateVisible(n);
        LayoutChanged(n);
        if (show) {
            n->invalid = n->surface.Bounds();
            n->erase = true;
            ListPaint(n);
            // What waited for a hidden window to show may show now.
            paintPending_.insert(paintPending_.end(), paintParked_.begin(), paintParked_.end());
            paintParked_.clear();
        }
        DamageUnder(n);
        if (IsNative(n)) {
            if (show) {
                // A native window that shows presents its whole frame, made by no single paint.
                n->damage = n->surface.Bounds();
                n->damageFrom = 0;
            }
            backend_->ShowNative(h, show);
            if (show) Raise(h);
        }
        Send(h, MSG_SHOWWINDOW, show, 0);
        if (!(n = Find(h))) return;
        if (!show) {
            if (capture_ && IsWithin(capture_, h)) ReleaseCapture();
            if (IsNative(n) && active_ && (active_ == h || OwnedBy(active_, h))) ActivateAfterLoss(h);
        }
        UpdateGrab();
    }
    // A normal show activates the native window even when it was already shown.
    if (show && IsNative(n) && how == SHOW_NORMAL) Activate(h);
}

// Under a window manager the window keeps the place and size it was made at, which the
// manager gives back when the user restores it, and takes the maximised size the manager
// gives it once mapped. Without one it covers the screen.
void WindowSystem::Maximize(WndHandle h)
{
    const ScreenInfo s = Screen();
    // Without a window manager MaximizeNative answers false, and the window covers the screen
    // instead.
    if (!backend_->MaximizeNative(h) && s.widthPx > 0 && s.heightPx > 0) Move(h, Rect(0, 0, s.widthPx, s.heightPx));
}

// Kept for the window and its descendants as windows are shown and hidden, so that the
// checks on every paint do not walk up the tree.
void WindowSystem::UpdateVisible(Node* n)
{
    const bool v = n->shown && (!n->up || n->up->visible);
    // Stops the recursion where visibility did not change, since nothing below it can change
    // either.
    if (v == n->visible) return;
    n->visible = v;
    for (Node* c : n->children) UpdateVisible(c);
}

void WindowSystem::Enable(WndHandle h, bool on)
{
    Node* n = Find(h);
    if (!n || n->enabled == on) return;
    n->enabled = on;
    if (!on) {
        if (capture_ && IsWithin(capture_, h)) ReleaseCapture();
        // Focus on the top-level window itself stays; focus inside it moves to no window.
        if (focus_ && IsWithin(focus_, h) && focus_ != TopLevel(h)) SetFocus(0);
    }
    Send(h, MSG_ENABLE, on, 0);
}

bool WindowSystem::IsEnabled(WndHandle h) const
{
    Node* n = Find(h);
    return n && n->enabled;
}

bool WindowSystem::InputAllowed(WndHandle h) const
{
    // Any disabled or modal-blocked window up the parent chain refuses input; an unknown handle
    // skips the loop and gets false below.
    for (Node* n = Find(h); n; n = Find(n->parent))
        if (!n->enabled || n->modalBlocks) return false;
    return Find(h) != nullptr;
}

bool WindowSystem::IsBlockedByModal(WndHandle h) const
{
    Node* n = NativeOf(h);
    return n && n->modalBlocks > 0;
}

void WindowSystem::SetText(WndHandle h, const std::string& t)
{
    Node* n = Find(h);
    if (!n) return;
    n->text = t;
    if (IsNative(n)) backend_->SetNativeTitle(h, t);
    Send(h, MSG_SETTEXT, 0, reinterpret_cast<LParam>(t.c_str()));
}

std::string WindowSystem::Text(WndHandle h) const
{
    Node* n = Find(h);
    return n ? n->text : std::string();
}

void WindowSystem::SetIcon(WndHandle h, const PixelBuffer& icon)
{
    Node* n = Find(h);
    if (n && IsNative(n)) backend_->SetNativeIcon(h, icon);
}

WndHandle WindowSystem::Parent(WndHandle h) const
{
    Node* n = Find(h);
    return n ? n->parent : 0;
}

WndHandle WindowSystem::Owner(WndHandle h) const
{
    Node* n = Find(h);
    return n ? n->owner : 0;
}

void WindowSystem::SetOwner(WndHandle h, WndHandle owner)
{
    Node* n = Find(h);
    if (!n) return;
    n->owner = owner;
    if (IsNative(n)) Raise(h);  // owned windows stay above their owner
}

int WindowSystem::ControlId(WndHandle h) const
{
    Node* n = Find(h);
    return n ? n->id : 0;
}

const WndClass& WindowSystem::Class(WndHandle h) const
{
    // Unknown handles get one shared default class.
    static const WndClass none;
    Node* n = Find(h);
    return n ? n->cls : none;
}

void WindowSystem::SetTimer(WndHandle h, unsigned id, unsigned periodMs)
{
    // Timers are only set for existing windows, so the KillAll in DestroyTree leaves none behind
    // for a destroyed handle.
    if (Exists(h)) timers_.Set(h, id, periodMs, Now());
}

void WindowSystem::KillTimer(WndHandle h, unsigned id) { timers_.Kill(h, id); }

bool WindowSystem::IsKeyDown(unsigned vkey)
{
    unsigned live = backend_->LiveModifiers();
    switch (vkey) {
    case VKEY_SHIFT: return live & MF_SHIFT;
    case VKEY_CONTROL: return live & MF_CONTROL;
    case VKEY_ALT: return live & MF_ALT;
    case VKEY_LBUTTON: return live & MF_LBUTTON;
    case VKEY_RBUTTON: return live & MF_RBUTTON;
    case VKEY_MBUTTON: return live & MF_MBUTTON;
    // Modifiers and mouse buttons come from the backend's live state; other keys from keys_, as
    // key input recorded them.
    default: return vkey < VKEY_COUNT && keys_[vkey];
    }
}
