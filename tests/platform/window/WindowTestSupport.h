// A window that records the messages it gets, and a fixture with a headless window system.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/HeadlessBackend.h"
#include "platform/window/PaintDc.h"
#include "platform/window/WindowSystem.h"

struct Heard {
    std::string who;
    unsigned msg;
    WParam w;
    LParam l;
};

// Messages that say little in a log (painting, cursors, creation) stay out of it unless asked.
class RecWnd : public Wnd {
public:
    RecWnd(std::string name, std::vector<Heard>* log) : name_(std::move(name)), log_(log) {}

    // A handler that answers for one message; returning nullopt falls through to the default.
    std::function<bool(unsigned, WParam, LParam, LResult&)> on;
    uint32_t color = 0;  // painted over the whole client area when nonzero
    bool logAll = false;

    LResult WndProc(unsigned msg, WParam w, LParam l) override
    {
        if (logAll || !Quiet(msg)) log_->push_back({name_, msg, w, l});
        LResult r = 0;
        if (on && on(msg, w, l, r)) return r;
        if (msg == MSG_PAINT && color) {
            PaintDc dc(this);
            dc.FillRect(dc.Client(), color);
            return 0;
        }
        return DefWndProc(msg, w, l);
    }

    const std::string& name() const { return name_; }

private:
    static bool Quiet(unsigned m)
    {
        return m == MSG_PAINT || m == MSG_ERASEBKGND || m == MSG_SETCURSOR || m == MSG_CREATE ||
               m == MSG_SHOWWINDOW || m == MSG_MOUSEACTIVATE || m == MSG_ACTIVATE || m == MSG_SETFOCUS ||
               m == MSG_KILLFOCUS || m == MSG_POSCHANGING || m == MSG_MOVE || m == MSG_SIZE;
    }
    std::string name_;
    std::vector<Heard>* log_;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { ws = HeadlessBackend::Start(&hb); }
    void TearDown() override { ws.reset(); }

    // A visible top-level window with its client area at (x, y).
    std::unique_ptr<RecWnd> Top(const std::string& name, Rect r, const WndClass& cls = {})
    {
        auto w = std::make_unique<RecWnd>(name, &log);
        EXPECT_TRUE(w->CreateTopLevel(name, r, cls, true));
        return w;
    }
    // A menu-like popup of owner at (50, 50), 100 pixels square, that keeps the pointer.
    bool CreateMenu(RecWnd& menu, const Wnd& owner)
    {
        WndCreate c;
        c.kind = WndKind::Popup;
        c.owner = owner.Handle();
        c.rect = {50, 50, 150, 150};
        c.keepsPointer = true;
        return menu.Create(c);
    }
    std::unique_ptr<RecWnd> Child(const std::string& name, Wnd* parent, Rect r, int id, const WndClass& cls = {})
    {
        auto w = std::make_unique<RecWnd>(name, &log);
        EXPECT_TRUE(w->CreateChild(parent, r, id, cls));
        return w;
    }
    // The log as "who:msg" words, filtered to the given messages.
    std::vector<std::string> Seen(std::initializer_list<unsigned> only) const
    {
        std::vector<std::string> out;
        for (const Heard& h : log)
            for (unsigned m : only)
                if (h.msg == m) out.push_back(h.who + ":" + std::to_string(h.msg));
        return out;
    }
    static std::string Tag(const std::string& who, unsigned msg) { return who + ":" + std::to_string(msg); }
    void Pump() { ws->PumpUntilIdle(); }

    HeadlessBackend* hb = nullptr;
    std::unique_ptr<WindowSystem> ws;
    std::vector<Heard> log;
};
