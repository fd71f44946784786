// What reaches the screen: only the damage of each frame, never a stale pixel, and one frame
// for any number of mouse moves that queued up while the last one was drawn.
#include "MainViewFixture.h"

namespace {

class PaintTest : public ViewTest {
protected:
    // Pixels where the screen differs from a full rendering of the canvas.
    int StalePixels()
    {
        const SImage& si = view->Image();
        int stale = 0;
        for (int y = 0; y < si.h; y++)
            for (int x = 0; x < si.w; x++)
                if (Shown(Point(x, y)) != (si.buf[size_t(y) * si.w + x] & 0xFFFFFFu)) stale++;
        return stale;
    }
    // Presses at grip and drags by step (through a first move of a pixel, which starts the
    // move); answers where the mouse is, still held.
    Point DragBy(Point grip, Point step)
    {
        hb->Advance(1000);  // the last release and this press are no double click
        Down(grip);
        MoveTo(grip + Point(0, 1));
        const Point p = grip + step;
        MoveTo(p);
        EXPECT_EQ(view->Mode(), MainView::MODE_MOVING);
        return p;
    }
};

TEST_F(PaintTest, DragDamagesWhereTheObjectWasAndIs)
{
    PqShape* s = AddShape(Rect(100, 100, 160, 160));
    AddShape(Rect(400, 300, 500, 400), Vec3(80, 240, 120));
    doc->SelectOnly(s);
    Redraw();
    Down(Point(130, 130));
    MoveTo(Point(140, 135));
    MoveTo(Point(150, 150));
    // Old place (110, 105)-(170, 165) and new (120, 120)-(180, 180), with a pixel of edge.
    const Rect d = view->LastDamage();
    EXPECT_TRUE(d.PtInRect(Point(109, 104)));
    EXPECT_TRUE(d.PtInRect(Point(180, 180)));
    EXPECT_LE(d.Width(), 80);
    EXPECT_LE(d.Height(), 80);
    EXPECT_EQ(StalePixels(), 0);
    Up(Point(150, 150));
    // The release brings the selection frame back: the object's rectangle again.
    EXPECT_LE(view->LastDamage().Width(), 80);
    EXPECT_EQ(StalePixels(), 0);
}

TEST_F(PaintTest, RubberBandAndFramePhasesLeaveNothingStale)
{
    PqShape* s = AddShape(Rect(100, 100, 160, 160));
    Down(Point(300, 300));
    for (Point p : {Point(250, 250), Point(200, 200), Point(90, 120)}) {
        MoveTo(p);
        EXPECT_EQ(view->Mode(), MainView::MODE_BAND);
        EXPECT_EQ(StalePixels(), 0);
    }
    Up(Point(90, 120));
    EXPECT_EQ(s->selected, 1);
    EXPECT_EQ(StalePixels(), 0);
    // Each tick moves the frame's dashes: only the frame's rectangle changes.
    for (int i = 0; i < 3; i++) {
        const int frames = view->Frames();
        hb->Advance(MainView::kFramePeriodMs);
        EXPECT_EQ(view->Frames(), frames + 1);
        EXPECT_LE(view->LastDamage().Width(), 70);
        EXPECT_EQ(StalePixels(), 0);
    }
}

// A drag draws only where the moved objects were and are, over the last frame, with the
// objects drawn whole even where the canvas's edge cuts them. After each step, the same place
// drawn from nothing at rest must give the same canvas byte for byte: the background and the
// page pattern under the moved objects, an object the canvas's edge cuts, and a still object
// the others pass over.
TEST_F(PaintTest, DragFramesEqualARepaintAtRest)
{
    for (int transparent : {0, 1}) {
        SCOPED_TRACE(transparent);
        doc->DeleteAll();
        doc->fixed = 1;  // the page stays where it is, whatever the objects' extent
        doc->SetCanvas(400, 300, doc->Dpi());
        doc->transparent = transparent;
        view->UpdateView(1);
        Pump();
        // Across the page's left edge and rim, across the canvas's bottom edge, and still.
        PqShape* a = AddShape(Rect(80, 140, 140, 200), Vec3(160, 200, 100));
        PqShape* b = AddShape(Rect(440, 400, 520, 480), Vec3(80, 240, 120));
        AddShape(Rect(300, 200, 380, 280), Vec3(0, 120, 60));
        doc->SelectOnly(a);
        b->SetSelected(1);
        doc->SetSelFlag(1);
        Redraw();
        Point grip(110, 170);  // a's centre, where each drag takes it from
        for (Point step : {Point(1, 0), Point(2, 1), Point(27, 19), Point(-1, -2), Point(-9, -5), Point(36, 12)}) {
            const Point p = DragBy(grip, step);
            ASSERT_EQ(view->Mode(), MainView::MODE_MOVING);
            EXPECT_EQ(StalePixels(), 0);
            const std::vector<uint32_t> drawn(view->Image().buf, view->Image().buf + size_t(kW) * kH);
            Up(p);
            doc->SetPhase(-1);  // no selection frames, as during the drag
            // First from what the drag left (what the edge cut drawn again), then from nothing.
            for (int reset : {0, 1}) {
                view->UpdateView(reset);
                Pump();
                const SImage& rest = view->Image();
                ASSERT_EQ(rest.w * rest.h, kW * kH);
                size_t differ = 0;
                for (size_t i = 0; i < drawn.size(); i++) differ += drawn[i] != rest.buf[i];
                EXPECT_EQ(differ, 0u) << "at " << p.x << "," << p.y << " reset " << reset;
                EXPECT_EQ(StalePixels(), 0);
            }
            grip = p;
        }
    }
}

// Objects reaching past every edge of the canvas change all of it with each step of a drag:
// the frame is their image placed over the background across the whole canvas, which must
// equal the same place drawn from nothing at rest, on an opaque and a transparent page.
TEST_F(PaintTest, AWholeCanvasDragEqualsARepaintAtRest)
{
    for (int transparent : {0, 1}) {
        SCOPED_TRACE(transparent);
        doc->DeleteAll();
        doc->transparent = transparent;
        view->UpdateView(1);
        Pump();
        PqShape* big = AddShape(Rect(-60, -50, kW + 60, kH + 50), Vec3(160, 200, 100));
        PqShape* small = AddShape(Rect(200, 150, 260, 210), Vec3(0, 120, 60));
        doc->SelectOnly(big);
        small->SetSelected(1);
        doc->SetSelFlag(1);
        Redraw();
        Point grip(230, 180);
        for (Point step : {Point(3, 1), Point(-7, 4), Point(11, -9)}) {
            const Point p = DragBy(grip, step);
            EXPECT_EQ(view->LastDamage(), Rect(0, 0, kW, kH)) << "the step changes the whole canvas";
            EXPECT_EQ(StalePixels(), 0);
            const std::vector<uint32_t> drawn(view->Image().buf, view->Image().buf + size_t(kW) * kH);
            Up(p);
            doc->SetPhase(-1);  // no selection frames, as during the drag
            view->UpdateView(1);
            Pump();
            const SImage& rest = view->Image();
            ASSERT_EQ(rest.w * rest.h, kW * kH);
            size_t differ = 0;
            for (size_t i = 0; i < drawn.size(); i++) differ += drawn[i] != rest.buf[i];
            EXPECT_EQ(differ, 0u) << "at " << p.x << "," << p.y;
            EXPECT_EQ(StalePixels(), 0);
            grip = p;
        }
    }
}

// A style change at rest draws only where the changed object was and is, over the last
// frame. After each change the canvas must equal the same document drawn from nothing, byte
// for byte: the object's rectangle growing (a shadow coming and widening), shrinking and
// kept (a colour, an opacity), between an object below it and one over it, with the selection frame
// drawn, for each way it meets what lies below and with a reflection of its own. Only the
// damage reaches the screen.
TEST_F(PaintTest, StyleFramesEqualAWholeRedraw)
{
    struct Case {
        const char* name;
        int32_t blend;
        bool reflect;
        bool grouped;  // the objects below it and far from it are one group
    };
    const Case cases[] = {
        {"over", PQB_OVERLAY, false, false},
        {"added", PQB_ADD, false, false},
        {"knocked out", PQB_KNOCKOUT, false, false},
        {"reflected", PQB_OVERLAY, true, false},
        {"over a group", PQB_OVERLAY, false, true},
    };
    const Vec3 blue(160, 240, 120);
    struct Step {
        const char* path;
        intptr_t value;
    };
    const Step steps[] = {
        {"styles.outshad.enable", 1},
        {"styles.outshad.size", 24},
        {"styles.outshad.distance", 30},
        {"styles.outshad.size", 6},
        {"styles.outshad.distance", 4},
        {"styles.gradient.color", reinterpret_cast<intptr_t>(&blue)},
        {"styles.general.opacity", 60},
        {"styles.outshad.enable", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->DeleteAll();
        PqShape* below = AddShape(Rect(120, 120, 220, 220), Vec3(80, 240, 120));
        PqShape* far = AddShape(Rect(450, 80, 520, 150), Vec3(0, 120, 60));
        PqShape* t = AddShape(Rect(180, 160, 280, 260));
        AddShape(Rect(250, 200, 330, 280), Vec3(40, 200, 140));
        if (c.grouped) {
            doc->SelectOnly(below);
            far->SetSelected(1);
            doc->GroupSelected(doc->zoom);
            ASSERT_EQ(doc->objs[0]->type, PQO_GROUP);
        }
        doc->SelectOnly(t);
        doc->SetParam("styles.general.blend", c.blend);
        if (c.reflect) doc->SetParam("styles.reflect.enable", 1);
        Redraw();
        for (const Step& st : steps) {
            SCOPED_TRACE(st.path);
            const std::vector<uint32_t> was(view->Image().buf, view->Image().buf + size_t(kW) * kH);
            hb->TakePresented(owner->Handle());
            doc->SetParam(st.path, st.value);
            Redraw();
            // Only the damage reaches the screen, not what asked for the frame.
            Rect damage = view->LastDamage();
            damage.OffsetRect(view->ClientToScreen(Point()) - owner->ClientToScreen(Point()));
            for (const Rect& p : hb->TakePresented(owner->Handle())) {
                Rect both;
                both.UnionRect(damage, p);
                EXPECT_EQ(both, damage);
            }
            const SImage& part = view->Image();
            ASSERT_EQ(part.w * part.h, kW * kH);
            const std::vector<uint32_t> drawn(part.buf, part.buf + size_t(kW) * kH);
            // A hole shows no colour of its own; every other step changes what shows.
            const bool hole = c.blend == PQB_KNOCKOUT && std::string(st.path) == "styles.gradient.color";
            if (!hole) {
                EXPECT_NE(drawn, was);
            }
            EXPECT_LT(view->LastDamage().Width(), kW);
            EXPECT_EQ(StalePixels(), 0);
            view->UpdateView(1);
            Pump();
            const SImage& whole = view->Image();
            size_t differ = 0;
            for (size_t i = 0; i < drawn.size(); i++) differ += drawn[i] != whole.buf[i];
            EXPECT_EQ(differ, 0u);
        }
    }
}

TEST_F(PaintTest, WithoutASelectionTheTimerDrawsNothing)
{
    AddShape(Rect(100, 100, 160, 160));
    const int frames = view->Frames();
    hb->Advance(5 * MainView::kFramePeriodMs);
    EXPECT_EQ(view->Frames(), frames);
}

TEST_F(PaintTest, MovesThatQueuedUpMakeOneFrame)
{
    PqShape* s = AddShape(Rect(100, 100, 160, 160));
    doc->SelectOnly(s);
    Redraw();
    Down(Point(130, 130));
    const int frames = view->Frames();
    for (int i = 1; i <= 5; i++) hb->MoveMouse(Screen(Point(130 + 10 * i, 130)));
    Pump();
    EXPECT_EQ(view->Frames(), frames + 1);
    // The frame shows the last of them.
    EXPECT_EQ(Shown(Point(205, 135)), 0xFF0000u);
    EXPECT_EQ(Shown(Point(125, 135)), 0xFFFFFFu);
    Up(Point(180, 130));
}

}  // namespace
