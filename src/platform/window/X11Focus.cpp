#include "platform/window/X11BackendImpl.h"

// A popup that holds the keyboard focus (a menu, a drop-down list) gives it back to the window
// it came from before it goes: unmapped with the focus, it would leave the focus to the
// root window (bare X, and managers that revert it there), and the keys to no window of ours.
// Where the focus is once the popup is gone is looked at again (CheckFocus).
void X11Backend::HandFocusBack(const Native& popup)
{
    const Native* to = Find(popup.owner);
    // A panel takes no focus under a manager: the window it belongs to holds it.
    while (to && to->panel && wm_->Runs()) to = Find(to->owner);
    refocus_ = true;
    refocusTo_ = to ? to->wnd : 0;
    refocusUntil_ = NowMs() + kAwaitMapMs;
    Window fw = 0;
    int revert = 0;
    XGetInputFocus(dpy_, &fw, &revert);
    if (fw != popup.xw || !to || !to->mapped) return;
    // At the time of the input that closed it: a focus the manager gave since (to a dialog
    // the closing menu opened) stays.
    g_lastXError = 0;
    XSetInputFocus(dpy_, to->xw, RevertToParent, lastTime_ ? lastTime_ : CurrentTime);
}

// Just after a popup of ours closed, the focus belongs to the window the program holds active
// by now (a dialog the closing menu opened), else to the one the popup came from. It went to
// no window (or the root), or it is still where the popup handed it while the program has
// moved on to another window: that window is asked for it. Answers whether it was.
bool X11Backend::RefocusAfterPopup(Window fw)
{
    refocus_ = false;
    if (NowMs() > refocusUntil_) return false;
    Native* n = ws() ? Find(ws()->TopLevel(ws()->Active())) : nullptr;
    while (n && n->panel && wm_->Runs()) n = Find(n->owner);
    if (!n || n->overrideRedirect) n = Find(refocusTo_);
    const Native* handedTo = Find(refocusTo_);
    const bool lost = fw == None || fw == PointerRoot || fw == root_;
    const bool behind = handedTo && fw == handedTo->xw && n != handedTo;
    if (!n || !n->mapped || (!lost && !behind)) return false;
    if (!n->overrideRedirect && wm_->Runs()) wm_->Activate(n->xw, EventTime(), lost ? 0 : fw);
    else XSetInputFocus(dpy_, n->xw, RevertToParent, CurrentTime);
    XFlush(dpy_);
    return true;
}

// Under a window manager the manager gives the focus, asked the way the desktop conventions
// say (a focus set behind its back leaves its frames drawn wrongly, and may be taken back);
// the panels over the window come up with it. Without one, the program sets it itself.
void X11Backend::TryFocus(Native& n)
{
    g_lastXError = 0;
    if (!n.overrideRedirect && wm_->Runs()) {
        // An active panel: the focus is with its owner, or goes there from another program.
        const Native* target = n.panel ? Find(n.owner) : &n;
        if (!target) return;
        Window fw = 0;
        int revert = 0;
        XGetInputFocus(dpy_, &fw, &revert);
        const Native* current = FindX(fw);
        if (n.panel ? !current : fw != target->xw)
            wm_->Activate(target->xw, EventTime(), current ? current->xw : 0);
        RaisePanelsOver(*target);
        return;
    }
    XSetInputFocus(dpy_, n.xw, RevertToParent, CurrentTime);
    XFlush(dpy_);
}

// Only the panels the manager stacks below their owner are raised: a raise request is more
// than a restack to some managers (one that may not focus the window marks it as asking for
// attention).
void X11Backend::RaisePanelsOver(const Native& owner)
{
    if (owner.popup) return;
    const std::vector<X11WindowManager::XId> order = wm_->Stacking();
    const auto at = [&](Window w) { return std::find(order.begin(), order.end(), w); };
    for (auto& [h, p] : natives_) {
        if (!p->panel || !p->mapped || p->owner != owner.wnd) continue;
        if (order.empty() || at(p->xw) < at(owner.xw)) XRaiseWindow(dpy_, p->xw);
    }
    XFlush(dpy_);
}

// A panel the manager unmapped (iconified on its own, from a taskbar or a key) while its
// owner stays on the screen is hidden for the program too, which shows it again; a panel
// unmapped with its owner comes back with it. The owner may follow in the same batch of events.
void X11Backend::CheckPanelsShown()
{
    panelCheck_ = false;
    std::vector<WndHandle> hidden;
    for (auto& [h, p] : natives_) {
        if (!p->panel || p->mapped || !p->mapAsked) continue;
        const Native* o = Find(p->owner);
        if (o && o->mapped) hidden.push_back(h);
    }
    for (WndHandle h : hidden) {
        Wnd* w = ws() ? ws()->Lookup(h) : nullptr;
        if (w && w->IsVisible()) w->Show(SHOW_HIDE);
    }
}

void X11Backend::FocusNative(WndHandle w)
{
    focusWanted_ = w;
    Native* n = Find(w);
    if (n && n->mapped) TryFocus(*n);
}

// The focus moved; once the events of the moment are handled, see where it is.
void X11Backend::CheckFocus()
{
    focusCheck_ = false;
    Window fw = 0;
    int revert;
    XGetInputFocus(dpy_, &fw, &revert);
    if (refocus_ && RefocusAfterPopup(fw)) return;
    if (fw == PointerRoot) return;
    if (Native* n = FindX(fw)) {
        // A window a modal dialog blocks passes the focus on to the dialog.
        if (ws() && ws()->IsBlockedByModal(n->wnd)) {
            Native* a = Find(ws()->TopLevel(ws()->Active()));
            if (a && a != n && a->mapped && !ws()->IsBlockedByModal(a->wnd)) TryFocus(*a);
            return;
        }
        if (ws()) ws()->InputActivate(n->wnd);
    } else if (ws()) {
        ws()->InputAppDeactivated();
    }
}
