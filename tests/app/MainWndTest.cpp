#include "AppFixture.h"

#include "platform/window/VirtualKey.h"

#include "app/commands/AppMsg.h"
#include "scene/PqScene.h"
#include "scene/PqShape.h"
#include "scene/PqText.h"
#include "scene/ShapeLib.h"
#include "controls/MenuButton.h"
#include "platform/Process.h"

#include <algorithm>
#include "scene/StBase.h"

TEST(MainWndLayoutTest, ChildrenAtScaleOne)
{
    UiEnv::SetScale(1.0f);
    const MainWnd::Layout L = MainWnd::ComputeLayout(1000, 700);
    EXPECT_EQ(L.band, 40);
    EXPECT_EQ(L.view, Rect(20, 60, 980, 680));
    EXPECT_EQ(L.hscr, Rect(0, 680, 980, 700));
    EXPECT_EQ(L.vscr, Rect(980, 40, 1000, 680));
    EXPECT_EQ(L.hrul, Rect(20, 40, 980, 60));
    EXPECT_EQ(L.vrul, Rect(0, 40, 20, 680));
    EXPECT_EQ(L.sgrip, Rect(980, 680, 1000, 700));
    EXPECT_EQ(L.bbar[0], Rect(2, 5, 102, 35));
    EXPECT_EQ(L.bbar[1], Rect(105, 5, 205, 35));
    EXPECT_EQ(L.bbar[2], Rect(208, 5, 308, 35));
    EXPECT_EQ(L.vscale, Rect(330, 5, 400, 35));
    EXPECT_EQ(L.scale1, Rect(400, 5, 415, 20));
    EXPECT_EQ(L.scale2, Rect(400, 20, 415, 35));
    EXPECT_EQ(L.logo, Rect(870, 3, 980, 37));
}

TEST(MainWndLayoutTest, BandAndButtonsGrowWithTheScale)
{
    UiEnv::SetScale(1.5f);
    const MainWnd::Layout L = MainWnd::ComputeLayout(1000, 700);
    UiEnv::SetScale(1.0f);
    // band 60, buttons 150 wide, margin (60 - 45) / 2 = 7, half band 30.
    EXPECT_EQ(L.band, 60);
    EXPECT_EQ(L.view, Rect(20, 80, 980, 680));
    EXPECT_EQ(L.vscr, Rect(980, 60, 1000, 680));
    EXPECT_EQ(L.hrul, Rect(20, 60, 980, 80));
    EXPECT_EQ(L.bbar[0], Rect(2, 7, 152, 53));
    EXPECT_EQ(L.bbar[1], Rect(155, 7, 305, 53));
    EXPECT_EQ(L.vscale, Rect(495, 7, 600, 53));
    EXPECT_EQ(L.scale1, Rect(600, 7, 623, 30));
    EXPECT_EQ(L.scale2, Rect(600, 30, 623, 53));
    EXPECT_EQ(L.logo, Rect(870, 13, 980, 47));
}

// The edit panel keeps clear of the bar buttons, the zoom control and the badge at every
// scale and on every screen at least 1024 wide, and stays on the screen.
TEST(MainWndLayoutTest, TheEditPanelKeepsClearOfTheBarsControls)
{
    for (float scale : {1.0f, 1.25f, 1.44f, 1.5f, 2.0f}) {
        UiEnv::SetScale(scale);
        for (int w : {1024, 1280, 1366, 1600, 1920, 2560}) {
            const MainWnd::Layout L = MainWnd::ComputeLayout(w, 768);
            const Rect panel = MainWnd::EditPanelRect(w);
            std::vector<Rect> controls = {L.vscale, L.scale1, L.scale2, L.logo};
            for (const Rect& b : L.bbar) controls.push_back(b);
            for (const Rect& c : controls) {
                Rect both;
                EXPECT_FALSE(both.IntersectRect(panel, c)) << scale << " " << w << ": " << c.left << "," << c.top;
            }
            EXPECT_GE(panel.left, 0) << scale << " " << w;
            EXPECT_LE(panel.right, w) << scale << " " << w;
        }
    }
    UiEnv::SetScale(1.0f);
    // Where it fits, it sits in the band, centred on a wide screen.
    EXPECT_EQ(MainWnd::EditPanelRect(1920).CenterPoint().x, 960);
    EXPECT_EQ(MainWnd::EditPanelRect(1920).top, 20);
}

