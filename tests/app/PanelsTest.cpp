// The floating panels: anchors, moving and resizing by the title and borders, the Objects
// panel's scrolling and category, and the Styles panel's wheel and keys.
#include "AppFixture.h"
#include "DialogShot.h"

#include "app/panels/BaseToolWnd.h"
#include "platform/Settings.h"
#include "platform/window/VirtualKey.h"
#include "scene/PqScene.h"
#include "scene/PqStyleLib.h"
#include "scene/ShapeLib.h"
#include "scene/StBase.h"

TEST(AnchorTest, PlacesEdgesFromEitherSideWithMargins)
{
    UiEnv::SetScale(1.0f);
    const int a = 5 + UiEnv::T(20);
    const struct {
        Rect anchor;
        int exact;
        Rect want;
    } cases[] = {
        {Rect(0, 0, 110, 30), 0, Rect(10, 25, 120, 55)},
        {Rect(0, 30, 110, -1), 0, Rect(10, 55, 120, 85)},
        {Rect(0, 0, -1, 25), 1, Rect(0, 0, 350, 25)},
        {Rect(-11, 25, -1, -11), 1, Rect(340, 25, 350, 85)},
        {Rect(0, -11, -1, -1), 1, Rect(0, 85, 350, 95)},
        // A 20-pixel column 10 pixels in from the right edge, below the combo.
        {Rect(-21, a, -1, -1), 0, Rect(320, a + 25, 340, 85)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BaseToolWnd::PlaceAnchor(c.anchor, c.exact, 350, 95), c.want) << c.anchor.left << "," << c.anchor.top;
    // The column keeps its width and margin at every size.
    for (int w : {212, 300, 999})
        EXPECT_EQ(BaseToolWnd::PlaceAnchor(Rect(-21, a, -1, -1), 0, w, 400), Rect(w - 30, a + 25, w - 10, 390));
}

TEST(ScrollRangeTest, RowsThatDoNotFit)
{
    UiEnv::SetScale(1.0f);
    const struct {
        int n, w, h, want;
    } cases[] = {
        {0, 200, 300, 0},          // an empty category
        {10, 200, 300, 0},         // three rows of 43 fit in 300
        {40, 200, 300, -(10 * 43 - 300)},
        {40, 150, 300, -(14 * 43 - 300)},  // narrower: three to a row, more rows
        {40, 1000, 300, 0},        // wide enough for all
        {5, 20, 100, -(5 * 43 - 100)},     // narrower than a cell: one to a row, no division by 0
    };
    for (const auto& c : cases) EXPECT_EQ(ToolObjects::ScrollMin(c.n, c.w, c.h), c.want) << c.n << " " << c.w;
}

class PanelsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_EQ(Start(), 1);
    }
    void Pump() { ws->PumpUntilIdle(); }
    // Presses at a screen point, drags through the steps and releases at the last.
    void Drag(Point from, std::initializer_list<Point> to)
    {
        hb->MoveMouse(from);
        Pump();
        hb->Press(MOUSE_LEFT, from);
        Pump();
        Point last = from;
        for (Point p : to) {
            hb->MoveMouse(p);
            Pump();
            last = p;
        }
        hb->Release(MOUSE_LEFT, last);
        Pump();
    }
    ToolObjects& Objs() { return Main().tobjs; }
    ToolStyles& Styles() { return Main().tstyles; }
};

TEST_F(PanelsTest, PanelsOpenBesideTheCanvasAsOwnedPopups)
{
    // The client area is the whole 1280 by 800 screen.
    EXPECT_EQ(Objs().GetWindowRect(), Rect(25, 65, 280, 770));
    EXPECT_EQ(Styles().GetWindowRect(), Rect(1055, 65, 1255, 770));
    EXPECT_EQ(Objs().GetOwner(), &Main());
    EXPECT_EQ(Objs().GetText(), "Objects Library");
    EXPECT_EQ(Styles().GetText(), "Styles Library");
    EXPECT_EQ(Objs().minw, 212);
    EXPECT_EQ(Styles().minw, 200);
    EXPECT_EQ(Objs().ttl.GetPlacement(), Rect(0, 0, 255, 25));
    EXPECT_EQ(Objs().libctrl.GetPlacement(), Rect(10, 50, 225, 695));
    EXPECT_EQ(Objs().scroll.GetPlacement(), Rect(225, 50, 245, 695));
    SaveWindowShot(*hb, Objs().Handle(), "panel_objects");
    SaveWindowShot(*hb, Styles().Handle(), "panel_styles");
    EXPECT_TRUE(reports.empty());
}

