// Random runs of document replacements and edits through the program's own commands: every
// way a document takes the open one's place (Open, New, a template picked in the library
// from the File menu, New and Load from the library, the library at start-up, a project on
// the command line, recovered work) and edits and undos between them. After each replacement
// nothing is left to undo, the title and the saved mark describe the new document, and
// leaving (or replacing) asks to save exactly when something changed since. A failing seed
// prints its steps; scripts/properties.sh runs many more seeds.
#include "ReplacingFixture.h"

#include "app/commands/AppMsg.h"
#include "app/main/MainWnd.h"
#include "app/main/Recovery.h"
#include "app/dialogs/TzTmpLib.h"
#include "imaging/Mat4.h"
#include "platform/ui/Button.h"
#include "platform/ui/FileDialog.h"
#include "scene/PqScene.h"
#include "scene/SceneEdit.h"
#include "scene/ShapeLib.h"
#include "scene/StBase.h"
#include "support/Seeds.h"
#include "WorkRecord.h"

#include <functional>
#include <random>
#include <sstream>
#include <string>

namespace {

using Rng = std::mt19937;

constexpr const char* kSaveQuestion = "Project file was not saved";

class ReplacementPropertyTest : public ReplacingTest {
protected:
    void Pump() { ws->PumpUntilIdle(); }
    size_t Questions() const
    {
        size_t n = 0;
        for (const std::string& m : messages) n += m.find(kSaveQuestion) != std::string::npos;
        return n;
    }
    void AddShape(int i) { ReplacingTest::AddShape(float(i % 7) * 40 - 120, float(i % 5) * 30 - 60); }
    // The project Open reads: two shapes, written by the program's own save.
    void WriteProject()
    {
        project = home.file("kept.ql4");
        AddShape(0);
        AddShape(3);
        Main().MenuFile(FILE_SAVEPROJAS);
        Pump();
        ASSERT_EQ(Main().ProjectPath(), project);
    }
    // The library's next run clicks where pick says in it, or presses Enter on a framed
    // template when pick gives nothing.
    void InLibrary(std::function<Point(TzTmpLib&)> pick)
    {
        hb->Script([this, pick] {
            Pump();
            auto* d = dynamic_cast<TzTmpLib*>(Wnd::FromHandle(ws->Active()));
            if (!d) return;
            hb->Click(pick(*d));
            Pump();
        });
    }
    void OkImageOptions()
    {
        hb->Script([] {
            if (auto* d = dynamic_cast<Dialog*>(Wnd::GetActive())) d->Item<Button>(ID_OK)->Click();
        });
    }
    static Point Centre(const Wnd& w) { return w.ClientToScreen(w.GetClientRect().CenterPoint()); }
    static std::function<Point(TzTmpLib&)> Template(int i)
    {
        return [i](TzTmpLib& d) { return d.view.ClientToScreen(d.view.ViewRect(i).CenterPoint()); };
    }
    // Ends the program as leaving does once the question is answered, and starts it again as
    // a new process would: the old one's message loop ends on the quit its window posted.
    void Restart(const std::vector<std::string>& args, std::function<void()> library = {})
    {
        Stop();
        if (ws->QuitPosted()) ws->RunMessageLoop();
        ASSERT_EQ(Start(args, std::move(library)), 1);
        // Without a library at start-up its step is left; the next route must not meet it.
        hb->DropScript();
    }

