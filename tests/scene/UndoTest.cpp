#include "DocFixture.h"

#include "imaging/BitmapMan.h"

// The history through one script: each edit takes a snapshot and appends an object named by
// its letter; after each step the history and the document are compared with the expected.
TEST_F(DocTest, UndoHistoryFollowsTheWorkedSequence)
{
    AddAt(*doc, "a", Rect(0, 0, 10, 10));
    struct Step {
        char op;  // 'e' edit adding `name`, 'u' undo, 'r' redo
        char name;
        size_t size;
        int pundo, canundo, canredo;
        const char* content;
    };
    const Step script[] = {
        {'u', 0, 0, -1, 0, 0, "a"},    // nothing to undo
        {'e', 'b', 1, 0, 1, 0, "ab"},
        {'e', 'c', 2, 1, 1, 0, "abc"},
        {'u', 0, 3, 0, 1, 1, "ab"},    // the present state is appended first
        {'r', 0, 3, 1, 1, 0, "abc"},
        {'r', 0, 3, 1, 1, 0, "abc"},   // nothing to redo
        {'u', 0, 3, 0, 1, 1, "ab"},    // no second copy of the present state
        {'u', 0, 3, -1, 0, 1, "a"},
        {'u', 0, 3, -1, 0, 1, "a"},
        {'r', 0, 3, 0, 1, 1, "ab"},
        {'u', 0, 3, -1, 0, 1, "a"},
        {'e', 'd', 1, 0, 1, 0, "ad"},  // a new edit drops the redo tail
        {'u', 0, 2, -1, 0, 1, "a"},
        {'r', 0, 2, 0, 1, 0, "ad"},
    };
    for (const Step& s : script) {
        const std::string at = std::string(1, s.op) + " -> " + s.content;
        if (s.op == 'e') {
            EXPECT_EQ(doc->SaveUndo(), 1) << at;
            AddAt(*doc, std::string(1, s.name), Rect(0, 0, 10, 10));
        } else {
            EXPECT_EQ(s.op == 'u' ? doc->Undo() : doc->Redo(), 1) << at;
        }
        EXPECT_EQ(doc->undoes.size(), s.size) << at;
        EXPECT_EQ(doc->pundo, s.pundo) << at;
        EXPECT_EQ(doc->CanUndo(), s.canundo) << at;
        EXPECT_EQ(doc->CanRedo(), s.canredo) << at;
        EXPECT_EQ(Names(*doc), s.content) << at;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(DocTest, SnapshotsAreTakenOnlyOfChanges)
{
    AddAt(*doc, "a", Rect(0, 0, 10, 10));
    EXPECT_EQ(doc->SaveUndo(), 1);
    EXPECT_EQ(doc->SaveUndo(), 0);
    EXPECT_EQ(doc->undoes.size(), 1u);
    // A header change is a change too.
    doc->transparent = 1;
    EXPECT_EQ(doc->SaveUndo(), 1);
    EXPECT_EQ(doc->undoes.size(), 2u);
    doc->transparent = 0;
    doc->Undo();
    EXPECT_EQ(doc->transparent, 1);
    // The snapshot is a copy: later edits of the document leave it alone.
    doc->objs[0]->objname = "z";
    EXPECT_EQ(doc->undoes[0]->objs[0]->objname, "a");
}

TEST_F(DocTest, UndoEndsALiveEditWithoutFoldingIt)
{
    BoxLeaf* a = AddAt(*doc, "a", Rect(0, 0, 10, 10));
    doc->SelectAll(1);
    doc->SaveUndo();
    doc->objs[0]->objname = "b";
    doc->MoveSel(Point(5, 5));
    doc->Undo();
    EXPECT_EQ(doc->transforming, 0);
    EXPECT_FALSE(doc->IsViewValid());
    EXPECT_EQ(Names(*doc), "a");
    (void)a;
}

// A picture deleted from the document stays in the store while snapshots use it, until what
// only snapshots hold passes the threshold: then the history goes, and the picture with it.
// Pictures of the style library always stay.
TEST_F(DocTest, PicturesHeldOnlyBySnapshotsPurgeTheHistoryBeyondTheThreshold)
{
    struct Case {
        int side;        // square picture; 4608 holds about 108 MiB with its reduced copies
        bool viaundo;    // the snapshot that finds it is the one Undo takes first
        bool instyles;   // the style library uses it too
        bool purged;
    };
    const Case cases[] = {
        {64, false, false, false}, {4608, false, false, true}, {4608, true, false, true}, {4608, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side * 10 + c.viaundo * 2 + c.instyles);
        doc = std::make_unique<PqScene>();
        AddAt(*doc, "a", Rect(0, 0, 10, 10));
        const std::string id = AddPicture(*doc, c.side, c.side, "p")->bmid;
        const std::string style = AddPicture(StBase::stlib, 8, 8, "s")->bmid;
        if (c.instyles) static_cast<PqBitmap*>(StBase::stlib.CreateObj(PQO_BITMAP))->SetBitmap(id, "p");
        ASSERT_TRUE(StBase::bitman.Has(id));
        EXPECT_EQ(doc->SaveUndo(), 1);
        EXPECT_TRUE(StBase::bitman.Has(id)) << "the document still uses it";
        doc->objs.erase(doc->objs.size() - 1);
        if (c.viaundo) EXPECT_EQ(doc->Undo(), 1);
        else EXPECT_EQ(doc->SaveUndo(), 1);
        EXPECT_EQ(StBase::bitman.Has(id), !c.purged);
        EXPECT_TRUE(StBase::bitman.Has(style));
        EXPECT_EQ(doc->CanUndo(), c.purged ? 0 : 1);
        if (c.purged) {
            EXPECT_EQ(doc->pundo, -1);
            EXPECT_TRUE(doc->undoes.empty());
        }
        // Whatever happened, the document is as the user left it.
        EXPECT_EQ(Names(*doc), "a");
        StBase::stlib.DeleteAll();
    }
    EXPECT_TRUE(reports.empty());
}
