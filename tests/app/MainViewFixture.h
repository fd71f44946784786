// The canvas on its own: a headless window system, an owner window standing in for the main
// window (it records what the canvas posts to it), the scroll bars and rulers beside the
// canvas as the main window lays them out, and a document of its own as the process-wide one.
#pragma once

#include "app/canvas/MainView.h"
#include "controls/CtrlFixture.h"
#include "scene/PqScene.h"
#include "scene/ShapeFixture.h"
#include "scene/StBase.h"

#include <memory>

class ViewTest : public CtrlTest {
protected:
    static constexpr int kViewId = 1009;
    static constexpr int kW = 600, kH = 460;

    void SetUp() override
    {
        CtrlTest::SetUp();
        ASSERT_EQ(FtLib::InitLibrary(), 0);
        before = StBase::gscene;
        doc = std::make_unique<PqScene>();
        StBase::gscene = doc.get();
        owner->Move(Rect(0, 0, kW + 40, kH + 60));
        view = std::make_unique<MainView>();
        hscr = std::make_unique<ViewScroll>();
        vscr = std::make_unique<ViewScroll>();
        hrul = std::make_unique<Ruler>();
        vrul = std::make_unique<Ruler>();
        ASSERT_TRUE(view->Create(owner.get(), Rect(Point(20, 40), Size(kW, kH)), kViewId));
        ASSERT_TRUE(hscr->Create(owner.get(), Rect(Point(0, kH + 40), Size(kW + 20, 20)), 1285, 0));
        ASSERT_TRUE(vscr->Create(owner.get(), Rect(Point(kW + 20, 20), Size(20, kH + 20)), 1286, 1));
        ASSERT_TRUE(hrul->Create(owner.get(), Rect(Point(20, 20), Size(kW, 20)), 1289, 0));
        ASSERT_TRUE(vrul->Create(owner.get(), Rect(Point(0, 20), Size(20, kH + 20)), 1290, 1));
        for (Wnd* w : {static_cast<Wnd*>(hscr.get()), static_cast<Wnd*>(vscr.get()), static_cast<Wnd*>(hrul.get()),
                       static_cast<Wnd*>(vrul.get())})
            w->SetOwner(view.get());
        view->SetScrollBars(hscr.get(), vscr.get());
        view->SetRulers(hrul.get(), vrul.get());
        view->UpdateView(1);
        Pump();
    }
    void TearDown() override
    {
        view.reset();
        hscr.reset();
        vscr.reset();
        hrul.reset();
        vrul.reset();
        StBase::gscene = before;
        doc.reset();
        CtrlTest::TearDown();
    }

    // The document origin in the canvas.
    Point Origin() const { return Point(kW / 2, kH / 2); }
    // A square shape covering r in canvas pixels at 100 % with no scrolling.
    PqShape* AddShape(Rect r, const Vec3& hsl = Vec3(0, 240, 120))
    {
        r.OffsetRect(-Origin().x, -Origin().y);
        PqShape* s = doc->objs.push_back(ShapeAt(r, hsl));
        Redraw();
        return s;
    }
    void Redraw()
    {
        view->UpdateView(0);
        Pump();
    }

    // Mouse input at canvas points, each delivered and handled.
    Point Screen(Point p) const { return view->ClientToScreen(p); }
    void Mods(unsigned m) { hb->SetModifiers(m); }
    void Down(Point p)
    {
        hb->Press(MOUSE_LEFT, Screen(p));
        Pump();
    }
    void MoveTo(Point p)
    {
        hb->MoveMouse(Screen(p));
        Pump();
    }
    void Up(Point p)
    {
        hb->Release(MOUSE_LEFT, Screen(p));
        Pump();
    }
    // The canvas as the screen shows it.
    uint32_t Shown(Point p) const { return PixelAt(p.x + 20, p.y + 40); }
    size_t Selected() const
    {
        size_t n = 0;
        for (const PqObj* o : doc->objs) n += o->selected ? 1 : 0;
        return n;
    }

    PqScene* before = nullptr;
    std::unique_ptr<PqScene> doc;
    std::unique_ptr<MainView> view;
    std::unique_ptr<ViewScroll> hscr, vscr;
    std::unique_ptr<Ruler> hrul, vrul;
};