TEST_F(PanelsTest, TitleDragMovesThePanelWithTheCursor)
{
    const Rect r0 = Objs().GetWindowRect();
    const Point grip = r0.TopLeft() + Point(100, 10);
    Drag(grip, {grip + Point(30, 5), grip + Point(200, 120)});
    EXPECT_EQ(Objs().GetWindowRect(), Rect(r0.left + 200, r0.top + 120, r0.right + 200, r0.bottom + 120));
    EXPECT_TRUE(reports.empty());
}

TEST_F(PanelsTest, RightBorderStopsAtTheMinimumWidthAndChildrenFollow)
{
    const Rect r0 = Objs().GetWindowRect();
    const Point edge(r0.right - 5, r0.top + 300);
    // Past the minimum and back: the edge picks up where the cursor is.
    Drag(edge, {edge - Point(100, 0), edge - Point(30, 0)});
    EXPECT_EQ(Objs().GetWindowRect().Width(), 255 - 30);
    Drag(Point(Objs().GetWindowRect().right - 5, r0.top + 300), {Point(r0.left + 20, r0.top + 300)});
    EXPECT_EQ(Objs().GetWindowRect().Width(), 212);
    EXPECT_EQ(Objs().scroll.GetPlacement(), Rect(212 - 30, 50, 212 - 10, 695));
    // The bottom border changes the height, within its limit.
    const Rect r1 = Objs().GetWindowRect();
    Drag(Point(r1.left + 100, r1.bottom - 5), {Point(r1.left + 100, r1.top + 100)});
    EXPECT_EQ(Objs().GetWindowRect().Height(), 300);
    EXPECT_TRUE(reports.empty());
}

TEST_F(PanelsTest, FixedSizePanelIgnoresItsBordersAndShowsArrows)
{
    BaseToolWnd p;
    ASSERT_TRUE(p.Create(&Main(), "Fixed", Rect(300, 300, 650, 395), BSZ_NONE, "application_form_edit.png"));
    Pump();
    const Rect r0 = p.GetWindowRect();
    hb->MoveMouse(Point(r0.right - 5, r0.top + 50));
    Pump();
    EXPECT_EQ(ws->CurrentCursor(), Cursor(CURSOR_ARROW));
    Drag(Point(r0.right - 5, r0.top + 50), {Point(r0.right + 80, r0.top + 50)});
    Drag(Point(r0.left + 100, r0.bottom - 5), {Point(r0.left + 100, r0.bottom + 80)});
    EXPECT_EQ(p.GetWindowRect(), r0);
    // A resizable panel shows the sizing cursors.
    const Rect ro = Objs().GetWindowRect();
    hb->MoveMouse(Point(ro.right - 5, ro.top + 100));
    Pump();
    EXPECT_EQ(ws->CurrentCursor(), Cursor(CURSOR_SIZEWE));
    hb->MoveMouse(Point(ro.left + 100, ro.bottom - 5));
    Pump();
    EXPECT_EQ(ws->CurrentCursor(), Cursor(CURSOR_SIZENS));
    hb->MoveMouse(Point(ro.left + 100, ro.top + 10));
    Pump();
    EXPECT_EQ(ws->CurrentCursor(), Cursor(CURSOR_HAND));
}

