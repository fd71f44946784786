/*
 * Fakes a desktop for the window system. It keeps a map of native windows with their framebuffers
 * and a ring of presented rectangles, and hands injected input straight to the window system. Time
 * is a counter that only WaitEvents and Advance move forward.
 */
#include "platform/window/HeadlessBackend.h"

#include <algorithm>

HeadlessBackend::HeadlessBackend()
{
    screen_.widthPx = 1280;
    screen_.heightPx = 1024;
    screen_.widthMm = 339;
    screen_.heightMm = 271;
    screen_.dpi = 96;
}

std::unique_ptr<WindowSystem> HeadlessBackend::Start(HeadlessBackend** backend)
{
    auto b = std::make_unique<HeadlessBackend>();
    // The address is taken before the unique_ptr is moved into the window system.
    if (backend) *backend = b.get();
    return std::make_unique<WindowSystem>(std::move(b));
}

HeadlessBackend::Window* HeadlessBackend::Find(WndHandle w)
{
    // The cache is used only while last_ is set; DestroyNative clears it, so an erased window is
    // never served from it.
    if (w == lastWnd_ && last_) return last_;
    auto it = windows_.find(w);
    if (it == windows_.end()) return nullptr;
    lastWnd_ = w;
    return last_ = &it->second;
}

void HeadlessBackend::CreateNative(const NativeWindow& w) { windows_[w.wnd].info = w; }

void HeadlessBackend::DestroyNative(WndHandle w)
{
    if (w == lastWnd_) last_ = nullptr;
    windows_.erase(w);
}

void HeadlessBackend::ShowNative(WndHandle w, bool show)
{
    // Handles the map does not know are ignored here and in the other setters.
    if (auto it = windows_.find(w); it != windows_.end()) it->second.shown = show;
}

void HeadlessBackend::MoveNative(WndHandle w, const Rect& screenRect)
{
    if (auto it = windows_.find(w); it != windows_.end()) it->second.info.rect = screenRect;
}

void HeadlessBackend::SetNativeTitle(WndHandle w, const std::string& title)
{
    if (auto it = windows_.find(w); it != windows_.end()) it->second.info.title = title;
}

void HeadlessBackend::SetNativeIcon(WndHandle, const PixelBuffer&) {}

void HeadlessBackend::SetNativeMinSize(WndHandle w, Size min)
{
    if (auto it = windows_.find(w); it != windows_.end()) it->second.minSize = min;
}

void HeadlessBackend::SetNativeModal(WndHandle w, bool modal)
{
    if (auto it = windows_.find(w); it != windows_.end()) it->second.modal = modal;
}

FrameMemory HeadlessBackend::NativeFrame(WndHandle w, Size size)
{
    Window* n = Find(w);
    if (!n) return {};
    PixelBuffer& fb = n->framebuffer;
    // The buffer is recreated only when the size changes, so a resize drops the old pixels while a
    // repaint at the same size keeps them.
    if (fb.width != size.cx || fb.height != size.cy) fb.Create(size.cx, size.cy);
    return {fb.pixels.data(), fb.width, fb.height, fb.width};
}

void HeadlessBackend::Present(WndHandle w, const Rect& dirty)
{
    Window* n = Find(w);
    if (!n) return;
    n->presents++;
    // Example: after 70 presents, presentedNext is 70 % 64 = 6 and presentedCount stays at 64, so
    // the oldest six were overwritten.
    n->presented[n->presentedNext] = dirty;
    n->presentedNext = (n->presentedNext + 1) % kPresentRecord;
    n->presentedCount = std::min(n->presentedCount + 1, kPresentRecord);
}

std::vector<Rect> HeadlessBackend::TakePresented(WndHandle w)
{
    Window* n = Find(w);
    if (!n) return {};
    std::vector<Rect> r;
    // Adding kPresentRecord keeps the unsigned sum from going below zero. With next 6 and count
    // 64, first is 6, the oldest kept slot. With next 3 and count 3, first is 64, which wraps to
    // slot 0.
    const size_t first = n->presentedNext + kPresentRecord - n->presentedCount;
    for (size_t i = 0; i < n->presentedCount; i++) r.push_back(n->presented[(first + i) % kPresentRecord]);
    // Taking empties the record; the presents total is left as it is.
    n->presentedCount = 0;
    return r;
}

