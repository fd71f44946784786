// The posted-message queue: first in, first out.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/window/Msg.h"

class MsgQueue {
public:
    void Push(const Msg& m) { q_.push_back(m); }
    void PushFront(const Msg& m) { q_.push_front(m); }
    bool Pop(Msg& m);
    bool Empty() const { return q_.empty(); }
    size_t Size() const { return q_.size(); }
    // Drops the messages of one window (used when a window is destroyed).
    void DropFor(WndHandle w);

private:
    std::deque<Msg> q_;
};
