// Composition after changes of the layout: what the screen shows must always be, pixel for
// pixel, the topmost visible window at each point, however small the repaint that put it
// there and whatever was shown, hidden, moved or destroyed since the last one.
#include "WindowTestSupport.h"

namespace {

class CompositionTest : public WindowTest {
protected:
    // A 400x300 window at (100, 100) holding a panel with two fields, a bar beside it and a
    // small window over the panel's corner; their edges cross the lines the compositor cuts
    // the frame at, so repaints fall on both sides of them.
    void SetUp() override
    {
        WindowTest::SetUp();
        top = Top("top", {100, 100, 500, 400});
        panel = Child("panel", top.get(), {30, 40, 230, 200}, 1);
        fieldA = Child("fieldA", panel.get(), {10, 10, 120, 40}, 2);
        fieldB = Child("fieldB", panel.get(), {100, 30, 190, 150}, 3);
        bar = Child("bar", top.get(), {250, 0, 270, 300}, 4);
        badge = Child("badge", top.get(), {200, 180, 260, 230}, 5);
        uint32_t c = 0xff102030;
        for (RecWnd* w : All()) Paints(w, c += 0x00131313);
        Pump();
    }
    // The window paints its colour over what is invalid, and only there.
    static void Paints(RecWnd* w, uint32_t color)
    {
        w->color = color;
        w->on = [w](unsigned msg, WParam, LParam, LResult&) {
            if (msg != MSG_PAINT) return false;
            PaintDc dc(w);
            dc.FillRect(dc.Dirty(), w->color);
            return true;
        };
    }
    std::vector<RecWnd*> All() { return {top.get(), panel.get(), fieldA.get(), fieldB.get(), bar.get(), badge.get()}; }

    // Every presented pixel against the window a hit test finds there.
    void ExpectScreenMatchesHits()
    {
        Pump();
        const HeadlessBackend::Window* n = hb->Native(top->Handle());
        ASSERT_NE(n, nullptr);
        int wrong = 0;
        for (int y = 0; y < 300; y++)
            for (int x = 0; x < 400; x++) {
                const Wnd* hit = Wnd::FromHandle(ws->HitTest({100 + x, 100 + y}));
                const auto* rec = dynamic_cast<const RecWnd*>(hit);
                ASSERT_NE(rec, nullptr) << "nothing at " << x << "," << y;
                if (n->framebuffer.At(x, y) != rec->color && wrong++ < 5)
                    ADD_FAILURE() << "at " << x << "," << y << " the screen shows " << std::hex << n->framebuffer.At(x, y)
                                  << ", not " << rec->name() << "'s " << rec->color;
            }
    }
    // Repaints a small part of a window in a new colour: the screen must equal a full
    // composition of the windows' images; once the whole window has the colour, it must
    // show it wherever the window is on top.
    void Touch(RecWnd* w, Rect r)
    {
        w->color += 0x00010101;
        w->InvalidateRect(r, false);
        Pump();
        const PixelBuffer* full = ws->Frame(top->Handle());
        ASSERT_NE(full, nullptr);
        EXPECT_TRUE(hb->Native(top->Handle())->framebuffer.pixels == full->pixels)
            << w->name() << " repainted at " << r.left << "," << r.top << " shows other pixels than a full composition";
        w->Invalidate(false);
        ExpectScreenMatchesHits();
    }

    std::unique_ptr<RecWnd> top, panel, fieldA, fieldB, bar, badge;
};

}  // namespace

TEST_F(CompositionTest, VisibilityFollowsTheParentsShowAndHide)
{
    panel->Show(SHOW_HIDE);
    EXPECT_FALSE(fieldA->IsVisible());
    // A window made inside a hidden parent stays invisible, and unpainted, until it shows.
    auto late = Child("late", panel.get(), {20, 60, 60, 90}, 6);
    Paints(late.get(), 0xff00ff00);
    EXPECT_FALSE(late->IsVisible());
    ExpectScreenMatchesHits();
    panel->Show(SHOW_NORMAL);
    EXPECT_TRUE(fieldA->IsVisible());
    EXPECT_TRUE(late->IsVisible());
    ExpectScreenMatchesHits();
    EXPECT_EQ(hb->PixelAt(top->Handle(), {30 + 30, 40 + 70}), 0xff00ff00u);
    // Hiding the top-level window hides its whole tree; showing it again restores each
    // window's own state.
    fieldB->Show(SHOW_HIDE);
    top->Show(SHOW_HIDE);
    EXPECT_FALSE(panel->IsVisible());
    top->Show(SHOW_NORMAL);
    EXPECT_TRUE(fieldA->IsVisible());
    EXPECT_FALSE(fieldB->IsVisible());
    ExpectScreenMatchesHits();
}