// On a screen 1024 wide at 144 dpi the edit panel has no room in the band: it keeps clear of
// the zoom buttons, and the other panels open below it rather than under it.
TEST_F(AppTest, TheFloatingPanelsKeepClearOfEachOtherAndOfTheBarAt144Dpi)
{
    ScreenInfo screen = ws->Screen();
    screen.widthPx = 1024;
    screen.heightPx = 768;
    screen.dpi = 144;
    hb->SetScreen(screen);
    ASSERT_EQ(Start(), 1);
    const Rect client = Main().GetClientRect();
    const Point at = Main().ClientToScreen(client.TopLeft());
    const Rect edit = Main().tedit.GetWindowRect();
    Rect both;
    for (const Wnd* w : {static_cast<const Wnd*>(&Main().scale1), static_cast<const Wnd*>(&Main().scale2),
                         static_cast<const Wnd*>(&Main().vscale)})
        EXPECT_FALSE(both.IntersectRect(edit, w->GetWindowRect()));
    EXPECT_FALSE(both.IntersectRect(edit, Main().tobjs.GetWindowRect()));
    EXPECT_FALSE(both.IntersectRect(edit, Main().tstyles.GetWindowRect()));
    EXPECT_GE(edit.left, at.x);
    EXPECT_LE(edit.right, at.x + client.Width());
    EXPECT_TRUE(reports.empty());
}

class MainWndTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_EQ(Start(), 1);
    }
    void Resize(int w, int h)
    {
        const Rect r = Main().GetWindowRect();
        Main().Move(Rect(Point(r.left, r.top), Size(w, h)));
        ws->PumpUntilIdle();
    }
    uint32_t Pixel(int x, int y) { return hb->PixelAt(Main().Handle(), {x, y}) & 0xFFFFFFu; }
};

TEST_F(MainWndTest, OpensOverTheScreenWithTheCanvasLaidOut)
{
    EXPECT_EQ(Main().GetClientRect(), Rect(0, 0, 1280, 800));
    EXPECT_TRUE(Main().IsVisible());
    EXPECT_EQ(Main().view.GetPlacement(), MainWnd::ComputeLayout(1280, 800).view);
    EXPECT_TRUE(reports.empty());
}

TEST_F(MainWndTest, BandIsRebuiltOnAWidthChangeOnly)
{
    Resize(900, 600);
    ASSERT_EQ(Main().BandImage().w, 900);
    ASSERT_EQ(Main().BandImage().h, 40);
    // A new scale alone and a new height keep the picture; one pixel of width rebuilds it.
    UiEnv::SetScale(1.5f);
    Resize(900, 650);
    Main().Redraw();
    EXPECT_EQ(Main().BandImage().h, 40);
    Resize(901, 650);
    Main().Redraw();
    EXPECT_EQ(Main().BandImage().w, 901);
    EXPECT_EQ(Main().BandImage().h, 60);
}

TEST_F(MainWndTest, BandShowsTheGradientAndTheSeparatorNearTheRightEdge)
{
    Resize(900, 600);
    Main().Redraw();
    // Both edges take the blue end of a gradient that fades quickly: a light middle between.
    // (x 600 lies between the zoom buttons and the badge.)
    const uint32_t top = Pixel(600, 0), middle = Pixel(600, 20), bottom = Pixel(600, 39);
    EXPECT_EQ(top, 0x86B4CAu);
    EXPECT_GT((middle >> 16) & 0xFF, 0xE0u);
    EXPECT_LT((bottom >> 16) & 0xFF, (middle >> 16) & 0xFF);
    // The dark separator column at W - 150 stands out from its white neighbours at mid-height.
    EXPECT_LT(Pixel(750, 20) & 0xFF, Pixel(749, 20) & 0xFF);
    EXPECT_LT(Pixel(750, 20) & 0xFF, Pixel(751, 20) & 0xFF);
}

