#include "DocFixture.h"
#include "DrawnView.h"

#include "scene/SceneEdit.h"
#include "support/NoticeLog.h"

#include <functional>
#include <stdexcept>

class SceneEditTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        AddAt(*doc, "a", Rect(0, 0, 10, 10));
    }
    void Append(const char* name) { AddAt(*doc, name, Rect(20, 0, 30, 10)); }
    size_t Steps() const { return doc->undoes.size(); }

    NoticeLog notices;
};

// Each kind of scope around one change: the steps it leaves, the notices it sends, and the
// view marked stale however the scope ends.
TEST_F(SceneEditTest, AnEditIsOneStepAndOneNoticeAndLeavesTheViewStale)
{
    struct Case {
        const char* what;
        SceneEdit::Kind kind;
        size_t steps;
    };
    const Case cases[] = {
        {"a step", SceneEdit::kStep, 1},
        {"no step", SceneEdit::kNoStep, 0},
        {"a run's first edit", SceneEdit::kRun, 1},
    };
    const char run = 0;
    for (const Case& c : cases) {
        doc = std::make_unique<PqScene>();
        AddAt(*doc, "a", Rect(0, 0, 10, 10));
        DrawView(*doc);
        {
            SceneEdit edit(*doc, c.kind, &run);
            Append("b");
            EXPECT_EQ(notices.count, 0u) << c.what << ": nothing is said before the edit ends";
        }
        EXPECT_EQ(Steps(), c.steps) << c.what;
        EXPECT_EQ(notices.Take(), 1u) << c.what;
        EXPECT_FALSE(doc->IsViewValid()) << c.what;
        if (c.steps) {
            doc->Undo();
            EXPECT_EQ(Names(*doc), "a") << c.what << ": the step is the state before the edit";
        }
        notices.Take();
    }
}

TEST_F(SceneEditTest, NestedScopesAreOneStepAndOneNotice)
{
    {
        SceneEdit outer(*doc);
        Append("b");
        {
            SceneEdit inner(*doc);
            Append("c");
            // The document's own edits (CopyStyles) open scopes of their own.
            doc->SelectAll(1);
            doc->CopyStyles(doc->objs[0]);
        }
        EXPECT_EQ(notices.count, 0u) << "the inner scope says nothing";
    }
    EXPECT_EQ(Steps(), 1u);
    EXPECT_EQ(notices.Take(), 1u);
    doc->Undo();
    EXPECT_EQ(Names(*doc), "a");
}

