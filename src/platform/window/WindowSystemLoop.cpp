// Posting, sending and the message loops of the window system, the faults they catch and
// the input they keep from the owners of modal windows.
#include "platform/window/WindowSystem.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

namespace {

std::string TypeName(const std::type_info& t)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : t.name();
}

int DefaultFaultHandler(const std::string& description)
{
    std::fprintf(stderr, "quillane: unexpected error: %s\n", description.c_str());
    return FAULT_CANCEL;
}

}  // namespace

// Runs one step of a loop; an exception that escapes it goes to the fault handler, and the
// loop goes on after Retry (the step is lost).
template <class F>
bool WindowSystem::Guarded(const Msg* m, F&& f)
{
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        Fault(TypeName(typeid(e)) + ": " + e.what(), m);
    } catch (...) {
        Fault("an exception of unknown type", m);
    }
    return false;
}

void WindowSystem::Fault(const std::string& what, const Msg* m)
{
    std::string d = what;
    if (!m) d += " (while painting or taking input)";
    else if (m->id == MSG_TIMER) d += " (in timer " + std::to_string(m->wParam) + " of window " + std::to_string(m->wnd) + ")";
    else d += " (in message " + std::to_string(m->id) + " to window " + std::to_string(m->wnd) + ")";
    int answer = faultHandler_ ? faultHandler_(d) : DefaultFaultHandler(d);
    if (answer == FAULT_RETRY) return;
    // Ends at once, as the fatal-error report does: the handler that failed is still on the
    // stack, so running the static destructors now could reach windows in a broken state.
    std::fflush(nullptr);
    std::_Exit(1);
}

bool WindowSystem::Post(WndHandle h, unsigned msg, WParam w, LParam l)
{
    if (!Exists(h)) return false;
    PostAt(h, msg, w, l, MessagePos());
    return true;
}

void WindowSystem::PostAt(WndHandle h, unsigned msg, WParam w, LParam l, Point pt)
{
    Msg m;
    m.wnd = h;
    m.id = msg;
    m.wParam = w;
    m.lParam = l;
    m.time = Now();
    m.pt = pt;
    queue_.Push(m);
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
            PaintPending(0);
            ComposeAndPresent();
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
            m.pt = pointer_;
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
    // Nested loops dispatch inside a handler; the outer message's point comes back after.
    const Point outer = msgPos_;
    msgPos_ = m.pt;
    ++dispatching_;
    struct Restore {
        WindowSystem* ws;
        Point p;
        ~Restore()
        {
            ws->msgPos_ = p;
            --ws->dispatching_;
        }
    } restore{this, outer};
    Send(m.wnd, m.id, m.wParam, m.lParam);
}

int WindowSystem::RunLoop(ModalFrame* frame)
{
    Msg m;
    while (!frame || !frame->done) {
        bool got = false;
        if (!Guarded(nullptr, [&] { got = GetMsg(m, false); })) continue;
        if (!got) {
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
        Guarded(&m, [&] {
            if (!PreTranslate(m)) Dispatch(m);
        });
    }
    return frame->result;
}

int WindowSystem::RunMessageLoop() { return RunLoop(nullptr); }

int WindowSystem::RunModalLoop(WndHandle h)
{
    if (!Exists(h)) return -1;
    modal_.push_back({h, false, -1, {}});
    ModalFrame* frame = &modal_.back();
    BlockOwners(*frame);
    const Node* self = Find(h);
    const bool told = IsNative(self) && !(self->kind == WndKind::Popup && self->keepsPointer);
    if (told) backend_->SetNativeModal(h, true);
    struct Leave {
        WindowSystem* ws;
        WndHandle h;
        bool told;
        ~Leave()
        {
            ws->Unblock(ws->modal_.back());
            ws->modal_.pop_back();
            if (told && ws->Exists(h)) ws->backend_->SetNativeModal(h, false);
        }
    } leave{this, h, told};
    int r = RunLoop(frame);
    return frame->done ? r : -1;
}

// The owner of a modal window and the owner's other owned windows take no input while the
// loop runs; the modal window and what it owns do.
void WindowSystem::BlockOwners(ModalFrame& f)
{
    Node* self = Find(f.wnd);
    if (!self || !IsNative(self) || (self->kind == WndKind::Popup && self->keepsPointer)) return;
    Node* owner = NativeOf(self->owner);
    if (!owner) return;
    for (WndHandle w : stacking_) {
        if (w == f.wnd || OwnedBy(w, f.wnd)) continue;
        if (w != owner->h && !OwnedBy(w, owner->h)) continue;
        Find(w)->modalBlocks++;
        f.blocked.push_back(w);
    }
    if (capture_ && IsBlockedByModal(capture_)) ReleaseCapture();
    // The pointer's moves no longer reach the blocked windows: what shows it over them now
    // would stay after it left.
    std::vector<WndHandle> left;
    std::erase_if(leaveTracked_, [&](WndHandle t) {
        if (!IsBlockedByModal(t)) return false;
        left.push_back(t);
        return true;
    });
    for (WndHandle t : left) Post(t, MSG_MOUSELEAVE);
}

void WindowSystem::Unblock(ModalFrame& f)
{
    for (WndHandle w : f.blocked)
        if (Node* n = Find(w)) n->modalBlocks--;
    f.blocked.clear();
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
    for (;;) {
        bool got = false;
        if (!Guarded(nullptr, [&] { got = !quitPosted_ && GetMsg(m, false); })) continue;
        if (!got) return;
        Guarded(&m, [&] {
            if (!PreTranslate(m)) Dispatch(m);
        });
    }
}
