// The canvas's mouse state machine: clicks, Ctrl-clicks, drags that move the selection and
// rubber bands, as a table of gestures; what the canvas tells the main window.
#include "MainViewFixture.h"

#include "platform/window/VirtualKey.h"
#include "scene/PqText.h"
#include "support/NoticeLog.h"

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kA = 1, kB = 2;

struct Gesture {
    const char* name;
    int selected;          // A and B selected before
    bool ctrl;
    Point press;
    std::vector<Point> moves;
    Point release;
    int after;             // selected afterwards
    Point moveA, moveB;    // how far each object went
    int undoSteps;
};

// A at (100, 100)-(200, 200), B at (350, 100)-(450, 200), nothing at (300, 350).
const Gesture kGestures[] = {
    {"click on empty space clears the selection", kA, false, {300, 350}, {}, {300, 350}, 0, {}, {}, 0},
    {"click on an object selects it", 0, false, {150, 150}, {}, {150, 150}, kA, {}, {}, 0},
    {"click on another object selects it alone", kA, false, {400, 150}, {}, {400, 150}, kB, {}, {}, 0},
    {"Ctrl-click adds to the selection", kA, true, {400, 150}, {}, {400, 150}, kA | kB, {}, {}, 0},
    {"rubber band ends at the last move", 0, false, {50, 50}, {{60, 60}, {250, 250}}, {70, 70}, kA, {}, {}, 0},
    {"rubber band on empty space replaces the selection", kA, false, {300, 50}, {{500, 250}}, {500, 250}, kB, {}, {}, 0},
    {"drag on the selection moves it in one step", kA, false, {150, 150}, {{160, 155}, {170, 160}, {180, 170}},
     {180, 170}, kA, {30, 20}, {}, 1},
    {"drag on an unselected object selects and moves it", kA, false, {400, 150}, {{410, 150}, {420, 160}}, {420, 160},
     kB, {}, {20, 10}, 1},
    {"drag with both selected moves both", kA | kB, false, {400, 150}, {{390, 170}}, {390, 170}, kA | kB, {-10, 20},
     {-10, 20}, 1},
    {"Ctrl-drag from empty space moves the selection", kA, true, {300, 350}, {{310, 350}, {320, 360}}, {320, 360}, kA,
     {20, 10}, {}, 1},
    {"Ctrl-drag from empty space with nothing selected draws a band", 0, true, {50, 50}, {{250, 250}}, {250, 250}, kA,
     {}, {}, 0},
};

Point Offset(const PqObj* o) { return Point(static_cast<int>(o->matrix.m[3][0]), static_cast<int>(o->matrix.m[3][1])); }

class MouseTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        a = AddShape(Rect(100, 100, 200, 200));
        b = AddShape(Rect(350, 100, 450, 200), Vec3(80, 240, 120));
    }
    // A alone selected and saved, then dragged from (150, 150) by (30, 20), the button held.
    void DragA()
    {
        hb->Advance(WindowSystem::kDoubleClickMs + 1);
        Select(kA);
        doc->MarkSaved();
        Down(Point(150, 150));
        for (Point p : {Point(160, 150), Point(170, 160), Point(180, 170)}) MoveTo(p);
    }
    void Select(int mask)
    {
        doc->SelectAll(0);
        a->SetSelected(mask & kA ? 1 : 0);
        b->SetSelected(mask & kB ? 1 : 0);
        doc->SetSelFlag(mask);
        Redraw();
    }
    int SelectedMask() const { return (a->selected ? kA : 0) | (b->selected ? kB : 0); }

    PqShape* a = nullptr;
    PqShape* b = nullptr;
};

TEST_F(MouseTest, Gestures)
{
    for (const Gesture& g : kGestures) {
        SCOPED_TRACE(g.name);
        // Far enough apart in time that no two presses make a double click.
        hb->Advance(WindowSystem::kDoubleClickMs + 1);
        Select(g.selected);
        const Point a0 = Offset(a), b0 = Offset(b);
        const int undo0 = doc->pundo;
        Mods(g.ctrl ? unsigned(MF_CONTROL) : 0u);
        Down(g.press);
        EXPECT_EQ(view->Mode(), MainView::MODE_PRESSED);
        for (Point p : g.moves) MoveTo(p);
        if (g.moves.empty() || g.moves.back() == g.release) {
            Up(g.release);
        } else {
            // A release away from the last move, with no move between them.
            view->SendMsg(MSG_LBUTTONUP, 0, MakePointParam(g.release.x, g.release.y));
            Up(g.moves.back());
        }
        Mods(0);
        EXPECT_EQ(view->Mode(), MainView::MODE_IDLE);
        EXPECT_EQ(SelectedMask(), g.after);
        EXPECT_EQ(Offset(a) - a0, g.moveA);
        EXPECT_EQ(Offset(b) - b0, g.moveB);
        EXPECT_EQ(doc->pundo - undo0, g.undoSteps);
        EXPECT_EQ(doc->transforming, 0);
        // Every gesture is a fresh start for the next one: undo what moved.
        while (doc->pundo > undo0) doc->Undo();
        a = static_cast<PqShape*>(doc->objs[0]);
        b = static_cast<PqShape*>(doc->objs[1]);
    }
    EXPECT_TRUE(reports.empty());
}