// Small repaints on either side of the compositor's tile lines (every 64 pixels), of a window
// under others, over others and inside another, equal a full composition.
TEST_F(CompositionTest, SmallRepaintsShowWhatAFullRepaintShows)
{
    const struct {
        RecWnd* wnd;
        Rect r;
    } cases[] = {
        {top.get(), {0, 0, 400, 300}},        // everything, under all
        {panel.get(), {25, 20, 41, 36}},      // on a tile corner, partly under fieldA
        {fieldB.get(), {80, 100, 96, 116}},   // under the badge
        {badge.get(), {0, 0, 60, 50}},        // over the panel, the bar and fieldB
        {bar.get(), {0, 60, 20, 76}},         // across a tile line
        {fieldA.get(), {100, 0, 110, 30}},    // under fieldB
        {top.get(), {120, 120, 300, 280}},    // many tiles at once
    };
    for (const auto& c : cases) Touch(c.wnd, c.r);
}

TEST_F(CompositionTest, MovingHidingAndDestroyingChangeWhatARepaintComposes)
{
    // The badge moves off the panel: a repaint of the panel's corner shows the panel there.
    badge->Move({300, 200, 360, 250});
    Touch(panel.get(), {160, 130, 200, 160});
    // fieldA grows under fieldB and moves into its parent's corner, partly outside it.
    fieldA->Move({150, 100, 260, 200});
    Touch(fieldA.get(), {0, 0, 110, 100});
    // Hidden, fieldB no longer covers what fieldA paints.
    fieldB->Show(SHOW_HIDE);
    Touch(fieldA.get(), {0, 0, 40, 40});
    // The bar goes; the window under it shows through at once and in later repaints.
    bar->Destroy();
    ExpectScreenMatchesHits();
    Touch(top.get(), {240, 10, 280, 30});
    // A new window on top of everything, then the top-level window grows.
    auto cover = Child("cover", top.get(), {0, 0, 100, 100}, 7);
    Paints(cover.get(), 0xff0000ff);
    ExpectScreenMatchesHits();
    top->Move({100, 100, 560, 420});
    ExpectScreenMatchesHits();
}

// Rows of a small repaint are copied inline in steps chosen by their width: whatever the width
// and wherever the row starts, exactly the repainted pixels change, each to its own value.
TEST_F(CompositionTest, ARepaintOfAnyWidthChangesExactlyItsPixels)
{
    uint32_t seed = 1;
    // Every pixel of the field differs from its neighbours and from the last paint's.
    fieldB->on = [&](unsigned msg, WParam, LParam, LResult&) {
        if (msg != MSG_PAINT) return false;
        PaintDc dc(fieldB.get());
        PixelBuffer& s = dc.Surface();
        for (int y = 0; y < s.height; y++)
            for (int x = 0; x < s.width; x++) s.Row(y)[x] = 0xff000000u | (seed << 16) | (y << 8) | x;
        return true;
    };
    const Point at{30 + 100, 40 + 30};  // the field's origin in the top-level window
    for (int w = 1; w <= 40; w++)
        for (int x : {0, 3, 50 - w / 2}) {
            const Rect r(x, 20 + w, x + w, 23 + w);
            PixelBuffer before = hb->Native(top->Handle())->framebuffer;
            seed++;
            fieldB->InvalidateRect(r, false);
            Pump();
            const PixelBuffer& after = hb->Native(top->Handle())->framebuffer;
            int wrong = 0;
            for (int y = 0; y < after.height; y++)
                for (int fx = 0; fx < after.width; fx++) {
                    const Point p(fx - at.x, y - at.y);
                    const uint32_t want = r.PtInRect(p) ? 0xff000000u | (seed << 16) | (p.y << 8) | p.x : before.At(fx, y);
                    if (after.At(fx, y) != want && wrong++ < 3)
                        ADD_FAILURE() << "width " << w << " from x " << x << ": at " << fx << "," << y << " the screen shows "
                                      << std::hex << after.At(fx, y) << ", not " << want;
                }
        }
}

