// What the X server shows, watched from outside the program that draws it: the moment a newly
// mapped top-level window has had all of its inside drawn since it was mapped, as the XDamage
// extension reports drawing on the root (which covers every window on it). The program's own
// idea of having presented (a put request sent, a flush) says nothing of when the server has
// the pixels; this does. Kept apart from the window system's headers, whose names Xlib's
// would clash with.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class FrameWatch {
public:
    using Clock = std::chrono::steady_clock;

    // A watcher on $DISPLAY, or null with the reason in error (no display, no XDamage).
    static std::unique_ptr<FrameWatch> Open(std::string& error);
    ~FrameWatch();
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;

    // Forgets the windows and the drawing seen so far: what is mapped after this counts.
    void Reset();

    // Waits for the first frame of the first top-level window mapped since Reset whose title
    // is title (any top-level window when title is empty; windows that bypass the window
    // manager, such as menus, never count): the moment the damage drawn into it since its map
    // covers its whole inside. False when the deadline passes first, or when alive() says the
    // drawing program is gone.
    bool AwaitFrame(const std::string& title, Clock::time_point deadline, const std::function<bool()>& alive,
                    Clock::time_point& when);

    // The size of the root window.
    int ScreenWidth() const;
    int ScreenHeight() const;

private:
    struct Impl;
    explicit FrameWatch(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};