    struct Route {
        const char* name;
        bool asks;            // asks about the open document's unsaved work itself
        std::string title;    // "" any
        int modified;         // the new document's saved mark
        std::function<void()> run;
    };
    std::vector<Route> Routes(Rng& rng)
    {
        const int t = static_cast<int>(rng() % 3);
        return {
            {"File > Open", true, "Quillane: kept", 0, [this] { Main().MenuFile(FILE_OPEN); }},
            {"File > New", true, "Quillane: New Project", 0,
             [this] {
                 OkImageOptions();
                 Main().MenuFile(FILE_NEW);
             }},
            {"File > Template Library, a template", true, "Quillane: New Project", 0,
             [this, t] {
                 InLibrary(Template(t));
                 Main().MenuFile(FILE_TEMPLATES);
             }},
            {"File > Template Library, New Blank Project", true, "Quillane: New Project", 0,
             [this] {
                 InLibrary([](TzTmpLib& d) { return Centre(d.newprj); });
                 OkImageOptions();
                 Main().MenuFile(FILE_TEMPLATES);
             }},
            {"File > Template Library, Load Saved Project", true, "Quillane: kept", 0,
             [this] {
                 InLibrary([](TzTmpLib& d) { return Centre(d.loadprj); });
                 Main().MenuFile(FILE_TEMPLATES);
             }},
            {"start-up, a template in the library", false, "Quillane: New Project", 0,
             [this, t] {
                 Restart({}, [this, t] {
                     Pump();
                     if (auto* d = dynamic_cast<TzTmpLib*>(Wnd::FromHandle(ws->Active()))) hb->Click(Template(t)(*d));
                     Pump();
                 });
             }},
            // The command line's project is named as it was given.
            {"start-up, the project on the command line", false, "Quillane: " + project, 0,
             [this] { Restart({project}); }},
            {"start-up, recovered work", false, "Quillane: New Project (recovered)", 1,
             [this] {
                 PqScene lost;
                 PqObj* o = lost.CreateObj(PQO_SHAPE);
                 o->matrix = Mat4::Scale(100);
                 ASSERT_FALSE(Recovery::Keep(lost).empty());
                 Restart({});
             }},
        };
    }
};

TEST_F(ReplacementPropertyTest, EveryReplacementStartsAFreshHistoryAndAsksOnlyForChangedWork)
{
    ASSERT_EQ(Start(), 1);
    WriteProject();
    const SeedRange seeds = SeedRange::FromEnv(6);
    for (unsigned seed = seeds.first; seed < seeds.end(); ++seed) {
        Rng rng(seed);
        std::ostringstream steps;
        // Every seed starts from the project just opened, so that it runs alike alone.
        Main().MenuFile(FILE_OPEN);
        Pump();
        ASSERT_EQ(Title(), "Quillane: kept");
        // The document as saved or replaced, and edits since that undo has not taken back.
        int base = 0;
        int edits = 0;
        auto fail = [&](const std::string& what) {
            ADD_FAILURE() << "seed " << seed << ": " << what << " after\n" << steps.str();
        };
        for (int step = 0; step < 14 && !HasFailure(); ++step) {
            const int expected = edits > 0 || base ? 1 : 0;
            if (Doc().IsModified() != expected) return fail("the saved mark says " + std::to_string(Doc().IsModified()));
            const unsigned what = rng() % 10;
            if (what < 3) {
                steps << "  add a shape\n";
                AddShape(step);
                ++edits;
                continue;
            }
            if (what < 5) {
                steps << "  Undo\n";
                if (edits > 0) {
                    Main().MenuEdit(EDIT_UNDO);
                    Pump();
                    --edits;
                    continue;
                }
                // Nothing of this document to take back, and nothing of the one it replaced.
                const WorkRecord before(Doc());
                Main().MenuEdit(EDIT_UNDO);
                Pump();
                if (const std::string d = before.Differences(Doc()); !d.empty()) return fail("Undo with nothing to undo:" + d);
                continue;
            }
            std::vector<Route> routes = Routes(rng);
            const Route& r = routes[rng() % routes.size()];
            steps << "  " << r.name << "\n";
            const size_t asked = Questions();
            // Leaving asks exactly when something changed; the question is answered No.
            if (!r.asks && Main().CloseQuery() == IdCancel) return fail("leaving was refused");
            r.run();
            Pump();
            if (Questions() - asked != size_t(expected))
                return fail("asked " + std::to_string(Questions() - asked) + " times about work " +
                            (expected ? "changed" : "unchanged"));
            if (Doc().CanUndo() || Doc().CanRedo()) return fail("something is left to undo or redo");
            if (Title() != r.title) return fail("the title says \"" + Title() + "\"");
            if (Doc().IsModified() != r.modified) return fail("the saved mark says " + std::to_string(Doc().IsModified()));
            if (!reports.empty()) return fail(reports.front());
            base = r.modified;
            edits = 0;
        }
    }
}

}  // namespace