TEST_F(MainWndTest, TitleFollowsNewDocumentsOnly)
{
    // Start-up went through the template library, which leaves a new document.
    EXPECT_EQ(Title(), "Quillane: New Project");
    Main().SetProject("/home/u/logo.ql4", "logo");
    Main().PostMsg(WMU_SCENECHANGED, 0);
    ws->PumpUntilIdle();
    EXPECT_EQ(Title(), "Quillane: New Project");
    Main().PostMsg(WMU_SCENECHANGED, 1);
    ws->PumpUntilIdle();
    EXPECT_EQ(Title(), "Quillane: logo");
    Main().SetProject("", "");
    Main().PostMsg(WMU_SCENECHANGED, 1);
    ws->PumpUntilIdle();
    EXPECT_EQ(Title(), "Quillane: New Project");
}

TEST_F(MainWndTest, MinimumSizeHoldsForTheGripAndForCalls)
{
    Resize(300, 200);
    EXPECT_EQ(Main().GetClientRect().GetSize(), Size(750, 500));
    EXPECT_EQ(hb->Native(Main().Handle())->minSize, Size(750, 500));

    Resize(1000, 700);
    const Rect wr = Main().GetWindowRect();
    // A press on the grip 5 pixels inside the corner, then a drag up and left: the corner
    // follows the cursor at that offset until the minimum size stops it.
    const Point press = wr.BottomRight() - Point(5, 5);
    hb->Press(MOUSE_LEFT, press);
    ws->PumpUntilIdle();
    EXPECT_EQ(Main().GetWindowRect(), wr);
    hb->MoveMouse(press - Point(100, 50));
    ws->PumpUntilIdle();
    EXPECT_EQ(Main().GetClientRect().GetSize(), Size(900, 650));
    hb->MoveMouse(wr.TopLeft() + Point(10, 10));
    ws->PumpUntilIdle();
    EXPECT_EQ(Main().GetClientRect().GetSize(), Size(750, 500));
    hb->Release(MOUSE_LEFT, wr.TopLeft() + Point(10, 10));
    ws->PumpUntilIdle();
    EXPECT_EQ(Main().sgrip.GetPlacement(), MainWnd::ComputeLayout(750, 500).sgrip);
}

TEST_F(MainWndTest, ClosingAModifiedDocumentAsksAndCancelKeepsTheWindow)
{
    PqShape* s = static_cast<PqShape*>(StBase::gscene->CreateObj(PQO_SHAPE));
    s->matrix = Mat4::Scale(100);
    ASSERT_EQ(StBase::gscene->IsModified(), 1);
    answer = IdCancel;
    hb->RequestClose(Main().Handle());
    ws->PumpUntilIdle();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Quillane Project file was not saved. Would you like to save changes?");
    EXPECT_TRUE(Main().IsWindow());
    EXPECT_FALSE(ws->QuitPosted());

    answer = IdNo;
    hb->RequestClose(Main().Handle());
    ws->PumpUntilIdle();
    EXPECT_FALSE(Main().IsWindow());
    EXPECT_TRUE(ws->QuitPosted());
}

TEST_F(MainWndTest, YesSavesToTheProjectPathBeforeClosing)
{
    const std::string path = home.file("saved.ql4");
    Main().SetProject(path, path);
    StBase::gscene->CreateObj(PQO_SHAPE)->matrix = Mat4::Scale(100);
    answer = IdYes;
    hb->RequestClose(Main().Handle());
    ws->PumpUntilIdle();
    EXPECT_FALSE(Main().IsWindow());
    PqScene back;
    ASSERT_TRUE(back.Read(path));
    EXPECT_EQ(back.GetCount(), 1);
}

TEST_F(MainWndTest, CanvasShowsTheWhitePageInItsGlow)
{
    Resize(1000, 700);
    Main().view.UpdateView(1);
    ws->PumpUntilIdle();
    const Rect view = Main().view.GetPlacement();
    const Rect page = Main().view.PageRect();
    ASSERT_FALSE(page.IsRectEmpty());
    // Grid lines run through the document origin every 10 pixels; between them the page is white.
    const Point centre = view.TopLeft() + page.CenterPoint();
    EXPECT_EQ(Pixel(centre.x + 5, centre.y + 5), 0xFFFFFFu);
    EXPECT_EQ(Pixel(centre.x, centre.y + 5), 0xE6F0F4u);
    // The rim row just above the page is white, then the glow turns blue away from it.
    const int x = view.left + page.CenterPoint().x + 5;
    EXPECT_EQ(Pixel(x, view.top + page.top - 1), 0xFFFFFFu);
    const uint32_t glow = Pixel(x, view.top + page.top - 4);
    EXPECT_GT(glow & 0xFF, (glow >> 16) & 0xFF);
}