// A window with nothing over it repaints straight from its image; a window moved over it
// since, even without a repaint of its own, keeps what it covers.
TEST_F(CompositionTest, ARepaintStaysUnderAWindowMovedOverIt)
{
    auto cover = Child("cover", top.get(), {300, 250, 340, 290}, 7);
    Paints(cover.get(), 0xff0000ff);
    Pump();
    Touch(badge.get(), {10, 10, 26, 26});
    cover->Move({210, 190, 250, 230}, false);  // now over the badge, whose repaint comes first
    badge->color += 0x00010101;
    badge->InvalidateRect({0, 0, 60, 50}, false);
    Pump();
    EXPECT_EQ(hb->PixelAt(top->Handle(), {215, 200}), cover->color) << "the badge's repaint covers the window over it";
    EXPECT_EQ(hb->PixelAt(top->Handle(), {205, 200}), badge->color);
    top->Invalidate(false);
    ExpectScreenMatchesHits();
}

// A window that shows pixels of its own instead of its surface: the screen shows them under
// its children and the windows over it, a repaint of a part shows their new values there,
// and pixels of another size than the window's (after a resize) or none show the surface.
TEST_F(CompositionTest, AWindowsOwnPixelsShowInsteadOfItsSurface)
{
    PixelBuffer own(200, 160);
    const auto pattern = [&own](uint32_t seed) {
        for (int y = 0; y < own.height; y++)
            for (int x = 0; x < own.width; x++) own.Row(y)[x] = 0xff000000u | (seed << 16) | (y << 8) | x;
    };
    pattern(1);
    bool shows = true;
    panel->on = [&](unsigned msg, WParam, LParam, LResult&) {
        if (msg != MSG_PAINT) return false;
        PaintDc dc(panel.get());
        dc.FillRect(dc.Dirty(), panel->color);  // what the surface holds meanwhile
        ws->ShowOwnPixels(panel->Handle(), shows ? LayerImage::Of(own) : LayerImage());
        return true;
    };
    panel->Invalidate(false);
    Pump();
    const Point at{30, 40};  // the panel's origin in the top-level window
    const auto expectShown = [&](const char* what) {
        const PixelBuffer* full = ws->Frame(top->Handle());
        ASSERT_NE(full, nullptr);
        EXPECT_TRUE(hb->Native(top->Handle())->framebuffer.pixels == full->pixels) << what << ": not a full composition";
        EXPECT_EQ(hb->PixelAt(top->Handle(), at + Point(150, 5)), shows ? own.At(150, 5) : panel->color) << what;
        EXPECT_EQ(hb->PixelAt(top->Handle(), at + Point(20, 20)), fieldA->color) << what << ": a child over it";
        EXPECT_EQ(hb->PixelAt(top->Handle(), {205, 185}), badge->color) << what << ": a window over it";
    };
    expectShown("first paint");
    // A part repainted: its new pixels show there, the rest keeps the last ones.
    pattern(2);
    panel->InvalidateRect({140, 0, 200, 20}, false);
    Pump();
    EXPECT_EQ(hb->PixelAt(top->Handle(), at + Point(150, 5)), own.At(150, 5));
    EXPECT_NE(hb->PixelAt(top->Handle(), at + Point(5, 150)), own.At(5, 150)) << "only the repainted part changes";
    panel->Invalidate(false);
    Pump();
    expectShown("a repaint");
    // Grown, the panel's pixels no longer fit it: the surface shows.
    panel->Move({30, 40, 240, 210});
    Pump();
    EXPECT_EQ(hb->PixelAt(top->Handle(), at + Point(150, 5)), panel->color) << "pixels of the old size";
    panel->Move({30, 40, 230, 200});
    Pump();
    expectShown("the old size again");
    shows = false;
    panel->Invalidate(false);
    Pump();
    expectShown("no own pixels");
}