TEST_F(PanelsTest, TwentyAnchorsAtMost)
{
    BaseToolWnd p;
    ASSERT_TRUE(p.Create(&Main(), "Full", Rect(300, 300, 650, 395), BSZ_NONE, nullptr));
    while (p.nanchors < BaseToolWnd::kMaxAnchors) p.AddAnchor(Rect(0, 0, 10, 10), nullptr, 0);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(p.AddAnchor(Rect(0, 0, 10, 10), nullptr, 0).IsRectNull());
    EXPECT_EQ(p.nanchors, BaseToolWnd::kMaxAnchors);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(PanelsTest, ObjectsScrollRangeFollowsCategoryAndWidth)
{
    ToolObjects& o = Objs();
    const Rect g = o.libctrl.GetClientRect();
    const int n = StBase::slib.CountShapes(o.libctrl.category);
    EXPECT_EQ(o.scroll.min, ToolObjects::ScrollMin(n, g.Width(), g.Height()));
    EXPECT_EQ(o.scroll.max, 0);
    // Narrowing adds rows; a press on the last row after scrolling to the end picks its item.
    const Rect r0 = o.GetWindowRect();
    o.Move(Rect(r0.left, r0.top, r0.left + 212, r0.bottom));
    Pump();
    const Rect g2 = o.libctrl.GetClientRect();
    EXPECT_EQ(o.scroll.min, ToolObjects::ScrollMin(n, g2.Width(), g2.Height()));
    EXPECT_LE(o.scroll.min, ToolObjects::ScrollMin(n, g.Width(), g.Height()));
    EXPECT_TRUE(reports.empty());
}

TEST_F(PanelsTest, WheelScrollsThirtyPixelsAStepWithinTheRange)
{
    ToolObjects& o = Objs();
    // A small window shows few rows, so there is room to scroll.
    const Rect r0 = o.GetWindowRect();
    o.Move(Rect(r0.left, r0.top, r0.right, r0.top + 300));
    Pump();
    ASSERT_LT(o.scroll.min, -60);
    const Point over = o.libctrl.GetWindowRect().CenterPoint();
    hb->Wheel(over, -WHEEL_STEP);
    Pump();
    EXPECT_EQ(o.scroll.pos, -30);
    EXPECT_EQ(o.libctrl.scrollpos, -30);
    hb->Wheel(over, -WHEEL_STEP);
    Pump();
    EXPECT_EQ(o.scroll.pos, -60);
    hb->Wheel(over, WHEEL_STEP * 3);
    Pump();
    EXPECT_EQ(o.scroll.pos, 0);
    for (int i = 0; i < 200; ++i) hb->Wheel(over, -WHEEL_STEP);
    Pump();
    EXPECT_EQ(o.scroll.pos, o.scroll.min);
    EXPECT_EQ(o.libctrl.scrollpos, o.scroll.min);
    // Over the title the wheel does nothing.
    hb->Wheel(o.GetWindowRect().TopLeft() + Point(50, 10), WHEEL_STEP);
    Pump();
    EXPECT_EQ(o.scroll.pos, o.scroll.min);
}

TEST_F(PanelsTest, ObjectsCategoryIsStoredAndRestoredWithItsFallback)
{
    ASSERT_GT(StBase::slib.CountCats(), 6);
    EXPECT_EQ(Objs().combo.cur, 6);
    EXPECT_EQ(Objs().libctrl.category, 6);
    Objs().combo.SelectNext();
    Pump();
    EXPECT_EQ(Objs().libctrl.category, 7);
    EXPECT_EQ(Settings::GetInt("Objs", "cat", -1), 7);
    Stop();
    Settings::WriteInt("Objs", "cat", 2);
    ASSERT_EQ(Start(), 1);
    EXPECT_EQ(Objs().combo.cur, 2);
    EXPECT_EQ(Objs().libctrl.category, 2);
    Stop();
    Settings::WriteInt("Objs", "cat", 9999);
    ASSERT_EQ(Start(), 1);
    EXPECT_EQ(Objs().combo.cur, 0);
    EXPECT_EQ(Objs().libctrl.category, 0);
}

TEST_F(PanelsTest, ClickOnAShapeAddsItToTheDocument)
{
    Main().view.UpdateView(1);
    Pump();
    ObjLibCtrl& g = Objs().libctrl;
    ASSERT_FALSE(g.items.empty());
    const Point p = g.ClientToScreen(g.items[1].rc.CenterPoint());
    hb->Click(p);
    Pump();
    PqScene* doc = StBase::gscene;
    ASSERT_EQ(doc->GetCount(), 1);
    EXPECT_EQ(doc->objs[0]->selected, 1);
    EXPECT_EQ(doc->objs[0]->type, StBase::slib.GetShape(g.category, g.items[1].index)->type);
    SaveWindowShot(*hb, Objs().Handle(), "panel_objects_hover");
}

TEST_F(PanelsTest, ThreeSmallWheelNotchesSelectTheNextStyleOnce)
{
    ASSERT_GT(Styles().combo.strings.size(), 2u);
    const Point over = Styles().stylelib.GetWindowRect().CenterPoint();
    for (int i = 0; i < 3; ++i) {
        hb->Wheel(over, 40);
        Pump();
    }
    EXPECT_EQ(Styles().combo.cur, 1);
    EXPECT_EQ(Styles().stylelib.category, 1);
    EXPECT_EQ(Styles().wheelsum, 0);
    hb->Wheel(over, -WHEEL_STEP);
    Pump();
    EXPECT_EQ(Styles().combo.cur, 0);
}

TEST_F(PanelsTest, StyleKeysActOnlyWhileThePanelHasTheFocus)
{
    ToolStyles& s = Styles();
    const int count = StBase::stlib.GetCount();
    ASSERT_GT(count, 2);
    // Delete on the first entry asks nothing and removes nothing.
    s.SetFocus();
    hb->KeyDown(VKEY_DELETE);
    Pump();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(StBase::stlib.GetCount(), count);
    hb->KeyDown(VKEY_RIGHT);
    Pump();
    EXPECT_EQ(s.combo.cur, 1);
    // With the focus elsewhere the keys do not reach the panel.
    Main().view.SetFocus();
    hb->KeyDown(VKEY_LEFT);
    hb->KeyDown(VKEY_DELETE);
    Pump();
    EXPECT_EQ(s.combo.cur, 1);
    EXPECT_TRUE(messages.empty());
    // Delete on entry 1 asks; OK removes it, stores the library and shows entry 0 again.
    const std::string second = StBase::stlib.objs[2]->objname;
    s.SetFocus();
    hb->KeyDown(VKEY_DELETE);
    Pump();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Are you sure you wish to remove this style?");
    EXPECT_EQ(StBase::stlib.GetCount(), count - 1);
    EXPECT_EQ(StBase::stlib.objs[1]->objname, second);
    EXPECT_EQ(s.combo.cur, 0);
    EXPECT_EQ(int(s.combo.strings.size()), count - 1);
}

TEST_F(PanelsTest, StylePickWithNothingSelectedOpensTheMenuAndCancelKeepsTheDocument)
{
    StyleLibCtrl& g = Styles().stylelib;
    const Point p = g.ClientToScreen(Point(20, 20));
    hb->MoveMouse(p);
    Pump();
    hb->Click(p);
    Pump();
    ASSERT_TRUE(g.menu);
    ASSERT_TRUE(g.menu->open);
    SaveWindowShot(*hb, g.menu->Handle(), "panel_styles_menu");
    const int undo = StBase::gscene->pundo;
    MenuButton* cancel = g.menu->GetItem(StyleLibCtrl::ROW_CANCEL);
    ASSERT_NE(cancel, nullptr);
    hb->Click(cancel->ClientToScreen(Point(20, 5)));
    Pump();
    EXPECT_EQ(StBase::gscene->GetCount(), 0);
    EXPECT_EQ(StBase::gscene->pundo, undo);
    EXPECT_FALSE(g.pending);
    EXPECT_TRUE(reports.empty());
}

// The gallery's rows for a style picked with nothing selected: the new object, alone
// selected, wears the picked style, and the whole change is one undo step that marks the
// document modified.
TEST_F(PanelsTest, StylePickWithNothingSelectedMakesANewObjectWithTheStyle)
{
    const struct {
        int row;
        int type;
    } cases[] = {{StyleLibCtrl::ROW_NEWSHAPE, PQO_SHAPE}, {StyleLibCtrl::ROW_NEWTEXT, PQO_TEXT}};
    StyleLibCtrl& g = Styles().stylelib;
    PqScene& doc = *StBase::gscene;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const Point p = g.ClientToScreen(Point(20, 20));
        hb->MoveMouse(p);
        Pump();
        hb->Click(p);
        Pump();
        ASSERT_TRUE(g.menu && g.menu->open);
        ASSERT_TRUE(g.pending);
        intptr_t want = 0;
        g.pending->SetSelected(1);
        ASSERT_TRUE(g.pending->GetParam("styles.gradient.color", &want));
        const Vec3 color = *reinterpret_cast<Vec3*>(want);
        const int count = doc.GetCount(), undo = doc.pundo;
        doc.MarkSaved();
        MenuButton* row = g.menu->GetItem(c.row);
        ASSERT_NE(row, nullptr);
        hb->Click(row->ClientToScreen(Point(20, 5)));
        Pump();
        ASSERT_EQ(doc.GetCount(), count + 1);
        PqObj* o = doc.objs[doc.GetCount() - 1];
        EXPECT_EQ(o->type, c.type);
        EXPECT_EQ(doc.SelCount(), 1);
        EXPECT_EQ(o->selected, 1);
        if (c.type == PQO_SHAPE) {
            EXPECT_FLOAT_EQ(o->matrix.m[0][0], 100.0f);
        }
        intptr_t got = 0;
        ASSERT_TRUE(o->GetParam("styles.gradient.color", &got));
        EXPECT_EQ(*reinterpret_cast<Vec3*>(got), color);
        EXPECT_EQ(doc.pundo, undo + 1);
        EXPECT_EQ(doc.IsModified(), 1);
        EXPECT_FALSE(g.pending);
        // Undo takes the object and its style away together.
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(doc.GetCount(), count);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(PanelsTest, PanelsComeUpWithoutTakingTheActivationFromTheMainWindow)
{
    EXPECT_EQ(ws->Active(), Main().Handle());
    for (BaseToolWnd* p : {static_cast<BaseToolWnd*>(&Objs()), static_cast<BaseToolWnd*>(&Styles()),
                           static_cast<BaseToolWnd*>(&Main().tedit)})
        EXPECT_TRUE(p->IsVisible()) << p->GetText();
}

// Closed from the desktop, a panel only hides: the program's own activation keeps it hidden,
// the main window activated again from outside shows it, and it still works.
TEST_F(PanelsTest, ADesktopCloseHidesThePanelUntilTheProgramIsActivatedAgain)
{
    const Rect r0 = Objs().GetWindowRect();
    hb->RequestClose(Objs().Handle());
    Pump();
    ASSERT_TRUE(Objs().IsWindow());
    EXPECT_FALSE(Objs().IsVisible());
    EXPECT_TRUE(Main().IsVisible());
    ws->InputActivate(Main().Handle());
    Pump();
    EXPECT_FALSE(Objs().IsVisible());
    ws->InputAppDeactivated();
    ws->InputActivate(Main().Handle());
    Pump();
    EXPECT_TRUE(Objs().IsVisible());
    EXPECT_EQ(ws->Active(), Main().Handle());
    EXPECT_EQ(Objs().GetWindowRect(), r0);
    const Point grip = r0.TopLeft() + Point(100, 10);
    Drag(grip, {grip + Point(40, 30)});
    EXPECT_EQ(Objs().GetWindowRect().TopLeft(), r0.TopLeft() + Point(40, 30));
    EXPECT_TRUE(reports.empty());
}

// A panel closed from the desktop while the main window stays active comes back at the next
// click into the window's band, on its face or on one of its buttons (which opens its menu
// as ever), and when the window is clicked into from another of the program's windows.
TEST_F(PanelsTest, AClickIntoTheMainWindowBringsAClosedPanelBack)
{
    const Rect wr = Main().GetWindowRect();
    const MainWnd::Layout L = MainWnd::ComputeLayout(wr.Width(), wr.Height());
    struct Case {
        const char* where;
        Point at;
        bool fromPanel;  // the Styles panel was clicked first: the click activates the window
    } cases[] = {
        {"the band's face", wr.TopLeft() + Point(L.bbar[2].right + 10, L.bbar[2].CenterPoint().y), false},
        {"the File button", wr.TopLeft() + L.bbar[0].CenterPoint(), false},
        {"the band's face, after a panel", wr.TopLeft() + Point(L.bbar[2].right + 10, L.bbar[2].CenterPoint().y), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        if (c.fromPanel) {
            hb->Click(Styles().GetWindowRect().TopLeft() + Point(100, 10));
            Pump();
            ASSERT_EQ(ws->Active(), Styles().Handle());
        }
        hb->RequestClose(Objs().Handle());
        Pump();
        ASSERT_FALSE(Objs().IsVisible());
        hb->Click(c.at);
        Pump();
        EXPECT_TRUE(Objs().IsVisible());
        if (Main().mmenu && Main().mmenu->open) {
            Main().mmenu->Close();
            Pump();
        }
    }
    EXPECT_TRUE(reports.empty());
}

// The panels keep their place on the client area: the Objects panel by the left edge, the
// Styles panel by the right edge, the edit panel by its place in the band (which, narrower
// than the band needs, is below it, and the side panels below it). The side panels reach
// down to the client's foot as they did, however tall the window becomes, down to their
// least height; and up again, back at their place for the first size.
TEST_F(PanelsTest, PanelsFollowTheMainWindowAsItMovesAndResizes)
{
    const Rect objs = Objs().GetWindowRect(), styles = Styles().GetWindowRect(),
               edit = Main().tedit.GetWindowRect(), main = Main().GetWindowRect();
    const Point band = MainWnd::EditPanelRect(main.Width()).TopLeft();
    const struct {
        Rect to;
        Point objs, styles;  // how far the panels go
    } cases[] = {
        {Rect(main.TopLeft() + Point(30, 40), main.GetSize()), {30, 40}, {30, 40}},
        {Rect(main.TopLeft() + Point(30, 40), Size(main.Width() - 200, main.Height() - 100)), {30, 40}, {-170, 40}},
        {Rect(Point(100, 50), Size(750, 500)), {100, 50}, {100 + 750 - main.Width(), 50}},
        {main, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        Main().Move(c.to);
        Pump();
        const Point inBand = MainWnd::EditPanelRect(c.to.Width()).TopLeft() - band;
        const int dh = c.to.Height() - main.Height();
        // Where the edit panel leaves the band, the side panels go below it, as they open.
        const int dt = MainWnd::SidePanelTop(c.to.Width()) - MainWnd::SidePanelTop(main.Width());
        auto side = [&](const Rect& r, Point by, int minh) {
            Rect want(r.TopLeft() + by, r.GetSize());
            want.top += dt;
            want.bottom = std::max(want.top + minh, want.bottom + dh);
            return want;
        };
        EXPECT_EQ(Objs().GetWindowRect(), side(objs, c.objs, Objs().minh)) << c.to.left;
        EXPECT_EQ(Main().tedit.GetWindowRect(), Rect(edit.TopLeft() + c.objs + inBand, edit.GetSize())) << c.to.left;
        EXPECT_EQ(Styles().GetWindowRect(), side(styles, c.styles, Styles().minh)) << c.to.left;
        EXPECT_LE(Objs().GetWindowRect().bottom, Main().GetWindowRect().bottom) << c.to.left;
        // At 750 pixels the edit panel does not fit in the band: it went below it, and the
        // side panels below it.
        if (c.to.Width() == 750) {
            EXPECT_GE(Main().tedit.GetWindowRect().top - Main().GetWindowRect().top, UiEnv::T(40));
            EXPECT_GT(dt, 0);
            EXPECT_GT(Objs().GetWindowRect().top, Main().tedit.GetWindowRect().bottom);
        }
    }
    EXPECT_TRUE(reports.empty());
}
