// Every way a new document takes over the main window — a project opened, a new document, a
// template picked, recovered work taken back — leaves the same state: the title naming its
// project (or "New Project"), the view at 100 %, the work saved unless it is recovered, no
// undo history from the document it replaced, and the canvas and the title told through the
// document's notice. Each asks about the unsaved work it replaces once.
#include "ReplacingFixture.h"

#include "app/commands/AppMsg.h"
#include "app/dialogs/TzTmpLib.h"
#include "app/main/MainWnd.h"
#include "app/main/Recovery.h"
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

class DocumentReplacedTest : public ReplacingTest {
protected:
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
        EXPECT_FALSE(Doc().CanUndo()) << route << ": the history went with the old document";
        EXPECT_FALSE(Doc().CanRedo()) << route;
        EXPECT_TRUE(reports.empty()) << route << ": " << (reports.empty() ? "" : reports.front());
    }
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

    const auto okImageOptions = [this] {
        hb->Script([] {
            if (auto* d = dynamic_cast<Dialog*>(Wnd::GetActive())) d->Item<Button>(ID_OK)->Click();
        });
    };
    // The template library's next run clicks where pick says in it.
    const auto inLibrary = [this](std::function<Point(TzTmpLib&)> pick) {
        hb->Script([this, pick] {
            ws->PumpUntilIdle();
            auto* d = dynamic_cast<TzTmpLib*>(Wnd::FromHandle(ws->Active()));
            ASSERT_NE(d, nullptr);
            hb->Click(pick(*d));
            ws->PumpUntilIdle();
        });
    };
    const auto wall = [](TzTmpLib& d) { return d.view.ClientToScreen(d.view.ViewRect(0).CenterPoint()); };
    const auto centre = [](const Wnd& w) { return w.ClientToScreen(w.GetClientRect().CenterPoint()); };
    const struct {
        const char* route;
        std::function<void()> run;
        std::string title;
        int count;  // objects afterwards; -1: some
    } cases[] = {
        {"open", [&] { Main().MenuFile(FILE_OPEN); }, "Quillane: kept", 2},
        {"new",
         [&] {
             okImageOptions();
             Main().MenuFile(FILE_NEW);
         },
         "Quillane: New Project", 0},
        {"template",
         [&] {
             inLibrary(wall);
             Main().MenuFile(FILE_TEMPLATES);
         },
         "Quillane: New Project", -1},
        {"library, then New Blank Project",
         [&] {
             inLibrary([&](TzTmpLib& d) { return centre(d.newprj); });
             okImageOptions();
             Main().MenuFile(FILE_TEMPLATES);
         },
         "Quillane: New Project", 0},
        {"library, then Load Saved Project",
         [&] {
             inLibrary([&](TzTmpLib& d) { return centre(d.loadprj); });
             Main().MenuFile(FILE_TEMPLATES);
         },
         "Quillane: kept", 2},
    };
    for (const auto& c : cases) {
        MakeStaleState();
        const size_t asked = messages.size();
        c.run();
        ExpectReplaced(c.route, c.title, 0);
        EXPECT_EQ(messages.size(), asked + 1) << c.route << ": one question about the unsaved work";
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
