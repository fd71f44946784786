#include "AppFixture.h"

#include "app/AppMsg.h"
#include "scene/PqScene.h"
#include "scene/PqShape.h"
#include "scene/StBase.h"

TEST(MainWndLayoutTest, ChildrenAtScaleOne)
{
    LogoApp::uiscale = 1.0f;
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
    LogoApp::uiscale = 1.5f;
    const MainWnd::Layout L = MainWnd::ComputeLayout(1000, 700);
    LogoApp::uiscale = 1.0f;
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
    LogoApp::uiscale = 1.5f;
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
    const uint32_t top = Pixel(10, 0), middle = Pixel(10, 20), bottom = Pixel(10, 39);
    EXPECT_EQ(top, 0x86B4CAu);
    EXPECT_GT((middle >> 16) & 0xFF, 0xE0u);
    EXPECT_LT((bottom >> 16) & 0xFF, (middle >> 16) & 0xFF);
    // The dark separator column at W - 150 stands out from its white neighbours at mid-height.
    EXPECT_LT(Pixel(750, 20) & 0xFF, Pixel(749, 20) & 0xFF);
    EXPECT_LT(Pixel(750, 20) & 0xFF, Pixel(751, 20) & 0xFF);
}

TEST_F(MainWndTest, TitleFollowsNewDocumentsOnly)
{
    Main().SetProject("/home/u/logo.ql4", "logo");
    Main().PostMsg(WMU_SCENECHANGED, 0);
    ws->PumpUntilIdle();
    EXPECT_EQ(Title(), "Quillane");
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
    // The press 5 pixels inside the corner, then a drag far up and left: the corner follows
    // the cursor at that offset until the minimum size stops it.
    hb->MoveMouse(wr.BottomRight() - Point(5, 5));
    Main().PostMsg(WMU_DRAG, MainWnd::IDC_SIZE_GRIP, 0);
    ws->PumpUntilIdle();
    EXPECT_EQ(Main().GetWindowRect(), wr);
    hb->MoveMouse(wr.BottomRight() - Point(105, 55));
    Main().PostMsg(WMU_DRAG, MainWnd::IDC_SIZE_GRIP, MakePointParam(-100, -50));
    ws->PumpUntilIdle();
    EXPECT_EQ(Main().GetClientRect().GetSize(), Size(900, 650));
    hb->MoveMouse(wr.TopLeft() + Point(10, 10));
    Main().PostMsg(WMU_DRAG, MainWnd::IDC_SIZE_GRIP, MakePointParam(-500, -500));
    ws->PumpUntilIdle();
    EXPECT_EQ(Main().GetClientRect().GetSize(), Size(750, 500));
    Main().PostMsg(WMU_RELEASE, MainWnd::IDC_SIZE_GRIP);
    ws->PumpUntilIdle();
}

TEST_F(MainWndTest, ClosingAModifiedDocumentAsksAndCancelKeepsTheWindow)
{
    PqShape* s = static_cast<PqShape*>(StBase::gscene->CreateObj(PQO_SHAPE, 1));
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
    StBase::gscene->CreateObj(PQO_SHAPE, 1)->matrix = Mat4::Scale(100);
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
