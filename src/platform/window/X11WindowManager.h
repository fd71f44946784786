// What the X11 backend tells the desktop's window manager and asks of it, in the desktop
// conventions (ICCCM and the _NET_ hints): whether one runs, the work area it leaves, dialog
// windows (transient for their owner, of a fixed size unless resizable, without minimise and
// maximise) and the window states (maximised, modal), written before a window is mapped and
// sent as requests once it is. The Xlib types stay out of this header (windows and atoms are X ids).
#pragma once

#include <vector>

#include "platform/Rect.h"

struct _XDisplay;

class X11WindowManager {
public:
    using XId = unsigned long;
    enum State { STATE_MAXIMIZED = 1, STATE_MODAL = 2 };

    X11WindowManager(_XDisplay* dpy, XId root);

    // A window manager that follows the conventions announces itself; one that quit may
    // leave the announcement behind, naming a window that is gone.
    bool Runs();
    // The work area of the current desktop; empty when no window manager says.
    Rect WorkArea();

    // A dialog over owner (0: none): its type, transient hint and the frame's functions (move,
    // close, and resize if it is resizable).
    void MarkDialog(XId w, XId owner, bool resizable);
    // Size hints: min = max = size, so the manager offers no resize.
    void FixSize(XId w, Size size);
    // The states (State bits) a window asks for: the property before it is mapped; mapped
    // is true once it is, and then the change goes as a request to the manager.
    void SetStates(XId w, unsigned states, unsigned changed, bool mapped);

private:
    std::vector<XId> StateAtoms(unsigned states) const;
    XId WindowProperty(XId on, XId property);

    _XDisplay* dpy_;
    XId root_;
    XId check_, workArea_, wmState_, maxVert_, maxHorz_, modal_, wmType_, typeDialog_, motifHints_;
};