// Cancel and an exception, from the outer or an inner scope, give back the document as it
// was and no step; the canvas still hears of it, since it may have drawn the change.
TEST_F(SceneEditTest, CancelOrAnExceptionRestoresTheDocumentAndDropsTheStep)
{
    {
        SceneEdit first(*doc);
        Append("b");
    }
    ASSERT_EQ(Steps(), 1u);
    notices.Take();
    struct Case {
        const char* what;
        bool inner, thrown;
    };
    const Case cases[] = {
        {"outer Cancel", false, false},
        {"inner Cancel", true, false},
        {"exception", false, true},
        {"exception through an inner scope", true, true},
    };
    for (const Case& c : cases) {
        try {
            SceneEdit edit(*doc);
            Append("x");
            doc->SelectAll(1);
            SceneEdit inner(*doc);
            doc->objs[0]->objname = "z";
            if (c.thrown) throw std::runtime_error("refused");
            (c.inner ? inner : edit).Cancel();
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(Names(*doc), "ab") << c.what;
        EXPECT_EQ(doc->objs[0]->selected, 0) << c.what;
        EXPECT_EQ(Steps(), 1u) << c.what;
        EXPECT_EQ(doc->pundo, 0) << c.what;
        EXPECT_EQ(notices.Take(), 1u) << c.what;
    }
    // The step before the cancelled edits is still there to undo.
    doc->Undo();
    EXPECT_EQ(Names(*doc), "a");
}

// An edit that changed nothing (a picture that would not load, an order command on an empty
// selection) leaves no step for Undo to spend on nothing.
TEST_F(SceneEditTest, AnEditThatChangedNothingLeavesNoStep)
{
    {
        SceneEdit real(*doc);
        Append("b");
    }
    {
        SceneEdit nothing(*doc);
        doc->BringToFront();
    }
    EXPECT_EQ(Steps(), 1u);
    EXPECT_EQ(doc->pundo, 0);
    doc->Undo();
    EXPECT_EQ(Names(*doc), "a") << "one undo takes back the real edit";
}

// A run (typing, a slider) is one step while its step is the newest: another edit, an undo
// or the run's end start a new one.
TEST_F(SceneEditTest, ARunExtendsItsStepUntilSomethingElseMovesTheHistory)
{
    const char typing = 0, other = 0;
    auto type = [&](const char* name, const void* run = nullptr) {
        SceneEdit edit(*doc, SceneEdit::kRun, run ? run : &typing);
        Append(name);
    };
    type("b");
    type("c");
    EXPECT_EQ(Steps(), 1u);
    EXPECT_TRUE(doc->RunHolds(&typing));
    EXPECT_EQ(notices.Take(), 2u) << "every key is drawn";

    type("d", &other);
    EXPECT_EQ(Steps(), 2u) << "another run";
    type("e");
    EXPECT_EQ(Steps(), 3u) << "the first run ended when the other took a step";
    {
        SceneEdit step(*doc);
        Append("f");
    }
    type("g");
    EXPECT_EQ(Steps(), 5u);
    doc->EndRun(&other);
    type("h");
    EXPECT_EQ(Steps(), 5u) << "ending another run leaves this one going";
    doc->EndRun(&typing);
    type("i");
    EXPECT_EQ(Steps(), 6u);

    doc->Undo();
    doc->Redo();
    EXPECT_FALSE(doc->RunHolds(&typing)) << "undo and redo end the run";
    type("j");
    doc->Undo();
    EXPECT_EQ(Names(*doc), "abcdefghi") << "the key after undo and redo is a step of its own";
}

TEST_F(SceneEditTest, UndoAndRedoSayTheDocumentChanged)
{
    {
        SceneEdit edit(*doc);
        Append("b");
    }
    notices.Take();
    doc->Undo();
    EXPECT_EQ(notices.Take(), 1u);
    doc->Redo();
    EXPECT_EQ(notices.Take(), 1u);
    doc->Redo();
    EXPECT_EQ(notices.Take(), 0u) << "nothing to redo, nothing changed";
}

TEST_F(SceneEditTest, WithoutADocumentOrANoticeNothingHappens)
{
    {
        SceneEdit none(static_cast<PqScene*>(nullptr));
        none.Cancel();
    }
    EXPECT_EQ(notices.Take(), 0u);
    SetSceneNotice(nullptr);
    {
        SceneEdit edit(*doc);
        Append("b");
    }
    EXPECT_EQ(Steps(), 1u);
    SetSceneNotice(&notices);
    EXPECT_EQ(notices.Take(), 0u);
}

// A change of the open document outside any scope would lose its step, its redraw and its
// modified mark without a word; a checked build stops right there instead, naming it.
TEST_F(SceneEditTest, AChangeOutsideAnEditStopsACheckedBuild)
{
    if (!SceneEdit::Checked()) GTEST_SKIP() << "a Release build does not check";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    StBase::gscene = doc.get();
    Vec3 red(0, 240, 120);
    const struct {
        const char* what;
        std::function<void(PqScene&)> change;
    } cases[] = {
        {"zoom", [](PqScene& d) { d.SetZoom(2.0f); }},
        {"canvas size", [](PqScene& d) { d.SetCanvas(400, 300, 150); }},
        // The setter any other holder uses is the open document's checked one all the same.
        {"canvas size", [](PqScene& d) { static_cast<PqSceneHolder&>(d).SetCanvas(400, 300, 150); }},
        {"styles.gradient.color",
         [&](PqScene& d) { d.SetParam("styles.gradient.color", reinterpret_cast<intptr_t>(&red)); }},
        // A drag's moves: the canvas holds one scope open from the press to the release.
        {"live transform",
         [](PqScene& d) {
             d.SelectAll(1);
             d.MoveSel(Point(5, 0));
         }},
    };
    for (const auto& c : cases) {
        EXPECT_DEATH(c.change(*doc), std::string("changed outside an edit: ") + c.what) << c.what;
        // Inside a scope the same change is an edit like any other.
        {
            SceneEdit edit(*doc, SceneEdit::kNoStep);
            c.change(*doc);
        }
        EXPECT_EQ(notices.Take(), 1u) << c.what;
    }
    EXPECT_FLOAT_EQ(doc->zoom, 2.0f);
    EXPECT_EQ(doc->Width(), 400);
    // A document that is not the open one, or one that tells nobody, is free to change.
    PqScene other;
    other.SetZoom(3.0f);
    SetSceneNotice(nullptr);
    doc->SetZoom(1.0f);
    SetSceneNotice(&notices);
    StBase::gscene = nullptr;
}
