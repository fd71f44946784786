// Routing of mouse and keyboard input: hit testing, capture, leave tracking, double clicks,
// activation, focus and cursors.
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <cstdlib>

WndHandle WindowSystem::HitChild(WndHandle h, Point client) const
{
    Node* n = Find(h);
    for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) {
        Node* c = *it;
        if (c->shown && c->rect.PtInRect(client)) return HitChild(c->h, client - c->rect.TopLeft());
    }
    return h;
}

bool WindowSystem::OwnerChainShown(const Node* n) const
{
    for (; n; n = NativeOf(n->owner))
        if (!n->shown) return false;
    return true;
}

// The stacking order is kept as windows are shown and activated, so a hit test walks it
// from the top without sorting.
WndHandle WindowSystem::HitTest(Point screen) const
{
    for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it) {
        const Node* n = Find(*it);
        if (n && n->rect.PtInRect(screen) && OwnerChainShown(n)) return HitChild(n->h, screen - n->rect.TopLeft());
    }
    return 0;
}

WndHandle WindowSystem::HitShown(Point screen, WndHandle shown) const
{
    const Node* n = shown ? Find(shown) : nullptr;
    if (!n || !IsNative(n) || !n->shown || !n->rect.PtInRect(screen)) return HitTest(screen);
    return HitChild(n->h, screen - n->rect.TopLeft());
}

WndHandle WindowSystem::RootOwner(WndHandle h) const
{
    const Node* n = NativeOf(h);
    while (n && NativeOf(n->owner)) n = NativeOf(n->owner);
    return n ? n->h : 0;
}

// Brings a native window to the top with its owner's group: the windows that share its root
// owner keep their order among themselves, except that h and the windows it owns go above
// the rest of the group. Owned windows thus always stay above their owner.
void WindowSystem::Raise(WndHandle h)
{
    WndHandle root = RootOwner(h);
    if (!root) return;
    std::vector<WndHandle> group, mine;
    std::erase_if(stacking_, [&](WndHandle w) {
        if (RootOwner(w) != root) return false;
        (w == h || OwnedBy(w, h) ? mine : group).push_back(w);
        return true;
    });
    stacking_.insert(stacking_.end(), group.begin(), group.end());
    stacking_.insert(stacking_.end(), mine.begin(), mine.end());
}

void WindowSystem::UpdateLeave(WndHandle hit)
{
    if (leaveTracked_.empty()) return;
    std::vector<WndHandle> left;
    for (WndHandle t : leaveTracked_)
        if (t != hit) left.push_back(t);
    std::erase_if(leaveTracked_, [hit](WndHandle t) { return t != hit; });
    for (WndHandle t : left) Post(t, MSG_MOUSELEAVE);
}

void WindowSystem::TrackLeave(WndHandle h)
{
    if (!Exists(h)) return;
    if (HitTest(CursorPos()) != h) {
        Post(h, MSG_MOUSELEAVE);
        return;
    }
    if (std::find(leaveTracked_.begin(), leaveTracked_.end(), h) == leaveTracked_.end()) leaveTracked_.push_back(h);
}

unsigned WindowSystem::MouseFlags(unsigned mods) const
{
    return (mods & (MF_SHIFT | MF_CONTROL | MF_ALT)) | buttons_;
}

void WindowSystem::PostMouse(WndHandle target, unsigned msg, Point screen, unsigned flags)
{
    Point c = screen - ScreenRect(target).TopLeft();
    if (Exists(target)) PostAt(target, msg, flags, MakePointParam(c.x, c.y), screen);
}

void WindowSystem::SendSetCursor(WndHandle hit)
{
    if (hit) Send(hit, MSG_SETCURSOR, hit, 0);
}

void WindowSystem::SetCursor(Cursor c)
{
    if (c == cursor_) return;
    cursor_ = c;
    WndHandle top = TopLevel(HitTest(CursorPos()));
    if (!top) top = active_;
    if (top) backend_->SetNativeCursor(top, c);
}

void WindowSystem::InputMouseMove(Point screen, unsigned mods)
{
    pointer_ = screen;
    WndHandle hit = HitTest(screen);
    UpdateLeave(hit);
    WndHandle target = capture_ ? capture_ : hit;
    if (!target || !InputAllowed(target)) return;
    if (!capture_) SendSetCursor(hit);
    if (Exists(target)) PostMouse(target, MSG_MOUSEMOVE, screen, MouseFlags(mods));
}

void WindowSystem::InputPointerGone() { UpdateLeave(0); }

static unsigned ButtonFlag(MouseButton b)
{
    return b == MOUSE_LEFT ? MF_LBUTTON : b == MOUSE_RIGHT ? MF_RBUTTON : MF_MBUTTON;
}

