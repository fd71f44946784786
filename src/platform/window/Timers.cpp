/*
 * Keeps timers in one unsorted list that each call scans; Set restarts an existing (window, id)
 * pair instead of adding a second one.
 */
#include "platform/window/Timers.h"

#include <algorithm>

void Timers::Set(WndHandle w, unsigned id, unsigned periodMs, uint64_t now)
{
    // A period of 0 becomes 1 ms, so rescheduling always moves a fired timer's due time past now.
    unsigned period = std::max(periodMs, 1u);
    for (Timer& t : list_) {
        if (t.wnd == w && t.id == id) {
            t.period = period;
            t.due = now + period;
            return;
        }
    }
    list_.push_back({w, id, period, now + period});
}

void Timers::Kill(WndHandle w, unsigned id)
{
    std::erase_if(list_, [&](const Timer& t) { return t.wnd == w && t.id == id; });
}

void Timers::KillAll(WndHandle w)
{
    std::erase_if(list_, [&](const Timer& t) { return t.wnd == w; });
}

uint64_t Timers::NextDue() const
{
    uint64_t d = UINT64_MAX;
    for (const Timer& t : list_) d = std::min(d, t.due);
    return d;
}

bool Timers::TakeDue(uint64_t now, WndHandle& w, unsigned& id)
{
    Timer* best = nullptr;
    for (Timer& t : list_)
        if (t.due <= now && (!best || t.due < best->due)) best = &t;
    if (!best) return false;
    w = best->wnd;
    id = best->id;
    // Example: period 100, due 1000, now 1350: due becomes 1100, still not after now, so it is
    // reset to 1450.
    best->due += best->period;
    if (best->due <= now) best->due = now + best->period;
    return true;
}
