// The document's change notice in the application: the main window installs it while it
// exists, every edit command tells the window once and takes one step whichever surface runs
// it, and the window redraws the canvas on it.
#include "AppFixture.h"

#include "app/commands/Commands.h"
#include "imaging/Mat4.h"
#include "platform/window/VirtualKey.h"
#include "scene/PqScene.h"
#include "scene/SceneNotice.h"
#include "scene/ShapeLib.h"
#include "scene/StBase.h"
#include "support/NoticeLog.h"

#include <functional>
#include <optional>

class MainWndNoticeTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_EQ(Start(), 1);
        mainNotice = GetSceneNotice();
        notices.emplace(true);
        Reset(false);
    }
    void TearDown() override
    {
        notices.reset();
        AppTest::TearDown();
    }
    PqScene& Doc() { return *StBase::gscene; }
    // Three of the library's squares side by side, the middle one or all selected, and no
    // history; the canvas drawn.
    void Reset(bool all)
    {
        Doc().Clear();
        PqObj* mid = nullptr;
        for (int i = 0; i < 3; ++i) {
            PqObj* o = Doc().CreateObj(PQO_SHAPE);
            StBase::slib.GetShape(0, 2)->CopyTo(o);
            o->matrix = Mat4::Translate(150.0f * static_cast<float>(i), 0) * Mat4::Scale(100);
            if (i == 1) mid = o;
        }
        if (all) Doc().SelectAll(1);
        else Doc().SelectOnly(mid);
        Doc().Invalidate();
        ws->PumpUntilIdle();
        notices->Take();
    }
    size_t Steps() { return Doc().undoes.size(); }

    SceneNotice* mainNotice = nullptr;
    // Counts the notices and passes them on to the main window's.
    std::optional<NoticeLog> notices;
};

TEST_F(MainWndNoticeTest, EveryEditCommandTellsTheMainWindowOnceInOneStep)
{
    const struct {
        Command command;
        bool all;
    } cases[] = {
        {Command::SceneBringCloser, false}, {Command::SceneSendFarther, false},
        {Command::SceneBringToFront, false}, {Command::SceneSendToBack, false},
        {Command::SceneDuplicate, false},   {Command::SceneRemove, false},
        {Command::SceneGroup, true},        {Command::SceneUngroup, true},
    };
    for (const auto& c : cases) {
        const char* what = Commands::Row(c.command).text;
        Reset(c.all);
        if (c.command == Command::SceneUngroup) Commands::Run(Command::SceneGroup, &Main());
        const size_t steps = Steps();
        notices->Take();
        Commands::Run(c.command, &Main());
        EXPECT_EQ(notices->Take(), 1u) << what;
        EXPECT_EQ(Steps(), steps + 1) << what;
        EXPECT_FALSE(Doc().IsViewValid()) << what;
        ws->PumpUntilIdle();
        EXPECT_TRUE(Doc().IsViewValid()) << what << ": the main window redrew the canvas";
    }
    // Undo and redo move through the history without a step of their own.
    const size_t steps = Steps();
    for (Command c : {Command::EditUndo, Command::EditRedo}) {
        Commands::Run(c, &Main());
        EXPECT_EQ(notices->Take(), 1u) << Commands::Row(c).text;
        ws->PumpUntilIdle();
        EXPECT_TRUE(Doc().IsViewValid()) << Commands::Row(c).text;
    }
    EXPECT_EQ(Steps(), steps + 1) << "undo keeps the present state once";
    EXPECT_TRUE(reports.empty());
}

// The shortcut, the canvas menu and the edit panel run the same command the same way: the
// surfaces redraw through the notice, not each on its own.
TEST_F(MainWndNoticeTest, EachSurfaceRunsAnEditAsOneNoticeAndOneStep)
{
    const struct {
        const char* surface;
        std::function<void()> run;
    } cases[] = {
        {"shortcut",
         [&] {
             Main().view.SetFocus();
             hb->SetModifiers(MF_CONTROL);
             hb->KeyDown('D');
             hb->KeyUp('D');
             hb->SetModifiers(0);
         }},
        {"canvas menu", [&] { Main().view.OnMenuCommand(MainView::CM_DUPLICATE); }},
        {"edit panel", [&] { Main().tedit.ClickMenuCompose(8); }},
    };
    for (const auto& c : cases) {
        Reset(false);
        ws->PumpUntilIdle();
        notices->Take();
        c.run();
        ws->PumpUntilIdle();
        EXPECT_EQ(Doc().GetCount(), 4) << c.surface;
        EXPECT_EQ(notices->Take(), 1u) << c.surface;
        EXPECT_EQ(Steps(), 1u) << c.surface;
        EXPECT_TRUE(Doc().IsViewValid()) << c.surface;
    }
    EXPECT_TRUE(reports.empty());
}

// A library item replacing several selected shapes is one step: one undo brings them all back.
TEST_F(MainWndNoticeTest, ALibraryItemReplacingTheSelectionIsOneStep)
{
    Reset(true);
    PqSceneHolder before;
    Doc().CopyScene(&before);
    Main().LibControl(0, 1, 0);
    EXPECT_EQ(notices->Take(), 1u);
    EXPECT_EQ(Steps(), 1u);
    ASSERT_EQ(Doc().GetCount(), 3);
    EXPECT_FALSE(before.IsEqual(&Doc()));
    Doc().Undo();
    EXPECT_TRUE(before.IsEqual(&Doc()));
    EXPECT_EQ(Doc().CanUndo(), 0);
}

TEST_F(MainWndNoticeTest, TheNoticeIsTheMainWindowsWhileItExists)
{
    ASSERT_NE(mainNotice, nullptr);
    notices.reset();
    EXPECT_EQ(GetSceneNotice(), mainNotice);
    Main().Destroy();
    ws->PumpUntilIdle();
    EXPECT_EQ(GetSceneNotice(), nullptr) << "no notice is left for a window that is gone";
}