class LibPickTest : public MainWndTest {
protected:
    void TearDown() override
    {
        SetRandSource(nullptr);
        MainWndTest::TearDown();
    }
    void Pick(int cat, int index)
    {
        Main().PostMsg(WMU_LIBPICK, (static_cast<WParam>(index) << 16) | static_cast<WParam>(cat), 0);
        ws->PumpUntilIdle();
    }
    PqObj* AddText()
    {
        PqText* t = static_cast<PqText*>(StBase::gscene->CreateObj(PQO_TEXT));
        t->text = "Abc";
        t->matrix = Mat4::Scale(40);
        return t;
    }
};

TEST_F(LibPickTest, WithOnlyATextSelectedTheItemBecomesANewShapeSelectedAlone)
{
    ASSERT_GT(StBase::slib.CountShapes(0), 1);
    PqObj* text = AddText();
    StBase::gscene->SelectOnly(text);
    SetRandSource([] { return 3 * 8192; });  // the fourth preset colour
    Pick(0, 1);
    PqScene* doc = StBase::gscene;
    ASSERT_EQ(doc->GetCount(), 2);
    EXPECT_EQ(doc->objs[0], text);
    EXPECT_EQ(text->selected, 0);
    PqObj* added = doc->objs[1];
    EXPECT_EQ(added->selected, 1);
    EXPECT_EQ(added->type, StBase::slib.GetShape(0, 1)->type);
    intptr_t color = 0;
    ASSERT_TRUE(added->GetParam("styles.gradient.color", &color));
    const Vec3& c = *reinterpret_cast<const Vec3*>(color);
    EXPECT_EQ(c.x, 31);
    EXPECT_EQ(c.y, 240);
    EXPECT_EQ(c.z, 120);
    // Library items have unit size: the new one is a hundred pixels across.
    doc->Update();
    const Rect r = added->GetSelRect();
    EXPECT_NEAR(std::max(r.Width(), r.Height()), 100, 3);
    EXPECT_EQ(doc->CanUndo(), 1);
}

TEST_F(LibPickTest, WithAShapeSelectedEverySelectedObjectIsReplaced)
{
    Pick(0, 0);
    AddText();
    StBase::gscene->SelectAll(1);
    Pick(0, 1);
    PqScene* doc = StBase::gscene;
    ASSERT_EQ(doc->GetCount(), 2);
    EXPECT_EQ(doc->CountSelected(PQO_TEXT), 0);
    for (PqObj* o : doc->objs) EXPECT_EQ(o->type, StBase::slib.GetShape(0, 1)->type);
}

TEST(MainWndZoomTest, StepsMoveTheLeadingDigit)
{
    const struct {
        int from, dir, want;
    } cases[] = {{100, 0, 200}, {900, 0, 1000}, {1000, 0, 2000}, {150, 0, 200}, {9000, 0, 10000}, {10000, 0, 10000},
                 {100, 1, 90}, {90, 1, 80}, {10, 1, 9}, {2, 1, 1}, {1, 1, 1}, {150, 1, 90}, {250, 1, 100},
                 {1500, 0, 2000}, {75, 0, 80}, {75, 1, 60}};
    for (const auto& c : cases) EXPECT_EQ(MainWnd::NextScale(c.from, c.dir), c.want) << c.from << " " << c.dir;
}

TEST_F(MainWndTest, TheBarAndZoomButtonsAndTheBadgeSitInTheBand)
{
    Resize(1000, 700);
    const MainWnd::Layout L = MainWnd::ComputeLayout(1000, 700);
    EXPECT_EQ(Main().bbar[1].GetPlacement(), L.bbar[1]);
    EXPECT_EQ(Main().bbar[1].GetText(), "Edit");
    EXPECT_EQ(Main().vscale.GetPlacement(), L.vscale);
    EXPECT_EQ(Main().scale2.GetPlacement(), L.scale2);
    EXPECT_EQ(Main().sgrip.GetPlacement(), L.sgrip);
    EXPECT_EQ(Main().hscr.GetPlacement(), L.hscr);
    EXPECT_EQ(Main().logo.GetPlacement(), L.logo);
    // The badge copies the band under itself before drawing its picture.
    EXPECT_EQ(Main().logo.bgi, &Main().BandImage());
    EXPECT_EQ(Main().logo.offset, Point(-L.logo.left, -L.logo.top));
    EXPECT_TRUE(Main().logo.img1.IsValid());
    EXPECT_TRUE(reports.empty());
}

