// Posting, sending and the message loops of the window system.
#include "platform/window/WindowSystem.h"

#include <cstdio>

bool WindowSystem::Post(WndHandle h, unsigned msg, WParam w, LParam l)
{
    if (!Exists(h)) return false;
    Msg m;
    m.wnd = h;
    m.id = msg;
    m.wParam = w;
    m.lParam = l;
    m.time = Now();
    queue_.Push(m);
    return true;
}

LResult WindowSystem::Send(WndHandle h, unsigned msg, WParam w, LParam l)
{
    Node* n = Find(h);
    if (!n || !n->obj) return 0;
    // Nothing here touches the node or the object after the call: the handler may destroy
    // its window and delete its object.
    return n->obj->WndProc(msg, w, l);
}

void WindowSystem::PostQuit(int code)
{
    quitPosted_ = true;
    quitCode_ = code;
}

bool WindowSystem::GetMsg(Msg& m, bool wait)
{
    for (;;) {
        if (quitPosted_) {
            m = Msg();
            m.id = MSG_QUIT;
            m.wParam = static_cast<WParam>(quitCode_);
            return true;
        }
        backend_->PollEvents();
        if (queue_.Pop(m)) return true;
        if (AnyPaintPending()) {
            PaintAll();
            continue;
        }
        ComposeAndPresent();
        WndHandle tw = 0;
        unsigned id = 0;
        uint64_t now = Now();
        if (timers_.TakeDue(now, tw, id)) {
            m = Msg();
            m.wnd = tw;
            m.id = MSG_TIMER;
            m.wParam = id;
            m.time = now;
            return true;
        }
        if (!wait) return false;
        if (!backend_->WaitEvents(timers_.NextDue())) return false;
    }
}

bool WindowSystem::PreTranslate(Msg& m)
{
    if (m.id != MSG_KEYDOWN && m.id != MSG_KEYUP && m.id != MSG_CHAR) return false;
    WndHandle h = m.wnd;
    while (Node* n = Find(h)) {
        bool native = IsNative(n);
        if (n->obj && n->obj->PreTranslateMsg(m)) return true;
        if (native) break;
        h = n->parent;
    }
    return false;
}

void WindowSystem::Dispatch(const Msg& m)
{
    if (m.id == MSG_KEYDOWN && m.character) {
        // The character follows its key at once, ahead of anything posted meanwhile.
        Msg c = m;
        c.id = MSG_CHAR;
        c.wParam = m.character;
        c.character = 0;
        queue_.PushFront(c);
    }
    Send(m.wnd, m.id, m.wParam, m.lParam);
}

int WindowSystem::RunLoop(ModalFrame* frame)
{
    Msg m;
    while (!frame || !frame->done) {
        if (!GetMsg(m, false)) {
            if (frame && frame->done) break;
            if (!backend_->WaitEvents(timers_.NextDue())) {
                std::fprintf(stderr, "window system: the message loop waits for input that can never come\n");
                return -1;
            }
            continue;
        }
        if (m.id == MSG_QUIT) {
            // A modal loop leaves the quit request in place so that the loops below end too.
            if (frame) return -1;
            quitPosted_ = false;
            return static_cast<int>(m.wParam);
        }
        if (!PreTranslate(m)) Dispatch(m);
    }
    return frame->result;
}

int WindowSystem::RunMessageLoop() { return RunLoop(nullptr); }

int WindowSystem::RunModalLoop(WndHandle h)
{
    if (!Exists(h)) return -1;
    modal_.push_back({h});
    ModalFrame* frame = &modal_.back();
    int r = RunLoop(frame);
    if (!frame->done) r = -1;
    modal_.pop_back();
    return r;
}

void WindowSystem::EndModalLoop(WndHandle h, int result)
{
    for (auto it = modal_.rbegin(); it != modal_.rend(); ++it) {
        if (it->wnd == h && !it->done) {
            it->done = true;
            it->result = result;
            return;
        }
    }
}

void WindowSystem::PumpUntilIdle()
{
    Msg m;
    while (!quitPosted_ && GetMsg(m, false))
        if (!PreTranslate(m)) Dispatch(m);
}
