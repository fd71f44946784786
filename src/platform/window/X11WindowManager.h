// What the X11 backend tells the desktop's window manager and asks of it, in the desktop
// conventions (ICCCM and the _NET_ hints): whether one runs, the work area it leaves, dialog
// windows (transient for their owner, of a fixed size unless resizable, without minimise and
// maximise), the window states (maximised, modal, out of the taskbar), written before a window
// is mapped and sent as requests once it is, the activation of a window and whether its frame
// is known. The Xlib types stay out of this header (windows and atoms are X ids).
#pragma once

#include <vector>

#include "platform/Rect.h"

struct _XDisplay;

class X11WindowManager {
public:
    using XId = unsigned long;
    // STATE_SKIP keeps a window out of the taskbar and the pager (a floating panel).
    enum State { STATE_MAXIMIZED = 1, STATE_MODAL = 2, STATE_SKIP = 4 };

    X11WindowManager(_XDisplay* dpy, XId root);

    // A window manager that follows the conventions announces itself; one that quit may
    // leave the announcement behind, naming a window that is gone.
    bool Runs();
    // One runs and has finished its start-up: it takes requests about the windows it manages.
    bool Ready();
    // The work area of the current desktop; empty when no window manager says.
    Rect WorkArea();

    // A dialog over owner (0: none): its type, transient hint and the frame's functions (move,
    // close, and resize if it is resizable).
    void MarkDialog(XId w, XId owner, bool resizable);
    // The place and size hints of a window's client area r (screen pixels).
    void SetPlaceHints(XId w, const Rect& r);
    // Size hints: min = max = size, so the manager offers no resize.
    void FixSize(XId w, Size size);
    // The states (State bits) a window asks for: the property before it is mapped; mapped
    // is true once it is, and then the change goes as a request to the manager.
    void SetStates(XId w, unsigned states, unsigned changed, bool mapped);
    // Asks the manager to activate w (raise and focus it) for the application, with the time
    // of the input that led to it; current is the window of ours that is active, if any.
    void Activate(XId w, unsigned long time, XId current);
    // Whether the manager has said how large the frame round w is, as it does once it has
    // framed it.
    bool FrameKnown(XId w);
    // The managed windows bottom to top, as the manager stacks them; empty when it does not say.
    std::vector<XId> Stacking();

private:
    std::vector<XId> StateAtoms(unsigned states) const;
    XId WindowProperty(XId on, XId property);
    // Whether on holds the property, of the type, with count 32-bit items (any number: 0).
    bool HasProperty(XId on, XId property, XId type, unsigned long count);

    _XDisplay* dpy_;
    XId root_;
    XId check_, workArea_, wmState_, maxVert_, maxHorz_, modal_, skipTaskbar_, skipPager_, wmType_, typeDialog_,
        motifHints_, activeWindow_, frameExtents_, clientStacking_, clientList_;
};
