/*
 * Pop hands out the oldest message; DropFor removes one window's messages and keeps the others in
 * order.
 */
#include "platform/window/MsgQueue.h"

#include <algorithm>

bool MsgQueue::Pop(Msg& m)
{
    if (q_.empty()) return false;
    m = q_.front();
    q_.pop_front();
    return true;
}

void MsgQueue::DropFor(WndHandle w)
{
    q_.erase(std::remove_if(q_.begin(), q_.end(), [w](const Msg& m) { return m.wnd == w; }), q_.end());
}