// A drag is one edit from the press to its end: its moves are writes of the open document
// that the edit check sees inside it, no notice goes out per move, and the end leaves one
// undo step, the document modified and one notice. A capture taken by another window ends it
// where it stands as a release does: the move is kept, not lost, and the release that follows
// finds no gesture to end.
TEST_F(MouseTest, ADragIsOneEditFromPressToItsEnd)
{
    const struct {
        const char* name;
        std::function<void()> end;
    } cases[] = {
        {"release", [&] { Up(Point(180, 170)); }},
        {"capture lost",
         [&] {
             owner->SetCapture();
             Pump();
             owner->ReleaseCapture();
             Pump();
             EXPECT_EQ(view->Mode(), MainView::MODE_IDLE);
             Up(Point(300, 300));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NoticeLog notices;
        const Point a0 = Offset(a);
        const int undo0 = doc->pundo;
        DragA();
        EXPECT_EQ(view->Mode(), MainView::MODE_MOVING);
        EXPECT_EQ(notices.Take(), 0u);
        EXPECT_EQ(doc->pundo, undo0);
        // The frames keep up with the drag, drawn only where it changed.
        EXPECT_EQ(Shown(Point(205, 215)), 0xFF0000u);
        EXPECT_FALSE(view->LastDamage().IsRectEmpty());
        EXPECT_LT(view->LastDamage().Width(), kW);
        c.end();
        EXPECT_EQ(doc->transforming, 0);
        EXPECT_EQ(notices.Take(), 1u);
        EXPECT_EQ(doc->pundo - undo0, 1);
        EXPECT_EQ(doc->IsModified(), 1);
        EXPECT_EQ(Offset(a) - a0, Point(30, 20));
        ASSERT_TRUE(doc->Undo());
        EXPECT_EQ(Offset(doc->objs[0]), a0);
        a = static_cast<PqShape*>(doc->objs[0]);
        b = static_cast<PqShape*>(doc->objs[1]);
    }
    EXPECT_TRUE(reports.empty());
}

// A press while a drag is still open (its release was lost on the way) ends the drag where it
// stands, as a lost capture does: the move stays, one step to undo.
TEST_F(MouseTest, APressDuringADragKeepsTheDrag)
{
    const Point a0 = Offset(a);
    const int undo0 = doc->pundo;
    DragA();
    ASSERT_EQ(view->Mode(), MainView::MODE_MOVING);
    // The release was lost where the drag stands; the next press comes there.
    Down(Point(180, 170));
    EXPECT_EQ(view->Mode(), MainView::MODE_PRESSED) << "the press starts a gesture of its own";
    Up(Point(180, 170));
    EXPECT_EQ(doc->transforming, 0);
    EXPECT_EQ(Offset(a) - a0, Point(30, 20));
    EXPECT_EQ(doc->pundo - undo0, 1);
    EXPECT_EQ(doc->IsModified(), 1);
    ASSERT_TRUE(doc->Undo());
    EXPECT_EQ(Offset(doc->objs[0]), a0);
    EXPECT_TRUE(reports.empty());
}

// A drag given up with Escape leaves the document as the press found it: nothing moved, the selection the press found, no step, not modified,
// and the canvas shows the objects where they are.
TEST_F(MouseTest, ACancelledDragLeavesTheDocumentAsItWas)
{
    const struct {
        const char* name;
        std::function<void()> cancel;
    } cases[] = {
        {"Escape",
         [&] {
             hb->KeyDown(VKEY_ESCAPE);
             Pump();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NoticeLog notices;
        hb->Advance(WindowSystem::kDoubleClickMs + 1);
        Select(kA);
        view->SetFocus();
        doc->MarkSaved();
        const Point a0 = Offset(a), b0 = Offset(b);
        const uint32_t onB = Shown(Point(400, 150)), belowB = Shown(Point(400, 300));
        const int undo0 = doc->pundo;
        // The first move, still on B, selects it; the drag takes it down.
        Down(Point(400, 150));
        MoveTo(Point(400, 160));
        MoveTo(Point(400, 300));
        ASSERT_EQ(SelectedMask(), kB);
        ASSERT_NE(Shown(Point(400, 300)), belowB);
        c.cancel();
        EXPECT_EQ(view->Mode(), MainView::MODE_IDLE);
        EXPECT_EQ(doc->transforming, 0);
        // The release that follows finds no gesture to end.
        Up(Point(400, 300));
        EXPECT_EQ(Offset(a), a0);
        EXPECT_EQ(Offset(b), b0);
        EXPECT_EQ(SelectedMask(), kA);
        EXPECT_EQ(doc->pundo, undo0);
        EXPECT_EQ(doc->IsModified(), 0);
        EXPECT_EQ(Shown(Point(400, 150)), onB);
        EXPECT_EQ(Shown(Point(400, 300)), belowB);
        EXPECT_GE(notices.Take(), 1u);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(MouseTest, PressKeepsTheSelectionUntilTheRelease)
{
    Select(kA);
    Down(Point(300, 350));
    EXPECT_EQ(SelectedMask(), kA);
    Up(Point(300, 350));
    EXPECT_EQ(SelectedMask(), 0);
}

TEST_F(MouseTest, DragShowsTheObjectAtTheCursorAndFreezesThePage)
{
    Select(kA);
    const Rect page = view->PageRect();
    Down(Point(150, 150));
    MoveTo(Point(250, 300));
    EXPECT_EQ(view->Mode(), MainView::MODE_MOVING);
    EXPECT_EQ(doc->transforming, 1);
    // The object is drawn where the drag has taken it; the page does not follow the content.
    EXPECT_EQ(Shown(Point(245, 295)), 0xFF0000u);
    EXPECT_EQ(Shown(Point(155, 155)), 0xFFFFFFu);
    EXPECT_EQ(view->PageRect(), page);
    Up(Point(250, 300));
    EXPECT_EQ(doc->transforming, 0);
    EXPECT_EQ(Offset(a), Point(100, 150) + Point(-150, -80));
}

TEST_F(MouseTest, TheMainWindowHearsThePressAndTheNewSelection)
{
    NoticeLog notices;
    owner->heard.clear();
    Down(Point(150, 150));
    ASSERT_EQ(owner->Count(WMU_CANVASDOWN), 1u);
    EXPECT_EQ(owner->Of(WMU_CANVASDOWN)[0].w, WParam(kViewId));
    EXPECT_EQ(notices.Take(), 0u);
    // The new selection is told as the document's edit, through the one notice.
    Up(Point(150, 150));
    EXPECT_EQ(notices.Take(), 1u);
    // The canvas takes the keyboard focus for typing into texts.
    EXPECT_EQ(Wnd::GetFocus(), view.get());
}

TEST_F(MouseTest, MovesWithoutAPressOnlyMarkTheRulers)
{
    Select(kA);
    MoveTo(Point(150, 150));
    MoveTo(Point(170, 180));
    EXPECT_EQ(view->Mode(), MainView::MODE_IDLE);
    EXPECT_EQ(Offset(a), Point(150 - 300, 150 - 230));
    EXPECT_EQ(hrul->marker, 170);
    EXPECT_EQ(vrul->marker, 180);
    hb->MoveMouse(Point(5000, 5000));
    Pump();
    EXPECT_EQ(hrul->marker, -1);
    EXPECT_EQ(vrul->marker, -1);
}

TEST_F(MouseTest, DoubleClickAsksForTheStylePageOfTheSelection)
{
    struct Case {
        int selected;
        WParam page;
    };
    PqText* t = doc->objs.push_back(std::make_unique<PqText>());
    t->text = "Ab";
    t->matrix = Mat4::Translate(0, 150) * Mat4::Scale(30);
    // A text alone: the text page; with a shape: the fill page; shapes only: the fill page;
    // nothing: the general page.
    const int kText = 4;
    for (const Case& c : {Case{kText, 11}, Case{kText | kA, 2}, Case{kA, 2}, Case{0, 1}}) {
        Select(c.selected);
        t->SetSelected(c.selected & kText ? 1 : 0);
        owner->heard.clear();
        view->SendMsg(MSG_LBUTTONDBLCLK, 0, MakePointParam(300, 350));
        Pump();
        ASSERT_EQ(owner->Count(WMU_EDITSTYLES), 1u);
        EXPECT_EQ(owner->Of(WMU_EDITSTYLES)[0].w, c.page);
    }
}

}  // namespace
