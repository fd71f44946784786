// Every way a new document takes over the main window — a project opened, a new document, a
// template picked, recovered work taken back — leaves the same state: the title naming its
// project (or "New Project"), the view at 100 %, the work saved unless it is recovered, and the
// canvas and the title told through the document's notice.
#include "AppFixture.h"

#include "app/AppMsg.h"
#include "app/MainWnd.h"
#include "app/Recovery.h"
#include "app/TzTmpLib.h"
#include "imaging/Mat4.h"
#include "platform/ui/Button.h"
#include "platform/ui/FileDialog.h"
#include "scene/PqScene.h"
#include "scene/SceneEdit.h"
#include "scene/ShapeLib.h"
#include "scene/StBase.h"

#include <functional>
#include <string>

namespace {

class DocumentReplacedTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The question about unsaved work is answered No, the offer of recovered work Open.
        SetMessagePresenter([this](const std::string& text, int buttons) {
            messages.push_back(text);
            if (text.find("A copy of it was kept in") != std::string::npos) return IdYes;
            if (buttons == MsgYesNoCancel) return IdNo;
            return buttons == MsgYesNo ? IdYes : IdOk;
        });
        SetFileDialogPresenter([this](const FileDialogRequest&, FileDialogResult& out) {
            out.path = project;
            out.fileName = "kept.ql4";
            out.fileTitle = "kept";
            return true;
        });
    }
    void TearDown() override
    {
        SetFileDialogPresenter(nullptr);
        AppTest::TearDown();
    }
    PqScene& Doc() { return *StBase::gscene; }
    void AddShape(float x)
    {
        SceneEdit edit(Doc());
        PqObj* o = Doc().CreateObj(PQO_SHAPE);
        StBase::slib.GetShape(0, 2)->CopyTo(o);
        o->matrix = Mat4::Translate(x, 0) * Mat4::Scale(100);
    }
    // Unsaved work of another project, zoomed in, under a title that no notice has set.
    void MakeStaleState()
    {
        Main().SetProject(home.file("other.ql4"), "other");
        AddShape(0);
        Main().ScaleClick(400);
        ws->PumpUntilIdle();
        ASSERT_FLOAT_EQ(Doc().zoom, 4.0f);
        Main().SetText("stale");
    }
    void ExpectReplaced(const std::string& route, const std::string& title, int modified)
    {
        ws->PumpUntilIdle();
        EXPECT_EQ(Title(), title) << route;
        EXPECT_EQ(Main().Scale(), 100) << route;
        EXPECT_FLOAT_EQ(Doc().zoom, 1.0f) << route;
        EXPECT_EQ(Doc().IsModified(), modified) << route;
        EXPECT_TRUE(Doc().IsViewValid()) << route << ": the canvas was redrawn";
        EXPECT_TRUE(reports.empty()) << route << ": " << (reports.empty() ? "" : reports.front());
    }
    std::string project;
};

TEST_F(DocumentReplacedTest, OpenNewAndTemplateLeaveTheSameState)
{
    ASSERT_EQ(Start(), 1);
    // A project to open, written through the program's own save.
    project = home.file("kept.ql4");
    AddShape(0);
    AddShape(150);
    Main().MenuFile(FILE_SAVEPROJAS);
    ws->PumpUntilIdle();
    ASSERT_EQ(Main().ProjectPath(), project);

    const struct {
        const char* route;
        std::function<void()> run;
        std::string title;
        int count;  // objects afterwards; -1: some
    } cases[] = {
        {"open", [&] { Main().MenuFile(FILE_OPEN); }, "Quillane: kept", 2},
        {"new",
         [&] {
             hb->Script([] {
                 if (auto* d = dynamic_cast<Dialog*>(Wnd::GetActive())) d->Item<Button>(ID_OK)->Click();
             });
             Main().MenuFile(FILE_NEW);
         },
         "Quillane: New Project", 0},
        {"template",
         [&] {
             hb->Script([&] {
                 ws->PumpUntilIdle();
                 auto* d = dynamic_cast<TzTmpLib*>(Wnd::FromHandle(ws->Active()));
                 ASSERT_NE(d, nullptr);
                 hb->Click(d->view.ClientToScreen(d->view.ViewRect(0).CenterPoint()));
                 ws->PumpUntilIdle();
             });
             Main().MenuFile(FILE_TEMPLATES);
         },
         "Quillane: New Project", -1},
    };
    for (const auto& c : cases) {
        MakeStaleState();
        c.run();
        ExpectReplaced(c.route, c.title, 0);
        if (c.count >= 0) {
            EXPECT_EQ(Doc().GetCount(), c.count) << c.route;
        } else {
            EXPECT_GT(Doc().GetCount(), 0) << c.route;
        }
    }
}

// Work kept when the program last ended without asking comes back unsaved: it belongs to no
// project (its title says it was recovered), and leaving it asks first.
TEST_F(DocumentReplacedTest, RecoveredWorkIsANewProjectStillToSave)
{
    {
        PqScene lost;
        PqObj* o = lost.CreateObj(PQO_SHAPE);
        o->matrix = Mat4::Scale(100);
        ASSERT_FALSE(Recovery::Keep(lost).empty());
    }
    ASSERT_EQ(Start(), 1);
    ASSERT_EQ(Doc().GetCount(), 1);
    ExpectReplaced("recovery", "Quillane: New Project (recovered)", 1);
    EXPECT_EQ(Main().ProjectPath(), "");
}

}  // namespace
