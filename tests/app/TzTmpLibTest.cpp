#include "AppFixture.h"
#include "DialogShot.h"

#include "app/commands/AppMsg.h"
#include "app/dialogs/TzTmpLib.h"
#include "platform/CodePage.h"
#include "platform/Settings.h"
#include "platform/window/VirtualKey.h"
#include "scene/PqScene.h"
#include "scene/PqText.h"
#include "scene/StBase.h"

namespace {

// Stands in for the main window: records what the library posts to it.
class Recorder : public Wnd {
public:
    LResult WndProc(unsigned msg, WParam w, LParam l) override
    {
        if (msg == WMU_MENUFILE) files.push_back(static_cast<int>(w));
        return DefWndProc(msg, w, l);
    }
    std::vector<int> files;
};

} // namespace

TEST(TzTmpLibLayoutTest, WindowSizeIsTheScreenLessATenthUpToItsOwnSize)
{
    UiEnv::SetScale(1.0f);
    EXPECT_EQ(TzTmpLib::WindowSize(1024, 768), Size(922, 692));
    EXPECT_EQ(TzTmpLib::WindowSize(1920, 1200), Size(1000, 700));
    UiEnv::SetScale(1.5f);
    EXPECT_EQ(TzTmpLib::WindowSize(1920, 1200), Size(1500, 1050));
    EXPECT_EQ(TzTmpLib::WindowSize(1280, 800), Size(1152, 720));
    UiEnv::SetScale(1.0f);
}

TEST(TzTmpLibLayoutTest, ChildrenAtScaleOne)
{
    UiEnv::SetScale(1.0f);
    const TzTmpLib::Layout L = TzTmpLib::ComputeLayout(1000, 700);
    EXPECT_EQ(L.header, 35);
    EXPECT_EQ(L.bar, 50);
    EXPECT_EQ(L.view, Rect(200, 10, 980, 650));
    EXPECT_EQ(L.scr, Rect(980, 10, 1000, 650));
    // Bottom bar 650..700: 30-pixel buttons from 660, right-aligned at 980, 5 apart.
    EXPECT_EQ(L.scale1, Rect(950, 660, 980, 690));
    EXPECT_EQ(L.scale2, Rect(915, 660, 945, 690));
    EXPECT_EQ(L.scale3, Rect(880, 660, 910, 690));
    EXPECT_EQ(L.loadprj, Rect(210, 660, 380, 690));
    EXPECT_EQ(L.newprj, Rect(390, 660, 560, 690));
    EXPECT_EQ(L.cat0, Rect(10, 60, 200, 85));
    EXPECT_EQ(L.logo, Rect(18, 605, 200, 650));
}

// At 144 dpi on a 1024 by 768 screen the library is 921 pixels wide: the project buttons
// narrow so that nothing in the bottom bar overlaps, as at every smaller width.
TEST(TzTmpLibLayoutTest, TheBottomBarNeverOverlaps)
{
    struct Case { float scale; int w, h; };
    for (const Case& c : {Case{1.0f, 1000, 700}, Case{1.5f, 921, 691}, Case{1.5f, 800, 600}, Case{2.0f, 921, 691}}) {
        UiEnv::SetScale(c.scale);
        const TzTmpLib::Layout L = TzTmpLib::ComputeLayout(c.w, c.h);
        SCOPED_TRACE(std::to_string(c.scale) + " " + std::to_string(c.w));
        EXPECT_LE(L.loadprj.right, L.newprj.left);
        EXPECT_LE(L.newprj.right, L.scale3.left);
        EXPECT_GE(L.loadprj.left, L.view.left);
        EXPECT_GT(L.newprj.Width(), 0);
    }
    UiEnv::SetScale(1.0f);
}

class TzTmpLibTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_EQ(Start(), 1);
        ASSERT_TRUE(owner.CreateTopLevel("owner", Rect(0, 0, 300, 200), {}, true));
    }
    void TearDown() override
    {
        owner.Destroy();
        AppTest::TearDown();
    }
    void ClickAt(const Wnd& w, Point client)
    {
        hb->Click(w.ClientToScreen(client));
        ws->PumpUntilIdle();
    }
    void ClickCentre(const Wnd& w) { ClickAt(w, w.GetClientRect().CenterPoint()); }
    void Key(unsigned vkey)
    {
        hb->KeyDown(vkey);
        hb->KeyUp(vkey);
        ws->PumpUntilIdle();
    }

    Recorder owner;
};

TEST_F(TzTmpLibTest, OpensOnTheStoredCategoryAndLayout)
{
    Settings::WriteInt("Tmp", "cat", 2);
    Settings::WriteInt("Tmp", "cols", 3);
    TzTmpLib d(&owner);
    hb->Script([&] {
        ws->PumpUntilIdle();
        EXPECT_EQ(ws->Text(d.Handle()), "Quillane: Logo Templates");
        EXPECT_EQ(d.GetWindowRect().GetSize(), TzTmpLib::WindowSize(1280, 800));
        EXPECT_EQ(d.Category(), 2);
        EXPECT_EQ(d.bcat[2].selected, 1);
        EXPECT_EQ(d.bcat[0].selected, 0);
        EXPECT_EQ(d.bcat[10].GetText(), "Emblem style");
        EXPECT_EQ(d.view.templates.path, TemplateFile::CodeName("ent"));
        EXPECT_GT(d.view.templates.Count(), 0);
        EXPECT_EQ(d.view.mode, 3);
        EXPECT_EQ(d.scale2.down, 1);
        EXPECT_EQ(d.scale1.down + d.scale3.down, 0);
        EXPECT_EQ(d.BackgroundBuilds(), 1);
        SaveWindowShot(*hb, d.Handle(), "template-library");
        hb->RequestClose(d.Handle());
    });
    EXPECT_EQ(d.DoModal(), ID_CANCEL);
    EXPECT_EQ(StBase::gscene->GetCount(), 0) << "closing copies nothing";
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(TzTmpLibTest, AStoredCategoryOutsideTheListOpensTheFirst)
{
    for (int stored : {11, 19, -1}) {
        Settings::WriteInt("Tmp", "cat", stored);
        TzTmpLib d(&owner);
        hb->Script([&] {
            ws->PumpUntilIdle();
            EXPECT_EQ(d.Category(), 0) << stored;
            EXPECT_EQ(d.bcat[0].selected, 1) << stored;
            EXPECT_EQ(d.view.templates.path, TemplateFile::CodeName("bst")) << stored;
            d.EndDialog(0);
        });
        d.DoModal();
    }
}

TEST_F(TzTmpLibTest, CategoryAndLayoutChoicesPersistAndAButtonAlreadyDownDoesNothing)
{
    {
        TzTmpLib d(&owner);
        hb->Script([&] {
            ws->PumpUntilIdle();
            ASSERT_EQ(d.scale1.down, 1) << "layout 4 by default";
            ClickCentre(d.bcat[9]);
            EXPECT_EQ(d.Category(), 9);
            EXPECT_EQ(d.bcat[9].selected + d.bcat[0].selected, 1);
            EXPECT_EQ(d.view.templates.path, TemplateFile::CodeName("let"));
            ClickCentre(d.scale2);
            EXPECT_EQ(d.view.mode, 3);
            EXPECT_EQ(d.scale2.down, 1);
            EXPECT_EQ(d.scale1.down, 0);
            // Pressing the layout that is on changes nothing, not even the stored value.
            Settings::WriteInt("Tmp", "cols", 77);
            ClickCentre(d.scale2);
            EXPECT_EQ(Settings::GetInt("Tmp", "cols", 0), 77);
            Settings::WriteInt("Tmp", "cols", 3);
            hb->RequestClose(d.Handle());
        });
        d.DoModal();
    }
    EXPECT_EQ(Settings::GetInt("Tmp", "cat", -1), 9);
    TzTmpLib again(&owner);
    hb->Script([&] {
        ws->PumpUntilIdle();
        EXPECT_EQ(again.Category(), 9);
        EXPECT_EQ(again.scale2.down, 1);
        EXPECT_EQ(again.view.mode, 3);
        again.EndDialog(0);
    });
    again.DoModal();
    EXPECT_TRUE(reports.empty());
}

// The main window opens or starts the project once the library is closed, without asking
// about unsaved work again: nothing is posted to it.
TEST_F(TzTmpLibTest, LoadAndNewTellTheMainWindowAndClose)
{
    const int ids[2] = {TzTmpLib::IDC_TMP_LOAD, TzTmpLib::IDC_TMP_NEW};
    for (int id : ids) {
        TzTmpLib d(&owner);
        hb->Script([&] {
            ws->PumpUntilIdle();
            ClickCentre(id == TzTmpLib::IDC_TMP_LOAD ? d.loadprj : d.newprj);
        });
        EXPECT_EQ(d.DoModal(), 0);
        EXPECT_EQ(d.Opened(), 0);
        EXPECT_EQ(d.Chosen(), id == TzTmpLib::IDC_TMP_LOAD ? TzTmpLib::kLoad : TzTmpLib::kNew);
    }
    ws->PumpUntilIdle();
    EXPECT_TRUE(owner.files.empty());
}

// Escape closes the library as its close box does, wherever the focus is in it; Tab and
// Enter (with no template framed) do not close it.
TEST_F(TzTmpLibTest, EscapeClosesTheLibraryAsTheCloseBoxDoes)
{
    TzTmpLib d(&owner);
    hb->Script([&] {
        ws->PumpUntilIdle();
        for (unsigned key : {unsigned(VKEY_TAB), unsigned(VKEY_RETURN)}) {
            hb->KeyDown(key);
            hb->KeyUp(key);
            ws->PumpUntilIdle();
        }
        EXPECT_TRUE(d.IsVisible());
        hb->KeyDown(VKEY_ESCAPE);
        hb->KeyUp(VKEY_ESCAPE);
    });
    EXPECT_EQ(d.DoModal(), ID_CANCEL);
    EXPECT_EQ(StBase::gscene->GetCount(), 0);
    ws->PumpUntilIdle();
    EXPECT_TRUE(owner.files.empty());
}

// F1 over the library opens the help page and leaves the library open (the main window,
// whose command it is, takes no keys meanwhile); Shift+F1 is no help key.
TEST_F(TzTmpLibTest, F1OpensTheHelpPageOverTheLibrary)
{
    TzTmpLib d(&owner);
    hb->Script([&] {
        ws->PumpUntilIdle();
        hb->SetModifiers(MF_SHIFT);
        Key(VKEY_F1);
        hb->SetModifiers(0);
        EXPECT_TRUE(opened.empty());
        Key(VKEY_F1);
        EXPECT_EQ(opened, std::vector<std::string>{LogoApp::WebPageAddress("help")});
        EXPECT_TRUE(d.IsVisible());
        Key(VKEY_ESCAPE);
    });
    EXPECT_EQ(d.DoModal(), ID_CANCEL);
}

TEST_F(TzTmpLibTest, AClickOnATemplateCopiesItAndCloses)
{
    TzTmpLib d(&owner);
    int width = 0;
    hb->Script([&] {
        ws->PumpUntilIdle();
        ClickAt(d.view, Point(5, 5));  // the margin: nothing chosen, the library stays
        ASSERT_TRUE(d.IsWindow());
        width = d.view.templates.scenes[1]->Width();
        ClickAt(d.view, d.view.ViewRect(1).CenterPoint());
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(d.Opened(), 1);
    EXPECT_GT(d.Template().GetCount(), 0);
    EXPECT_EQ(d.Template().Width(), width);
    EXPECT_EQ(StBase::gscene->GetCount(), 0) << "the main window replaces the document, not the library";
    EXPECT_TRUE(owner.files.empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(TzTmpLibTest, TheWheelOverTheWallScrollsItAndElsewhereDoesNot)
{
    Settings::WriteInt("Tmp", "cols", 2);  // large blocks: the wall is taller than the view
    TzTmpLib d(&owner);
    hb->Script([&] {
        ws->PumpUntilIdle();
        ASSERT_LT(d.scr.min, -50);
        const Point in = d.view.ClientToScreen(Point(100, 100));
        hb->Wheel(in, -120);
        ws->PumpUntilIdle();
        EXPECT_EQ(d.scr.pos, -25);
        hb->Wheel(in, 240);
        ws->PumpUntilIdle();
        EXPECT_EQ(d.scr.pos, 0) << "the bar clamps";
        hb->Wheel(d.bcat[0].ClientToScreen(Point(5, 5)), -120);
        ws->PumpUntilIdle();
        EXPECT_EQ(d.scr.pos, 0);
        d.EndDialog(0);
    });
    d.DoModal();
}

// The library from the keyboard: the arrows frame a template (the wall scrolling to show
// it), and Enter opens the framed one as a click would.
TEST_F(TzTmpLibTest, TheArrowsFrameATemplateAndEnterOpensIt)
{
    Settings::WriteInt("Tmp", "cols", 2);  // large blocks: the wall is taller than the view
    TzTmpLib d(&owner);
    int width = 0;
    hb->Script([&] {
        ws->PumpUntilIdle();
        TzTmpView& v = d.view;
        ASSERT_GE(v.templates.Count(), 4);
        Key(VKEY_RIGHT);
        EXPECT_EQ(v.hovered, 0);  // the first, when none was framed
        Key(VKEY_RIGHT);
        EXPECT_EQ(v.hovered, 1);
        Key(VKEY_LEFT);
        EXPECT_EQ(v.hovered, 0);
        // Down goes to the row below, up comes back; far enough down the wall scrolls.
        const int top = v.ViewRect(0).top;
        for (int i = 0; i < 30; ++i) Key(VKEY_DOWN);
        const Rect framed = v.ViewRect(v.hovered);
        EXPECT_GT(framed.top, top);
        EXPECT_LT(d.scr.pos, 0);
        EXPECT_GE(framed.top, 0);
        EXPECT_LE(framed.bottom, v.GetClientRect().Height());
        Key(VKEY_UP);
        EXPECT_LT(v.ViewRect(v.hovered).top, framed.top);
        width = v.templates.scenes[size_t(v.hovered)]->Width();
        Key(VKEY_RETURN);
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(d.Opened(), 1);
    EXPECT_EQ(d.Template().Width(), width);
    EXPECT_TRUE(reports.empty());
}

// A wheel turn moves the thumbnails under a pointer that stays: the frame moves with it.
TEST_F(TzTmpLibTest, TheFrameFollowsTheTemplateUnderThePointerAfterAWheelTurn)
{
    Settings::WriteInt("Tmp", "cols", 2);
    TzTmpLib d(&owner);
    hb->Script([&] {
        ws->PumpUntilIdle();
        TzTmpView& v = d.view;
        const Point at = v.ViewRect(0).CenterPoint();
        hb->MoveMouse(v.ClientToScreen(at));
        ws->PumpUntilIdle();
        EXPECT_EQ(v.hovered, 0);
        for (int i = 0; i < 8; ++i) hb->Wheel(v.ClientToScreen(at), -120);
        ws->PumpUntilIdle();
        EXPECT_EQ(v.hovered, v.HitTest(at));
        EXPECT_NE(v.hovered, 0);
        d.EndDialog(0);
    });
    d.DoModal();
}

class MainWndLibraryTest : public AppTest {
protected:
    // File > Template Library, and a click on the first template there.
    void PickFirstTemplate()
    {
        hb->Script([&] {
            ws->PumpUntilIdle();
            TzTmpLib* d = dynamic_cast<TzTmpLib*>(Wnd::FromHandle(ws->Active()));
            ASSERT_NE(d, nullptr);
            hb->Click(d->view.ClientToScreen(d->view.ViewRect(0).CenterPoint()));
            ws->PumpUntilIdle();
        });
        Main().MenuFile(FILE_TEMPLATES);
        ws->PumpUntilIdle();
    }
};

TEST_F(MainWndLibraryTest, StartUpShowsTheLibraryAndAPickedTemplateIsTheNewDocument)
{
    int width = 0;
    ASSERT_EQ(Start({}, [&] {
                  ws->PumpUntilIdle();
                  Wnd* lib = Wnd::FromHandle(ws->Active());
                  TzTmpLib* d = dynamic_cast<TzTmpLib*>(lib);
                  ASSERT_NE(d, nullptr);
                  EXPECT_FALSE(Main().view.IsEnabled()) << "the canvas waits while the library is open";
                  width = d->view.templates.scenes[0]->Width();
                  hb->Click(d->view.ClientToScreen(d->view.ViewRect(0).CenterPoint()));
                  ws->PumpUntilIdle();
              }),
              1);
    EXPECT_TRUE(Main().view.IsEnabled());
    EXPECT_GT(StBase::gscene->GetCount(), 0);
    EXPECT_EQ(StBase::gscene->Width(), width);
    EXPECT_EQ(Title(), "Quillane: New Project");
    EXPECT_TRUE(reports.empty());
}

TEST_F(MainWndLibraryTest, TheCommandAsksToSaveFirstAndCancelKeepsTheWork)
{
    ASSERT_EQ(Start(), 1);
    Main().SetProject(home.file("mine.ql4"), "mine");
    PqObj* o = StBase::gscene->CreateObj(PQO_SHAPE);
    o->matrix = Mat4::Scale(100);
    answer = IdCancel;
    Main().MenuFile(FILE_TEMPLATES);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(StBase::gscene->GetCount(), 1);
    // No: the library opens; a picked template is a new project, so Save cannot overwrite
    // the one that was open.
    answer = IdNo;
    PickFirstTemplate();
    EXPECT_EQ(Main().ProjectPath(), "");
    EXPECT_EQ(Title(), "Quillane: New Project");
    EXPECT_TRUE(reports.empty());
}

// A template just opened is nothing to save yet: the next one replaces it without a question,
// and only a change made to it afterwards is asked about.
TEST_F(MainWndLibraryTest, AnUnchangedTemplateIsReplacedWithoutAQuestion)
{
    ASSERT_EQ(Start(), 1);
    PickFirstTemplate();
    ASSERT_GT(StBase::gscene->GetCount(), 0);
    EXPECT_EQ(StBase::gscene->IsModified(), 0);
    messages.clear();
    PickFirstTemplate();
    EXPECT_TRUE(messages.empty()) << messages.front();

    StBase::gscene->objs[0]->Transform(Mat4::Translate(5, 0));
    answer = IdCancel;
    Main().MenuFile(FILE_TEMPLATES);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(reports.empty());
}

// A template holding a line longer than one text draws comes whole, and once it is the
// document the user is told which text is drawn only in part, as opening a project tells.
TEST_F(MainWndLibraryTest, ATemplateWithATextDrawnOnlyInPartSaysSo)
{
    ASSERT_EQ(Start(), 1);
    const std::string font = PqText::DefaultFont();
    const std::u32string many(6000, U'W');
    const std::string said = PqText::CutNotice(font, many);
    ASSERT_NE(said, "");
    hb->Script([&] {
        ws->PumpUntilIdle();
        TzTmpLib* d = dynamic_cast<TzTmpLib*>(Wnd::FromHandle(ws->Active()));
        ASSERT_NE(d, nullptr);
        auto* t = static_cast<PqText*>(d->view.templates.scenes[0]->CreateObj(PQO_TEXT));
        t->font = font;
        t->text = FromUnicode(many, t->CodePage());
        hb->Click(d->view.ClientToScreen(d->view.ViewRect(0).CenterPoint()));
        ws->PumpUntilIdle();
    });
    messages.clear();
    Main().MenuFile(FILE_TEMPLATES);
    ws->PumpUntilIdle();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], said);
    const auto* t = dynamic_cast<const PqText*>(StBase::gscene->objs.back());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Chars(), many) << "the characters are all kept";
    EXPECT_TRUE(reports.empty());

    // A template of texts drawn whole says nothing.
    messages.clear();
    PickFirstTemplate();
    EXPECT_TRUE(messages.empty());
}

// The library without a mouse: Tab and Shift+Tab go round the categories, the layout buttons,
// the project buttons and the wall, the focused one framed with dots; the arrows on the
// categories choose one, Space presses a layout button and Enter a project button.
TEST_F(TzTmpLibTest, TabMovesTheFocusRoundTheLibraryAndSpaceOrEnterPressesIt)
{
    Settings::WriteInt("Tmp", "cat", 2);
    Settings::WriteInt("Tmp", "cols", 4);
    TzTmpLib d(&owner);
    auto dotted = [&](const BaseButton& b) {
        const Rect at = b.GetPlacement();
        return (ws->Frame(d.Handle())->pixels[size_t((at.top + 2) * ws->Frame(d.Handle())->width + at.left + 2)] &
                0xffffff) == 0x202020;
    };
    hb->Script([&] {
        ws->PumpUntilIdle();
        EXPECT_EQ(d.Focused(), TzTmpLib::STOP_WALL);
        EXPECT_FALSE(d.view.FocusMark()) << "no mark before the keyboard is used";
        using S = TzTmpLib::Stop;
        struct Step {
            bool back;
            S stop;
            const BaseButton* marked;
        } steps[] = {
            {false, S::STOP_CATEGORIES, &d.bcat[2]}, {false, S::STOP_LAYOUT3, &d.scale3},
            {false, S::STOP_LAYOUT2, &d.scale2},     {false, S::STOP_LAYOUT1, &d.scale1},
            {false, S::STOP_LOAD, &d.loadprj},       {false, S::STOP_NEW, &d.newprj},
            {false, S::STOP_WALL, &d.view},          {true, S::STOP_NEW, &d.newprj},
            {true, S::STOP_LOAD, &d.loadprj},        {false, S::STOP_NEW, &d.newprj},
            {false, S::STOP_WALL, &d.view},          {false, S::STOP_CATEGORIES, &d.bcat[2]},
        };
        std::vector<const BaseButton*> all = {&d.scale1, &d.scale2, &d.scale3, &d.loadprj, &d.newprj, &d.view};
        for (int n = 0; n < d.ncat; ++n) all.push_back(&d.bcat[n]);
        for (const Step& s : steps) {
            hb->SetModifiers(s.back ? unsigned(MF_SHIFT) : 0u);
            Key(VKEY_TAB);
            hb->SetModifiers(0);
            EXPECT_EQ(d.Focused(), s.stop);
            for (const BaseButton* b : all) EXPECT_EQ(b->FocusMark(), b == s.marked) << "stop " << s.stop;
            EXPECT_TRUE(dotted(*s.marked)) << "stop " << s.stop;
            if (s.stop == S::STOP_LAYOUT3) SaveWindowShot(*hb, d.Handle(), "template_focus_layout");
        }
        // The arrows on the categories choose one; the mark goes with it and stops at the ends.
        Key(VKEY_DOWN);
        EXPECT_EQ(d.Category(), 3);
        EXPECT_TRUE(d.bcat[3].FocusMark() && !d.bcat[2].FocusMark());
        EXPECT_EQ(Settings::GetInt("Tmp", "cat", -1), 3);
        for (int i = 0; i < 5; ++i) Key(VKEY_UP);
        EXPECT_EQ(d.Category(), 0);
        EXPECT_EQ(d.view.hovered, -1) << "the arrows went to the categories, not the wall";
        // Space on the leftmost layout button lays the wall out with it.
        Key(VKEY_TAB);
        Key(VKEY_SPACE);
        EXPECT_TRUE(d.scale3.down && !d.scale1.down);
        EXPECT_EQ(Settings::GetInt("Tmp", "cols", -1), 2);
        // Enter on the new-project button chooses a new project for the main window and closes.
        for (int i = 0; i < 4; ++i) Key(VKEY_TAB);
        ASSERT_EQ(d.Focused(), TzTmpLib::STOP_NEW);
        Key(VKEY_RETURN);
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(d.Chosen(), TzTmpLib::kNew);
}
