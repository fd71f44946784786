/*
 * Forwards every operation on a window object to the WindowSystem singleton by handle_. When no
 * window system exists, each method does nothing or returns zero, null or an empty value. Only
 * WindowSystem, as the friend, can set handle_. The Create helpers fill a WndCreate and all funnel
 * into Create. DefWndProc supplies the default handling: close destroys the window, erasing fills
 * the class background, and cursor, mouse-activate and wheel messages are passed up the parent
 * chain.
 */
#include "platform/window/Wnd.h"

#include "platform/window/PaintDc.h"
#include "platform/window/WindowSystem.h"

namespace {

WindowSystem* Ws() { return WindowSystem::Get(); }

}  // namespace

Wnd::~Wnd()
{
    // Only the base class is left here, so the window hears its destruction through
    // DefWndProc; a derived class that cares destroys its window in its own destructor.
    if (handle_ && Ws()) Ws()->Destroy(handle_);
}

int Wnd::Create(const WndCreate& c)
{
    // Refuses an object whose window is still alive. An object left holding the handle of a window
    // that is gone may create again.
    if (!Ws() || IsWindow()) return 0;
    // The system's result is folded to 0 or 1.
    return Ws()->Create(this, c) != 0;
}

int Wnd::CreateTopLevel(const std::string& title, const Rect& screenRect, const WndClass& cls, bool visible)
{
    WndCreate c;
    c.kind = WndKind::TopLevel;
    c.rect = screenRect;
    c.text = title;
    c.cls = cls;
    c.visible = visible;
    return Create(c);
}

int Wnd::CreatePopup(Wnd* owner, const Rect& screenRect, const WndClass& cls, bool visible)
{
    WndCreate c;
    c.kind = WndKind::Popup;
    // A null owner becomes handle 0, meaning no owner.
    c.owner = owner ? owner->Handle() : 0;
    c.rect = screenRect;
    c.cls = cls;
    c.visible = visible;
    return Create(c);
}

int Wnd::CreateChild(Wnd* parent, const Rect& rect, int id, const WndClass& cls, bool visible)
{
    // A child needs a live parent, so it fails before anything is built.
    if (!parent || !parent->IsWindow()) return 0;
    WndCreate c;
    c.kind = WndKind::Child;
    c.parent = parent->Handle();
    c.rect = rect;
    c.id = id;
    c.cls = cls;
    c.visible = visible;
    return Create(c);
}

void Wnd::Destroy()
{
    // There is no IsWindow check here; the header says destroying a window that is already gone is
    // allowed.
    if (handle_ && Ws()) Ws()->Destroy(handle_);
}

// A nonzero handle does not prove the window exists, so the system's table is asked as well.
bool Wnd::IsWindow() const { return handle_ && Ws() && Ws()->Exists(handle_); }

Wnd* Wnd::FromHandle(WndHandle h) { return Ws() ? Ws()->Lookup(h) : nullptr; }

LResult Wnd::WndProc(unsigned msg, WParam w, LParam l) { return DefWndProc(msg, w, l); }

bool Wnd::PreTranslateMsg(Msg&) { return false; }

LResult Wnd::DefWndProc(unsigned msg, WParam w, LParam l)
{
    WindowSystem* ws = Ws();
    if (!ws || !IsWindow()) return 0;
    switch (msg) {
    case MSG_CLOSE:
        Destroy();
        return 0;
    case MSG_PAINT: {
        // A PaintDc is made and dropped at once, with nothing drawn.
        PaintDc dc(this);
        return 0;
    }
    case MSG_ERASEBKGND: {
        const WndClass& cls = GetClass();
        // w carries the PaintDc pointer. Returning 0 reports that nothing was erased, and 1 that
        // the background was filled.
        if (!cls.hasBackground || !w) return 0;
        PaintDc* dc = reinterpret_cast<PaintDc*>(w);
        dc->FillRect(dc->Client(), cls.background);
        return 1;
    }
    case MSG_SETCURSOR: {
        // The parent decides first; the window under the cursor falls back to its class cursor.
        if (Wnd* p = GetParent())
            if (LResult r = p->SendMsg(MSG_SETCURSOR, w, l)) return r;
        // w is the handle of the window under the cursor. A parent asked by its child gets a w
        // that is not its own handle and answers 0, so the child sets its own cursor. For example,
        // child C asks top-level P; P has no parent and w equals C rather than P, so P returns 0
        // and C applies its class cursor.
        if (static_cast<WndHandle>(w) != handle_) return 0;
        ws->SetCursor(GetClass().cursor);
        return 1;
    }
    case MSG_MOUSEACTIVATE:
        if (Wnd* p = GetParent()) return p->SendMsg(MSG_MOUSEACTIVATE, w, l);
        // Only the top-level window's answer counts, because every child forwards the question
        // upward.
        return MOUSEACT_ACTIVATE;
    case MSG_MOUSEWHEEL:
        // The wheel reaches the window under the cursor; a child that does not scroll
        // itself hands it to the window it belongs to (a panel scrolls its gallery).
        if (Wnd* p = GetParent()) return p->SendMsg(MSG_MOUSEWHEEL, w, l);
        // A wheel message that reaches a window with no parent and no handler is dropped.
        return 0;
    default:
        return 0;
    }
}