void HeadlessBackend::SetNativeCursor(WndHandle w, Cursor c)
{
    if (auto it = windows_.find(w); it != windows_.end()) it->second.cursor = c;
}

void HeadlessBackend::GrabPointer(WndHandle w, bool grab)
{
    if (auto it = windows_.find(w); it != windows_.end()) it->second.grabbed = grab;
}

bool HeadlessBackend::WaitEvents(uint64_t deadlineMs)
{
    // Each wait runs one scripted step in place of a real event.
    if (!script_.empty()) {
        auto step = std::move(script_.front());
        script_.pop_front();
        step();
        return true;
    }
    // With no deadline and nothing scripted there is nothing to wait for, so it answers false.
    // Otherwise the clock jumps to the deadline but never goes back.
    if (deadlineMs == UINT64_MAX) return false;
    if (deadlineMs > now_) now_ = deadlineMs;
    return true;
}

const HeadlessBackend::Window* HeadlessBackend::Native(WndHandle w) const
{
    auto it = windows_.find(w);
    return it == windows_.end() ? nullptr : &it->second;
}

uint32_t HeadlessBackend::PixelAt(WndHandle w, Point client) const
{
    const Window* n = Native(w);
    if (!n || !n->framebuffer.Bounds().PtInRect(client)) return 0;
    return n->framebuffer.At(client.x, client.y);
}

void HeadlessBackend::MoveMouse(Point screen)
{
    cursor_ = screen;
    if (ws()) ws()->InputMouseMove(screen, mods_);
}

static unsigned FlagOf(MouseButton b)
{
    // Any button other than left or right maps to the middle flag.
    return b == MOUSE_LEFT ? MF_LBUTTON : b == MOUSE_RIGHT ? MF_RBUTTON : MF_MBUTTON;
}

void HeadlessBackend::Press(MouseButton b, Point screen)
{
    // The pointer is moved first, so the window system sees it at the press point before the
    // button arrives.
    if (screen != cursor_) MoveMouse(screen);
    // The flag is set before sending, so LiveModifiers already reports the button while the press
    // is handled.
    buttons_ |= FlagOf(b);
    if (ws()) ws()->InputMouseButton(screen, b, true, mods_);
}

void HeadlessBackend::Release(MouseButton b, Point screen)
{
    if (screen != cursor_) MoveMouse(screen);
    buttons_ &= ~FlagOf(b);
    if (ws()) ws()->InputMouseButton(screen, b, false, mods_);
}

void HeadlessBackend::Wheel(Point screen, int delta)
{
    if (screen != cursor_) MoveMouse(screen);
    if (ws()) ws()->InputWheel(screen, delta, mods_);
}

void HeadlessBackend::KeyDown(unsigned vkey, uint32_t ch)
{
    if (ws()) ws()->InputKey(vkey, true, mods_, ch);
}

void HeadlessBackend::KeyUp(unsigned vkey)
{
    if (ws()) ws()->InputKey(vkey, false, mods_, 0);
}

void HeadlessBackend::RequestClose(WndHandle w)
{
    if (ws()) ws()->InputCloseRequest(w);
}

void HeadlessBackend::FocusOtherApp()
{
    if (ws()) ws()->InputAppDeactivated();
}

void HeadlessBackend::Advance(uint64_t ms)
{
    WindowSystem* s = ws();
    uint64_t target = now_ + ms;
    if (!s) {
        now_ = target;
        return;
    }
    // Each round pumps, then jumps the clock to the next due timer so that the next pump fires it.
    // An overdue timer leaves the clock as it is. The loop stops at a timer past the target or
    // once a quit is posted.
    for (;;) {
        s->PumpUntilIdle();
        uint64_t due = s->NextTimerDue();
        if (due > target || s->QuitPosted()) break;
        if (due > now_) now_ = due;
    }
    // The clock ends at the target even when a quit stopped the loop early, and one last pump
    // handles what that change causes.
    now_ = target;
    s->PumpUntilIdle();
}
