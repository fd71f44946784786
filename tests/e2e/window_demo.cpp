// A small window for the end-to-end test: a grey top-level window with two coloured child
// controls. It reports what it hears on standard output, one line per event:
//   input method | no input method, ready, click <id>, key <vkey>, char <code>, closed
// A press on a control turns it green; Escape closes the window.
#include <cstdio>
#include <string>

#include "platform/window/PaintDc.h"
#include "platform/window/VirtualKey.h"
#include "platform/window/WindowSystem.h"

namespace {

enum : unsigned { MSG_CONTROL_CLICK = MSG_USER + 1, MSG_CONTROL_KEY, MSG_CONTROL_CHAR };

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class Control : public Wnd {
public:
    uint32_t color = 0;
    LResult WndProc(unsigned msg, WParam w, LParam l) override
    {
        Wnd* parent = GetParent();
        switch (msg) {
        case MSG_PAINT: {
            PaintDc dc(this);
            dc.FillRect(dc.Client(), color);
            return 0;
        }
        case MSG_LBUTTONDOWN:
            SetFocus();
            color = 0xff00c000;
            Invalidate();
            if (parent) parent->PostMsg(MSG_CONTROL_CLICK, static_cast<WParam>(GetControlId()));
            return 0;
        case MSG_KEYDOWN:
            if (parent) parent->PostMsg(MSG_CONTROL_KEY, w);
            return 0;
        case MSG_CHAR:
            if (parent) parent->PostMsg(MSG_CONTROL_CHAR, w);
            return 0;
        default:
            return DefWndProc(msg, w, l);
        }
    }
};

class DemoWindow : public Wnd {
public:
    Control a, b;
    LResult WndProc(unsigned msg, WParam w, LParam l) override
    {
        switch (msg) {
        case MSG_PAINT: {
            PaintDc dc(this);
            dc.FillRect(dc.Client(), 0xff808080);
            return 0;
        }
        case MSG_CONTROL_CLICK: Say("click " + std::to_string(w)); return 0;
        case MSG_CONTROL_KEY:
            Say("key " + std::to_string(w));
            if (w == VKEY_ESCAPE) PostMsg(MSG_CLOSE);
            return 0;
        case MSG_CONTROL_CHAR: Say("char " + std::to_string(w)); return 0;
        case MSG_KEYDOWN:  // before any control has the focus
            return SendMsg(MSG_CONTROL_KEY, w, 0);
        case MSG_DESTROY: Say("closed"); return 0;
        default: return DefWndProc(msg, w, l);
        }
    }
};

}  // namespace

int main()
{
    std::string error;
    std::unique_ptr<WindowSystem> ws = WindowSystem::StartOnDisplay(error);
    if (!ws) {
        std::fprintf(stderr, "e2e_window_demo: %s\n", error.c_str());
        return 2;
    }
    DemoWindow top;
    if (!top.CreateTopLevel("Quillane window test", {40, 40, 360, 240})) return 3;
    top.a.color = 0xffd00000;
    top.b.color = 0xff0000d0;
    if (!top.a.CreateChild(&top, {20, 20, 120, 100}, 101) || !top.b.CreateChild(&top, {160, 20, 300, 100}, 102)) return 3;
    ws->SetMainWindow(top.Handle());
    top.Show(SHOW_NORMAL);
    top.UpdateNow();
    Say(ws->GetBackend().HasInputMethod() ? "input method" : "no input method");
    Say("ready");
    return ws->RunMessageLoop();
}
