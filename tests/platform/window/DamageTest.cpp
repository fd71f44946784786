// Damage: what is composed and presented after an invalidation, a move, a hide.
#include "WindowTestSupport.h"

namespace {

class DamageTest : public WindowTest {
protected:
    // A 400x300 window at (100, 100) with a panel at (50, 40) holding a field at (10, 10),
    // and a sibling above the panel's right edge.
    void SetUp() override
    {
        WindowTest::SetUp();
        top = Top("top", {100, 100, 500, 400});
        top->color = 0xff101010;
        panel = Child("panel", top.get(), {50, 40, 250, 190}, 1);
        panel->color = 0xff202020;
        field = Child("field", panel.get(), {10, 10, 110, 30}, 2);
        field->color = 0xff303030;
        over = Child("over", top.get(), {200, 40, 300, 100}, 3);
        over->color = 0xff404040;
        Pump();
        hb->TakePresented(top->Handle());
    }
    std::vector<Rect> Presented() { return hb->TakePresented(top->Handle()); }
    uint32_t At(Point p) const { return hb->PixelAt(top->Handle(), p); }

    std::unique_ptr<RecWnd> top, panel, field, over;
};

}  // namespace

TEST_F(DamageTest, InvalidateRectPresentsOnlyThatRectangle)
{
    struct Case {
        const char* what;
        std::function<void()> invalidate;
        std::vector<Rect> presented;  // in the top-level window's client pixels
    };
    const Case cases[] = {
        {"a caret in the field", [&] { field->InvalidateRect({4, 2, 6, 18}); }, {{64, 52, 66, 68}}},
        {"the whole field", [&] { field->Invalidate(); }, {{60, 50, 160, 70}}},
        {"a rectangle reaching past the field", [&] { field->InvalidateRect({90, -5, 200, 5}); }, {{150, 50, 160, 55}}},
        {"two parts of one window join", [&] {
             panel->InvalidateRect({0, 0, 10, 10});
             panel->InvalidateRect({20, 20, 30, 30});
         }, {{50, 40, 80, 70}}},
        {"nothing in view", [&] { field->InvalidateRect({200, 200, 210, 210}); }, {}},
    };
    for (const Case& c : cases) {
        c.invalidate();
        Pump();
        EXPECT_EQ(Presented(), c.presented) << c.what;
    }
    field->Show(SHOW_HIDE);
    Pump();
    Presented();
    field->Invalidate();  // hidden: it paints and presents nothing
    Pump();
    EXPECT_EQ(Presented(), std::vector<Rect>{});
}

TEST_F(DamageTest, MovesAndHidesPresentWhatTheyUncoverAndCover)
{
    field->Move({10, 60, 110, 80});  // down by 50 inside the panel
    Pump();
    EXPECT_EQ(Presented(), std::vector<Rect>{Rect(60, 50, 160, 120)});  // old and new place
    EXPECT_EQ(At({70, 55}), 0xff202020u);  // the panel shows where the field was
    EXPECT_EQ(At({70, 105}), 0xff303030u);
    over->Show(SHOW_HIDE);
    Pump();
    EXPECT_EQ(Presented(), std::vector<Rect>{Rect(200, 40, 300, 100)});
    EXPECT_EQ(At({220, 50}), 0xff202020u);  // the panel under it
    EXPECT_EQ(At({280, 50}), 0xff101010u);  // the window under it
    // Moves without repainting leave the screen to the caller, who repaints the parent once.
    field->Move({10, 10, 110, 30}, false);
    panel->Move({60, 40, 260, 190}, false);
    Pump();
    EXPECT_EQ(Presented(), std::vector<Rect>{});
    top->Invalidate();
    Pump();
    EXPECT_EQ(Presented(), std::vector<Rect>{Rect(0, 0, 400, 300)});
    EXPECT_EQ(At({55, 45}), 0xff101010u);
    EXPECT_EQ(At({75, 55}), 0xff303030u);
}

TEST_F(DamageTest, APaintUnderAnotherWindowStaysUnderIt)
{
    panel->Invalidate();  // reaches under "over"
    panel->color = 0xff212121;
    Pump();
    EXPECT_EQ(Presented(), std::vector<Rect>{Rect(50, 40, 250, 190)});
    EXPECT_EQ(At({210, 50}), 0xff404040u);  // "over" is still on top
    EXPECT_EQ(At({190, 50}), 0xff212121u);
    EXPECT_EQ(At({70, 55}), 0xff303030u);   // and so is the field inside the panel
    // A window drawing outside a paint (its PaintDc has nothing invalid) still shows.
    {
        PaintDc dc(field.get());
        dc.FillRect(dc.Client(), 0xff00ff00);
    }
    Pump();
    EXPECT_EQ(Presented(), std::vector<Rect>{Rect(60, 50, 160, 70)});
    EXPECT_EQ(At({70, 55}), 0xff00ff00u);
}

TEST_F(DamageTest, ResizingTheWindowPresentsAllOfIt)
{
    top->Move({100, 100, 600, 450});
    Pump();
    EXPECT_EQ(Presented(), std::vector<Rect>{Rect(0, 0, 500, 350)});
    EXPECT_EQ(At({499, 349}), 0xff101010u);
    EXPECT_EQ(At({70, 55}), 0xff303030u);
}

// The headless desktop keeps the latest presents, oldest first, however many came before.
TEST_F(DamageTest, TheLatestPresentsAreKeptInOrder)
{
    const int total = static_cast<int>(HeadlessBackend::kPresentRecord) + 6;
    std::vector<Rect> want;
    for (int i = 0; i < total; i++) {
        field->InvalidateRect({i, 0, i + 1, 1});
        Pump();
        if (i >= total - static_cast<int>(HeadlessBackend::kPresentRecord)) want.push_back({60 + i, 50, 61 + i, 51});
    }
    EXPECT_EQ(Presented(), want);
    EXPECT_EQ(Presented(), std::vector<Rect>{});  // taken
    field->InvalidateRect({0, 0, 2, 2});
    Pump();
    EXPECT_EQ(Presented(), std::vector<Rect>{Rect(60, 50, 62, 52)});
}

// A window redrawn at once from within another window's paint (as a scroll bar the canvas
// sets up while it draws) is presented with the frame of that paint, not halfway through it:
// a frame composed then would show the outer window's paint undone.
TEST_F(DamageTest, RedrawWithinAPaintWaitsForTheFrameOfThatPaint)
{
    std::vector<Rect> midway;
    bool inPaint = false;
    panel->on = [&](unsigned msg, WParam, LParam, LResult&) {
        if (msg != MSG_PAINT || inPaint) return false;
        inPaint = true;
        field->color = 0xff505050;
        field->Redraw();
        midway = Presented();
        PaintDc dc(panel.get());
        dc.FillRect(dc.Client(), 0xff606060);
        inPaint = false;
        return true;
    };
    panel->Invalidate();
    panel->UpdateNow();
    EXPECT_EQ(midway, std::vector<Rect>{}) << "a frame was presented before the panel had painted";
    EXPECT_EQ(Presented(), std::vector<Rect>{Rect(50, 40, 250, 190)});
    EXPECT_EQ(At({55, 45}), 0xff606060u);   // the panel's new paint
    EXPECT_EQ(At({70, 55}), 0xff505050u);   // the field redrawn within it
    // Outside any paint a redraw is presented at once.
    field->color = 0xff707070;
    field->Redraw();
    EXPECT_EQ(Presented(), std::vector<Rect>{Rect(60, 50, 160, 70)});
}
