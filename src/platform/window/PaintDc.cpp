/*
 * Opens a paint through the window system and, when asked, sends MSG_ERASEBKGND with this object
 * as wParam. The destructor ends the paint only if one was opened.
 */
#include "platform/window/PaintDc.h"

#include "platform/window/WindowSystem.h"

PaintDc::PaintDc(Wnd* w)
{
    WindowSystem* ws = WindowSystem::Get();
    if (!ws || !w) return;
    bool erase = false;
    surface_ = ws->BeginPaint(w->Handle(), dirty_, erase);  // nullptr when the window is gone
    if (!surface_) return;
    handle_ = w->Handle();
    if (!erase) return;
    ws->Send(handle_, MSG_ERASEBKGND, reinterpret_cast<WParam>(this), 0);
    // The surface is dropped, so Surface hands out the empty image from here on.
    if (!ws->Exists(handle_)) surface_ = nullptr;  // the handler destroyed its window
}

PaintDc::~PaintDc()
{
    WindowSystem* ws = WindowSystem::Get();
    // handle_ stays 0 when BeginPaint gave no surface, so only an opened paint is ended.
    if (ws && handle_) ws->EndPaint(handle_);
}