TEST_F(MainWndTest, ClicksOnTheZoomButtonsAndTheBadge)
{
    Resize(1000, 700);
    const Rect wr = Main().GetWindowRect();
    const MainWnd::Layout L = MainWnd::ComputeLayout(1000, 700);
    hb->Click(wr.TopLeft() + L.scale1.CenterPoint());
    ws->PumpUntilIdle();
    EXPECT_EQ(Main().Scale(), 200);
    EXPECT_EQ(Main().vscale.GetText(), "200%");
    hb->Click(wr.TopLeft() + L.scale2.CenterPoint());
    ws->PumpUntilIdle();
    EXPECT_EQ(Main().Scale(), 100);
    hb->Click(wr.TopLeft() + L.logo.CenterPoint());
    ws->PumpUntilIdle();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], LogoApp::WebPageAddress("home"));
}

TEST_F(MainWndTest, ZoomStepsScaleTheDocumentAndResetComesBack)
{
    Main().ScaleAdd(0);
    EXPECT_EQ(Main().Scale(), 200);
    EXPECT_FLOAT_EQ(StBase::gscene->zoom, 2.0f);
    Main().ScaleAdd(1);
    Main().ScaleAdd(1);
    EXPECT_EQ(Main().Scale(), 90);
    EXPECT_FLOAT_EQ(StBase::gscene->zoom, 0.9f);
    Main().ResetScale();
    EXPECT_EQ(Main().Scale(), 100);
    EXPECT_FLOAT_EQ(StBase::gscene->zoom, 1.0f);
}

TEST_F(MainWndTest, BarButtonsOpenTheirMenusAndHoverSwitchesBetweenThem)
{
    Resize(1000, 700);
    const Rect wr = Main().GetWindowRect();
    const MainWnd::Layout L = MainWnd::ComputeLayout(1000, 700);
    // Hovering opens nothing while no bar menu is open; ids past the bar are not its buttons.
    Main().PostMsg(WMU_MOUSEMOVE, MainWnd::IDC_BARBTN0 + 1);
    Main().PostMsg(WMU_CLICK, MainWnd::IDC_BARBTN0 + 3);
    Main().PostMsg(WMU_MOUSEMOVE, MainWnd::IDC_BARBTN0 + 7);
    ws->PumpUntilIdle();
    EXPECT_EQ(Main().mmenu, nullptr);

    hb->Click(wr.TopLeft() + L.bbar[0].CenterPoint());
    ws->PumpUntilIdle();
    ASSERT_NE(Main().mmenu, nullptr);
    EXPECT_EQ(Main().nmenu, 0);
    EXPECT_TRUE(Main().mmenu->open);
    ASSERT_NE(Main().mmenu->GetItem(13), nullptr);
    EXPECT_EQ(Main().mmenu->GetItem(13)->text, "Exit");

    hb->MoveMouse(wr.TopLeft() + L.bbar[1].CenterPoint());
    ws->PumpUntilIdle();
    ASSERT_NE(Main().mmenu, nullptr);
    EXPECT_EQ(Main().nmenu, 1);
    EXPECT_TRUE(Main().mmenu->open);
    // Nothing to undo yet: the row is there but disabled.
    ASSERT_NE(Main().mmenu->GetItem(4), nullptr);
    EXPECT_EQ(Main().mmenu->GetItem(4)->flags, MenuButton::kDisabled);
    EXPECT_TRUE(reports.empty());
}