LResult Wnd::SendMsg(unsigned msg, WParam w, LParam l) { return Ws() ? Ws()->Send(handle_, msg, w, l) : 0; }
bool Wnd::PostMsg(unsigned msg, WParam w, LParam l) { return Ws() && Ws()->Post(handle_, msg, w, l); }

Rect Wnd::GetClientRect() const
{
    Rect r = Ws() ? Ws()->Placement(handle_) : Rect();
    // The origin is always (0, 0) and only the placement's size is kept.
    return {0, 0, r.Width(), r.Height()};
}

Rect Wnd::GetWindowRect() const { return Ws() ? Ws()->ScreenRect(handle_) : Rect(); }
Rect Wnd::GetPlacement() const { return Ws() ? Ws()->Placement(handle_) : Rect(); }
// The window rect is the client area in screen pixels, so converting only adds its top-left
// corner: client (10, 20) in a window at (100, 50) gives (110, 70).
Point Wnd::ClientToScreen(Point p) const { return p + GetWindowRect().TopLeft(); }
Point Wnd::ScreenToClient(Point p) const { return p - GetWindowRect().TopLeft(); }

void Wnd::Move(const Rect& r, bool repaint)
{
    if (Ws()) Ws()->Move(handle_, r, repaint);
}

void Wnd::Show(unsigned how)
{
    if (Ws()) Ws()->Show(handle_, how);
}

bool Wnd::IsVisible() const { return Ws() && Ws()->IsVisible(handle_); }

void Wnd::Enable(bool on)
{
    if (Ws()) Ws()->Enable(handle_, on);
}

bool Wnd::IsEnabled() const { return Ws() && Ws()->IsEnabled(handle_); }

void Wnd::SetText(const std::string& text)
{
    if (Ws()) Ws()->SetText(handle_, text);
}

std::string Wnd::GetText() const { return Ws() ? Ws()->Text(handle_) : std::string(); }

void Wnd::SetIcon(const PixelBuffer& icon)
{
    if (Ws()) Ws()->SetIcon(handle_, icon);
}

Wnd* Wnd::GetParent() const { return Ws() ? Ws()->Lookup(Ws()->Parent(handle_)) : nullptr; }
Wnd* Wnd::GetOwner() const { return Ws() ? Ws()->Lookup(Ws()->Owner(handle_)) : nullptr; }

void Wnd::SetOwner(Wnd* owner)
{
    if (Ws()) Ws()->SetOwner(handle_, owner ? owner->Handle() : 0);
}

int Wnd::GetControlId() const { return Ws() ? Ws()->ControlId(handle_) : 0; }
Wnd* Wnd::GetTopLevel() const { return Ws() ? Ws()->Lookup(Ws()->TopLevel(handle_)) : nullptr; }

const WndClass& Wnd::GetClass() const
{
    // A static empty class keeps the returned reference valid when there is no window system.
    static const WndClass none;
    return Ws() ? Ws()->Class(handle_) : none;
}

void Wnd::Invalidate(bool erase)
{
    if (Ws()) Ws()->InvalidateAll(handle_, erase);
}

void Wnd::InvalidateRect(const Rect& r, bool erase)
{
    if (Ws()) Ws()->Invalidate(handle_, r, erase);
}

void Wnd::UpdateNow()
{
    if (Ws()) Ws()->UpdateNow(handle_);
}

void Wnd::SetTimer(unsigned id, unsigned periodMs)
{
    if (Ws()) Ws()->SetTimer(handle_, id, periodMs);
}

void Wnd::KillTimer(unsigned id)
{
    if (Ws()) Ws()->KillTimer(handle_, id);
}

void Wnd::SetCapture()
{
    if (Ws()) Ws()->SetCapture(handle_);
}

void Wnd::ReleaseCapture()
{
    if (Ws()) Ws()->ReleaseCapture();
}

Wnd* Wnd::GetCapture() { return Ws() ? Ws()->Lookup(Ws()->Capture()) : nullptr; }

void Wnd::TrackLeave()
{
    if (Ws()) Ws()->TrackLeave(handle_);
}

void Wnd::SetFocus()
{
    if (Ws()) Ws()->SetFocus(handle_);
}

Wnd* Wnd::GetFocus() { return Ws() ? Ws()->Lookup(Ws()->Focus()) : nullptr; }
Wnd* Wnd::GetActive() { return Ws() ? Ws()->Lookup(Ws()->Active()) : nullptr; }

// With no window system this returns -1, the same value the header gives when the window is
// destroyed during the loop.
int Wnd::RunModalLoop() { return Ws() ? Ws()->RunModalLoop(handle_) : -1; }

void Wnd::EndModalLoop(int result)
{
    if (Ws()) Ws()->EndModalLoop(handle_, result);
}
