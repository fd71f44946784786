// Window timers: (window, id) pairs with a period and the time they are next due.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window/Msg.h"

class Timers {
public:
    void Set(WndHandle w, unsigned id, unsigned periodMs, uint64_t now);
    void Kill(WndHandle w, unsigned id);
    void KillAll(WndHandle w);
    // The earliest due time, UINT64_MAX when no timer runs.
    uint64_t NextDue() const;
    // Takes the earliest timer due at or before now and schedules its next run. A timer that
    // fell behind fires once and then keeps its period from now (missed ticks are not queued).
    bool TakeDue(uint64_t now, WndHandle& w, unsigned& id);

private:
    struct Timer {
        WndHandle wnd;
        unsigned id;
        unsigned period;
        uint64_t due;
    };
    std::vector<Timer> list_;
};