// Left and Right in a bar menu open its neighbour (round the ends) with the first row lit,
// also while the pointer rests on the button clicked and the window system reports it there
// again (as the server does when a menu maps or unmaps under it); a real move over another
// button still switches to that button's menu.
TEST_F(MainWndTest, LeftAndRightInABarMenuOpenTheNeighbouringMenu)
{
    Resize(1000, 700);
    const Rect wr = Main().GetWindowRect();
    const MainWnd::Layout L = MainWnd::ComputeLayout(1000, 700);
    const Point resting = wr.TopLeft() + L.bbar[0].CenterPoint();
    hb->Click(resting);
    ws->PumpUntilIdle();
    std::vector<int> opened;
    for (unsigned key : {unsigned(VKEY_RIGHT), unsigned(VKEY_RIGHT), unsigned(VKEY_RIGHT), unsigned(VKEY_LEFT)}) {
        hb->KeyDown(key);
        hb->KeyUp(key);
        ws->PumpUntilIdle();
        hb->MoveMouse(resting);
        ws->PumpUntilIdle();
        ASSERT_NE(Main().mmenu, nullptr);
        ASSERT_TRUE(Main().mmenu->open);
        EXPECT_EQ(Wnd::GetFocus(), Main().mmenu.get());
        EXPECT_GE(Main().mmenu->hot, 0);
        opened.push_back(Main().nmenu);
    }
    EXPECT_EQ(opened, (std::vector<int>{1, 2, 0, 2}));
    hb->MoveMouse(wr.TopLeft() + L.bbar[1].CenterPoint());
    ws->PumpUntilIdle();
    ASSERT_NE(Main().mmenu, nullptr);
    EXPECT_TRUE(Main().mmenu->open);
    EXPECT_EQ(Main().nmenu, 1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(MainWndTest, TheZoomMenuSetsTheChosenPercentage)
{
    Resize(1000, 700);
    Main().PostMsg(WMU_CLICK, MainWnd::IDC_SCALEBTN0);
    ws->PumpUntilIdle();
    ASSERT_NE(Main().mscale, nullptr);
    EXPECT_TRUE(Main().mscale->open);
    ASSERT_NE(Main().mscale->GetItem(7), nullptr);
    EXPECT_EQ(Main().mscale->GetItem(7)->text, "400%");
    Main().PostMsg(WMU_MENUCMD, 7, reinterpret_cast<LParam>(Main().mscale.get()));
    ws->PumpUntilIdle();
    EXPECT_EQ(Main().Scale(), 400);
    EXPECT_FLOAT_EQ(StBase::gscene->zoom, 4.0f);
    // A command from some other menu is not the zoom menu's.
    SMenu other;
    Main().PostMsg(WMU_MENUCMD, 0, reinterpret_cast<LParam>(&other));
    ws->PumpUntilIdle();
    EXPECT_EQ(Main().Scale(), 400);
}

TEST_F(MainWndTest, RulersFollowTheCanvasAndTheGridUsesTheirTicks)
{
    Resize(1000, 700);
    Main().view.UpdateView(1);
    ws->PumpUntilIdle();
    const MainWnd::Layout L = MainWnd::ComputeLayout(1000, 700);
    EXPECT_EQ(Main().hrul.GetPlacement(), L.hrul);
    EXPECT_EQ(Main().vrul.GetPlacement(), L.vrul);
    // At 100 % the ticks are 10 pixels apart through the canvas centre.
    EXPECT_FLOAT_EQ(Main().hrul.pixstep, 10.0f);
    EXPECT_FLOAT_EQ(Main().hrul.origin, static_cast<float>(L.view.Width() / 2));
    EXPECT_FLOAT_EQ(Main().vrul.origin, static_cast<float>(L.view.Height() / 2));
    Main().ScaleClick(200);
    ws->PumpUntilIdle();
    EXPECT_FLOAT_EQ(Main().hrul.zoom, 2.0f);
    EXPECT_FLOAT_EQ(Main().hrul.pixstep, 8.0f);
    // The mouse over the canvas (clear of the floating panels) marks both rulers, and
    // leaving clears the marks.
    const Rect wr = Main().GetWindowRect();
    hb->MoveMouse(wr.TopLeft() + L.view.TopLeft() + Point(330, 140));
    ws->PumpUntilIdle();
    EXPECT_EQ(Main().hrul.marker, 330);
    EXPECT_EQ(Main().vrul.marker, 140);
    hb->MoveMouse(wr.TopLeft() + Point(500, 10));
    ws->PumpUntilIdle();
    EXPECT_EQ(Main().hrul.marker, -1);
    EXPECT_EQ(Main().vrul.marker, -1);
}
