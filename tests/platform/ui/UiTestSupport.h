// A headless window system for dialog tests, and a dialog that records the commands and
// scroll requests its controls send.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowSystem.h"

// A notification a dialog received (named apart from the window tests' message log, which
// shares this test program).
struct Notice {
    unsigned msg;
    int id;
    unsigned code;
    bool operator==(const Notice&) const = default;
};

class RecDialog : public Dialog {
public:
    explicit RecDialog(DlgTemplate t) : Dialog(std::move(t)) {}
    std::vector<Notice> heard;
    std::function<void(RecDialog&)> onInit;

    LResult WndProc(unsigned msg, WParam w, LParam l) override
    {
        if (msg == MSG_COMMAND) heard.push_back({msg, CommandId(w), CommandCode(w)});
        if (msg == MSG_HSCROLL || msg == MSG_VSCROLL)
            heard.push_back({msg, l ? Wnd::FromHandle(static_cast<WndHandle>(l))->GetControlId() : 0, ScrollCode(w)});
        return Dialog::WndProc(msg, w, l);
    }
    int Count(int id, unsigned code) const
    {
        int n = 0;
        for (const Notice& h : heard) n += h.msg == MSG_COMMAND && h.id == id && h.code == code;
        return n;
    }

protected:
    bool OnInitDialog() override
    {
        bool r = Dialog::OnInitDialog();
        if (onInit) onInit(*this);
        return r;
    }
};

class UiTest : public ::testing::Test {
public:
    void SetUp() override { ws = HeadlessBackend::Start(&hb); }
    void TearDown() override { ws.reset(); }
    void Pump() { ws->PumpUntilIdle(); }
    // A point of a control's client area on the screen (its centre by default).
    static Point At(Wnd* w, Point client = {-1, -1})
    {
        const Rect r = w->GetClientRect();
        if (client.x < 0) client = r.CenterPoint();
        return w->ClientToScreen(client);
    }
    void Key(unsigned vkey, uint32_t ch = 0, unsigned mods = 0)
    {
        hb->SetModifiers(mods);
        hb->KeyDown(vkey, ch);
        hb->KeyUp(vkey);
        hb->SetModifiers(0);
        Pump();
    }
    void Type(const std::string& s)
    {
        for (char c : s) Key(c >= 'a' && c <= 'z' ? static_cast<unsigned>(c - 32) : static_cast<unsigned>(c), static_cast<unsigned char>(c));
    }
    void ClickOn(Wnd* w, Point client = {-1, -1})
    {
        hb->Click(At(w, client));
        Pump();
    }
    // A modeless dialog over nothing, shown and active.
    std::unique_ptr<RecDialog> Open(DlgTemplate t)
    {
        auto d = std::make_unique<RecDialog>(std::move(t));
        EXPECT_TRUE(d->Create(nullptr));
        Pump();
        return d;
    }

    HeadlessBackend* hb = nullptr;
    std::unique_ptr<WindowSystem> ws;
};

