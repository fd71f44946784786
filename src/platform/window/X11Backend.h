// The X11 backend (Xlib): one X window per top-level or popup window, blits with MIT-SHM
// where the server offers it (XPutImage otherwise), input through the X keyboard mapping,
// focus and activation notices, pointer grabs and cursors. The Xlib types stay inside the
// implementation (Xlib has a type of its own called Cursor).
#pragma once

#include <memory>
#include <string>

#include "platform/window/Backend.h"

// nullptr and the reason when no usable display is reachable.
std::unique_ptr<Backend> OpenX11Backend(std::string& error);