void WindowSystem::InputMouseButton(Point screen, MouseButton b, bool down, unsigned mods, WndHandle shown)
{
    pointer_ = screen;
    if (down) buttons_ |= ButtonFlag(b);
    else buttons_ &= ~ButtonFlag(b);
    WndHandle hit = HitShown(screen, shown);
    if (SwallowsClosingClick(hit, ButtonFlag(b), down)) {
        UpdateLeave(HitTest(screen));
        return;
    }
    UpdateLeave(hit);
    if (down && !hit && !capture_) {
        // A press outside every window of the application (seen only while it keeps the
        // pointer): the application loses activation.
        Activate(0);
        return;
    }
    WndHandle target = capture_ ? capture_ : hit;
    if (!target || !InputAllowed(target)) return;
    if (down && hit) {
        WndHandle top = TopLevel(hit);
        if (top != active_) {
            LResult r = Send(hit, MSG_MOUSEACTIVATE, top, 0);
            if (r == MOUSEACT_ACTIVATE || r == MOUSEACT_ACTIVATEANDEAT) Activate(top, ACTIVATE_CLICK);
            if (r == MOUSEACT_ACTIVATEANDEAT || r == MOUSEACT_NOACTIVATEANDEAT) return;
        }
        if (!Exists(target)) return;
    }
    unsigned msg;
    if (b == MOUSE_LEFT) {
        msg = down ? MSG_LBUTTONDOWN : MSG_LBUTTONUP;
        if (down) {
            uint64_t now = Now();
            bool dbl = (Class(target).style & CLASS_DBLCLKS) && lastDownWnd_ == target &&
                       now - lastDownTime_ <= kDoubleClickMs && std::abs(screen.x - lastDownPt_.x) <= kDoubleClickSlop &&
                       std::abs(screen.y - lastDownPt_.y) <= kDoubleClickSlop;
            if (dbl) {
                msg = MSG_LBUTTONDBLCLK;
                lastDownWnd_ = 0;  // a third press starts over
            } else {
                lastDownWnd_ = target;
                lastDownTime_ = now;
                lastDownPt_ = screen;
            }
        }
    } else if (b == MOUSE_RIGHT) {
        msg = down ? MSG_RBUTTONDOWN : MSG_RBUTTONUP;
    } else {
        msg = down ? MSG_MBUTTONDOWN : MSG_MBUTTONUP;
    }
    PostMouse(target, msg, screen, MouseFlags(mods));
}

// Popups that keep the pointer (menus, drop-down lists) hear of a press outside them and
// what it hit. A press that closed one of them only closed it, as desktop toolkits have it:
// neither it nor its release reaches what lies under the pointer. A popup that stays (a
// menu pressed on the button it hangs from) lets the press go on to that window.
bool WindowSystem::SwallowsClosingClick(WndHandle hit, unsigned button, bool down)
{
    if (!down) {
        const bool swallowed = (swallowed_ & button) != 0;
        swallowed_ &= ~button;
        return swallowed;
    }
    // A press outside the application still takes its activation away.
    if (!CancelPopups(hit) || !hit) return false;
    swallowed_ |= button;
    lastDownWnd_ = 0;  // nor does it start a double click
    return true;
}

// Answers whether a popup closed on hearing of the press.
bool WindowSystem::CancelPopups(WndHandle hit)
{
    std::vector<WndHandle> told;
    for (auto& [k, v] : nodes_)
        if (v->kind == WndKind::Popup && v->keepsPointer && v->shown && !v->destroying &&
            !(hit && (IsWithin(hit, k) || OwnedBy(hit, k))))
            told.push_back(k);
    for (WndHandle p : told) Send(p, MSG_CANCELMODE, hit, 0);
    return std::any_of(told.begin(), told.end(), [this](WndHandle p) {
        const Node* n = Find(p);
        return !n || !n->shown || n->destroying;
    });
}

void WindowSystem::InputWheel(Point screen, int delta, unsigned mods, WndHandle shown)
{
    pointer_ = screen;
    WndHandle target = capture_ ? capture_ : HitShown(screen, shown);
    if (!target || !InputAllowed(target)) return;
    WParam w = (static_cast<WParam>(static_cast<uint16_t>(delta)) << 16) | MouseFlags(mods);
    Post(target, MSG_MOUSEWHEEL, w, MakePointParam(screen.x, screen.y));
}

void WindowSystem::InputKey(unsigned vkey, bool down, unsigned mods, uint32_t ch)
{
    if (vkey < VKEY_COUNT) keys_[vkey] = down;
    WndHandle target = focus_ ? focus_ : active_;
    if (!target || !InputAllowed(target)) return;
    Msg m;
    m.wnd = target;
    m.id = down ? MSG_KEYDOWN : MSG_KEYUP;
    m.wParam = vkey;
    m.lParam = mods & (MF_SHIFT | MF_CONTROL | MF_ALT);
    m.time = Now();
    m.pt = pointer_;
    m.character = down ? ch : 0;
    queue_.Push(m);
}

