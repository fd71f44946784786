// A headless window system with an owner window that records the control messages it gets,
// the label face in the font table, and the fatal-error reports answered with Retry.
#pragma once

#include "controls/CtrlMsg.h"
#include "controls/UiEnv.h"
#include "imaging/FtLib.h"
#include "imaging/PictureFile.h"
#include "imaging/ResManager.h"
#include "imaging/SImage.h"
#include "imaging/Veri.h"
#include "platform/Paths.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/PaintDc.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

struct Heard {
    unsigned msg;
    WParam w;
    LParam l;
};

// Records every control message; paints itself with a plain colour or a background image.
class OwnerWnd : public Wnd {
public:
    LResult WndProc(unsigned msg, WParam w, LParam l) override
    {
        if (msg > MSG_USER) heard.push_back({msg, w, l});
        if (msg == MSG_PAINT) {
            PaintDc dc(this);
            if (bg.IsValid()) bg.ToDevice(dc, 0, 0);
            else dc.FillRect(dc.Client(), 0xFFFFFFFF);
            return 0;
        }
        return DefWndProc(msg, w, l);
    }
    // The messages heard with this id, in order.
    std::vector<Heard> Of(unsigned msg) const
    {
        std::vector<Heard> out;
        for (const Heard& h : heard)
            if (h.msg == msg) out.push_back(h);
        return out;
    }
    size_t Count(unsigned msg) const { return Of(msg).size(); }
    std::vector<unsigned> Ids() const
    {
        std::vector<unsigned> out;
        for (const Heard& h : heard) out.push_back(h.msg);
        return out;
    }

    std::vector<Heard> heard;
    SImage bg;
};

inline std::string SourceFont(const std::string& file)
{
    const char* src = std::getenv("QUILLANE_SOURCE_DIR");
    return std::string(src ? src : ".") + "/data/fonts/" + file;
}

class CtrlTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetVeriPresenter([this](const std::string& r) {
            reports.push_back(r);
            return 1;
        });
        ws = HeadlessBackend::Start(&hb);
        owner = std::make_unique<OwnerWnd>();
        ASSERT_TRUE(owner->CreateTopLevel("owner", Rect(100, 100, 500, 400), {}, true));
        UiEnv::SetScale(1.0f);
        if (!FtLib::IsFontLoaded(kLabel)) {
            ASSERT_TRUE(FtLib::LoadFont(0, -1, nullptr, SourceFont("RobotoCondensed-Regular.ttf").c_str()));
        }
    }
    void TearDown() override
    {
        owner.reset();
        ws.reset();
        UiEnv::SetRes(nullptr);
        UiEnv::SetMainWnd(nullptr);
        UiEnv::SetScale(1.0f);
        SetVeriPresenter(nullptr);
    }
    static void TearDownTestSuite() { FtLib::FreeFt(); }

    void Pump() { ws->PumpUntilIdle(); }
    // Screen point of a client point of the owner.
    Point At(int x, int y) const { return owner->ClientToScreen(Point(x, y)); }
    void Move(int x, int y)
    {
        hb->MoveMouse(At(x, y));
        Pump();
    }
    void Press(int x, int y)
    {
        hb->Press(MOUSE_LEFT, At(x, y));
        Pump();
    }
    void Release(int x, int y)
    {
        hb->Release(MOUSE_LEFT, At(x, y));
        Pump();
    }
    void Click(int x, int y)
    {
        Press(x, y);
        Release(x, y);
    }
    // The owner's presented frame as an image, and one pixel of it (alpha made opaque).
    SImage Frame() const { return FrameOf(*owner); }
    // The presented frame of a top-level or popup window.
    SImage FrameOf(const Wnd& w) const
    {
        SImage si;
        if (const PixelBuffer* pb = ws->Frame(w.Handle())) si.FromPixelBuffer(*pb);
        return si;
    }
    uint32_t PixelAt(int x, int y) const { return hb->PixelAt(owner->Handle(), Point(x, y)) & 0xFFFFFF; }
    // Writes a render for a person to look at when QUILLANE_RENDER_DIR names a folder.
    // The writer converts the rows it writes, so it gets a copy.
    static void Keep(const SImage& si, const std::string& name)
    {
        const char* dir = std::getenv("QUILLANE_RENDER_DIR");
        SImage copy;
        if (!dir || !si.Copy(&copy)) return;
        PictureFile::WritePng(copy, (std::string(dir) + "/" + name + ".png").c_str(), 1, 0xFFFFFF);
    }
    // The built-in pictures of the program folder.
    const ResManager& BuiltinRes()
    {
        static ResManager res;
        static bool loaded = false;
        if (!loaded) {
            loaded = true;
            EXPECT_TRUE(res.Load(ProgramDir() + "/data/ires.dat"));
        }
        return res;
    }

    static constexpr const char* kLabel = "Roboto Condensed Regular";
    HeadlessBackend* hb = nullptr;
    std::unique_ptr<WindowSystem> ws;
    std::unique_ptr<OwnerWnd> owner;
    std::vector<std::string> reports;
};