void WindowSystem::InputChar(uint32_t ch, unsigned mods)
{
    WndHandle target = focus_ ? focus_ : active_;
    if (!ch || !target || !InputAllowed(target)) return;
    Msg m;
    m.wnd = target;
    m.id = MSG_CHAR;
    m.wParam = ch;
    m.lParam = mods & (MF_SHIFT | MF_CONTROL | MF_ALT);
    m.time = Now();
    m.pt = pointer_;
    queue_.Push(m);
}

void WindowSystem::InputCloseRequest(WndHandle h)
{
    if (Exists(h)) Post(h, MSG_CLOSE);
}

void WindowSystem::InputActivate(WndHandle h)
{
    Node* n = NativeOf(h);
    if (!n || active_ == n->h) return;
    if (active_ && OwnedBy(active_, n->h)) return;  // one of its popups is active already
    if (n->modalBlocks) {
        // The desktop activated a window a modal loop blocks: the loop's window comes forward.
        for (auto it = modal_.rbegin(); it != modal_.rend(); ++it)
            if (!it->done && !it->blocked.empty() && IsVisible(it->wnd)) {
                Activate(it->wnd);
                return;
            }
    }
    Activate(n->h);
}

void WindowSystem::InputAppDeactivated() { Activate(0); }

void WindowSystem::Activate(WndHandle h, unsigned how)
{
    if (h) {
        Node* n = NativeOf(h);
        if (!n) return;
        h = n->h;
        Raise(h);
    }
    WndHandle old = active_;
    if (old == h) return;
    if (Node* o = Find(old)) o->lastFocus = focus_ && IsWithin(focus_, old) ? focus_ : 0;
    active_ = h;
    if (Exists(old)) Send(old, MSG_ACTIVATE, ACTIVATE_INACTIVE, static_cast<LParam>(h));
    if (active_ != h) return;  // the handler activated another window
    if (!h) {
        SetFocus(0);
        return;
    }
    backend_->FocusNative(h);
    Send(h, MSG_ACTIVATE, how, static_cast<LParam>(old));
    Node* n = Find(h);
    if (active_ == h && n && !(focus_ && IsWithin(focus_, h))) SetFocus(Exists(n->lastFocus) ? n->lastFocus : h);
}

// The active window, or a window that owns it, goes away: activation returns to the nearest
// owner that stays.
void WindowSystem::ActivateAfterLoss(WndHandle gone)
{
    Node* n = Find(gone);
    WndHandle next = 0;
    for (Node* o = n ? NativeOf(n->owner) : nullptr; o; o = NativeOf(o->owner)) {
        if (o->shown && !o->destroying) {
            next = o->h;
            break;
        }
    }
    Activate(next);
}

void WindowSystem::SetFocus(WndHandle h)
{
    if (h && !Exists(h)) return;
    if (h && TopLevel(h) != active_) {
        Activate(TopLevel(h));
        if (focus_ == h) return;
    }
    WndHandle old = focus_;
    if (old == h) return;
    focus_ = h;
    if (Exists(old)) Send(old, MSG_KILLFOCUS, h, 0);
    if (focus_ == h && h) Send(h, MSG_SETFOCUS, old, 0);
}

void WindowSystem::SetCapture(WndHandle h)
{
    if (!Exists(h) || capture_ == h) return;
    WndHandle old = capture_;
    capture_ = h;
    if (Exists(old)) Send(old, MSG_CAPTURECHANGED, 0, static_cast<LParam>(h));
    UpdateGrab();
}

void WindowSystem::ReleaseCapture()
{
    WndHandle old = capture_;
    if (!old) return;
    capture_ = 0;
    UpdateGrab();
    if (Exists(old)) Send(old, MSG_CAPTURECHANGED, 0, 0);
}

// The pointer stays with the application while a window holds the capture or while a popup
// that keeps the pointer is shown.
void WindowSystem::UpdateGrab()
{
    WndHandle want = 0;
    if (capture_) want = TopLevel(capture_);
    for (auto& [k, v] : nodes_)
        if (!want && v->kind == WndKind::Popup && v->keepsPointer && v->shown && !v->destroying) want = k;
    if (want == grabWnd_ && grabbing_ == (want != 0)) return;
    if (grabbing_ && Exists(grabWnd_)) backend_->GrabPointer(grabWnd_, false);
    grabWnd_ = want;
    grabbing_ = want != 0;
    if (grabbing_) backend_->GrabPointer(want, true);
}
