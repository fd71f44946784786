/*
 * Exercises TemplateFile, a saved collection of template scenes: reordering and marking, aspect
 * measured on loading, upgrading a version-one file, and moving or adding scenes between
 * collections. Several tests check that a failed or refused step leaves every file as it was.
 * Templates are told apart by canvas width 100 + id; Order reads them back as a list of ids, and
 * OrderOnDisk reloads the file to show what was really saved. The saved copy of a collection is
 * the file UserFile names, and ReorderIsSavedAtOnce relies on this when it deletes that file.
 */
#include "LibFixture.h"

#include "imaging/PackedFile.h"
#include "platform/Archive.h"
#include "platform/FileIO.h"
#include "platform/FileSystem.h"
#include "platform/MemFile.h"
#include "platform/Paths.h"
#include "scene/LibFile.h"
#include "scene/TemplateFile.h"

namespace {

// A template recognised by its canvas width (100 + id), 50 high.
std::unique_ptr<TmpScene> Template(int id)
{
    auto s = std::make_unique<TmpScene>();
    s->fixed = 1;
    // Width 100 + id with height 50: Template(100) is 200 by 50, which loads with aspect 4.
    s->SetCanvas(100 + id, 50, s->Dpi());
    return s;
}

// The collection of the code "t" holding templates 0..count-1, saved.
void MakeCollection(const std::string& code, int count, int first = 0)
{
    TemplateFile f;
    f.path = TemplateFile::CodeName(code);
    for (int i = 0; i < count; i++) f.scenes.push_back(Template(first + i));
    ASSERT_TRUE(f.Save());
}

std::string Order(const TemplateFile& f)
{
    std::string s;
    // Subtracting 100 from the canvas width recovers the id given to Template.
    for (const TmpScene* t : f.scenes) s += (s.empty() ? "" : " ") + std::to_string(t->Width() - 100);
    return s;
}

std::string OrderOnDisk(const std::string& code)
{
    TemplateFile f;
    // A failed load becomes the string "unreadable", so it fails the comparison visibly.
    if (!f.Load(TemplateFile::CodeName(code))) return "unreadable";
    return Order(f);
}

std::string UserFile(const std::string& code) { return UserDataPath("tmpf/" + code + ".dat"); }

} // namespace

class TemplateFileTest : public LibTest {};

TEST_F(TemplateFileTest, ReorderIsSavedAtOnce)
{
    // op 1 moves to the first place and 2 to the last; 3 and 4 swap with the neighbour before or
    // after; 5 and 6 move ten places, stopping at the ends. For example {12,5} goes to place 2,
    // and {2,6} goes to place 12. An index outside the collection changes nothing but still
    // succeeds.
    struct Case {
        int n, op;
        const char* order;
    } cases[] = {
        {0, 1, "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14"},   // first to first: unchanged
        {3, 1, "3 0 1 2 4 5 6 7 8 9 10 11 12 13 14"},
        {14, 2, "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14"},  // last to last: unchanged
        {3, 2, "0 1 2 4 5 6 7 8 9 10 11 12 13 14 3"},
        {0, 3, "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14"},
        {5, 3, "0 1 2 3 5 4 6 7 8 9 10 11 12 13 14"},
        {14, 4, "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14"},
        {5, 4, "0 1 2 3 4 6 5 7 8 9 10 11 12 13 14"},
        {3, 5, "3 0 1 2 4 5 6 7 8 9 10 11 12 13 14"},   // ten up, at most to the first place
        {12, 5, "0 1 12 2 3 4 5 6 7 8 9 10 11 13 14"},
        {0, 5, "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14"},
        {12, 6, "0 1 2 3 4 5 6 7 8 9 10 11 13 14 12"},  // ten down, at most to the last place
        {2, 6, "0 1 3 4 5 6 7 8 9 10 11 12 2 13 14"},
        {14, 6, "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14"},
        {15, 1, "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14"},  // not a template
        {-1, 8, "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " op " << c.op);
        MakeCollection("t", 15);
        TemplateFile f;
        ASSERT_TRUE(f.Load(TemplateFile::CodeName("t")));
        // The saved file is removed, so OrderOnDisk can pass only if Reorder writes it anew, even
        // when nothing moved.
        ASSERT_TRUE(RemoveFile(UserFile("t")));
        EXPECT_TRUE(f.Reorder(c.n, c.op));
        EXPECT_EQ(Order(f), c.order);
        EXPECT_EQ(OrderOnDisk("t"), c.order);  // saved even when nothing moved
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(TemplateFileTest, MarksAreStoredAndAnUnknownOpFailsItsTracedCheck)
{
    MakeCollection("t", 3);
    TemplateFile f;
    ASSERT_TRUE(f.Load(TemplateFile::CodeName("t")));
    EXPECT_EQ(f.scenes[1]->marked, 0);
    // op 8 marks the scene, op 7 leaves it unmarked, and the unknown op 9 still returns true and
    // saves while recording the report "0".
    EXPECT_TRUE(f.Reorder(1, 8));
    TemplateFile g;
    ASSERT_TRUE(g.Load(TemplateFile::CodeName("t")));
    EXPECT_EQ(g.scenes[0]->marked, 0);
    EXPECT_EQ(g.scenes[1]->marked, 1);
    EXPECT_TRUE(g.Reorder(1, 7));
    EXPECT_TRUE(g.Reorder(1, 9));  // saved all the same
    EXPECT_TRUE(Reported("0"));
    TemplateFile h;
    ASSERT_TRUE(h.Load(TemplateFile::CodeName("t")));
    EXPECT_EQ(h.scenes[1]->marked, 0);
    EXPECT_EQ(Order(h), "0 1 2");
}

TEST_F(TemplateFileTest, AspectComesFromTheCanvas)
{
    TemplateFile f;
    f.path = TemplateFile::CodeName("a");
    f.scenes.push_back(Template(100));    // 200 by 50
    f.scenes.push_back(std::make_unique<TmpScene>());  // not fixed and nothing in it: no height
    ASSERT_TRUE(f.Save());
    // aspect keeps its initial 1 until the collection is loaded again.
    EXPECT_EQ(f.scenes[0]->aspect, 1.0f);  // measured only on loading
    TemplateFile g;
    ASSERT_TRUE(g.Load(TemplateFile::CodeName("a")));
    ASSERT_EQ(g.Count(), 2);
    // 200 / 50 = 4.
    EXPECT_FLOAT_EQ(g.scenes[0]->aspect, 4.0f);
    EXPECT_FLOAT_EQ(g.scenes[1]->aspect, 1.0f);
}

TEST_F(TemplateFileTest, VersionOneCollectionIsMarkedAndSavedAsVersionTwo)
{
    MemFile mf;
    Archive ar(mf, Archive::Store);
    // A version-one file built by hand: magic, version 1, count 2, then each template's stored
    // data.
    ar << TemplateFile::kMagic << int32_t(1) << int32_t(2);
    for (int i = 0; i < 2; i++) Template(i)->Store(ar);
    ASSERT_TRUE(MakeDirs(prog.file("tmpf")));
    // The file goes under the program path. With no user copy, Load reads it from there.
    const std::string file = ProgramPath("\\tmpf\\old.dat");
    PackMemFile(mf, file, PackKinds::Templates);

    TemplateFile f;
    ASSERT_TRUE(f.Load(TemplateFile::CodeName("old")));
    ASSERT_EQ(f.Count(), 2);
    // Scenes from a version-one file load marked.
    EXPECT_EQ(f.scenes[0]->marked, 1);
    EXPECT_EQ(f.scenes[1]->marked, 1);
    ASSERT_TRUE(f.Save());
    std::vector<uint8_t> payload;
    ASSERT_TRUE(UnpackFileBuffer(UserFile("old"), PackKinds::Templates, payload));
    MemFile back(payload);
    Archive in(back, Archive::Load);
    // Saving writes the user copy with the same magic and version 2.
    EXPECT_EQ(uint32_t(in.ReadInt()), TemplateFile::kMagic);
    EXPECT_EQ(in.ReadInt(), 2);
    TemplateFile g;
    ASSERT_TRUE(g.Load(TemplateFile::CodeName("old")));
    EXPECT_EQ(Order(g), "0 1");
    EXPECT_EQ(g.scenes[1]->marked, 1);
}

TEST_F(TemplateFileTest, MoveSceneIntoAMissingCollectionCreatesIt)
{
    MakeCollection("src", 3);
    TemplateFile f;
    ASSERT_TRUE(f.Load(TemplateFile::CodeName("src")));
    // The move happens; the missing destination is still told of.
    EXPECT_EQ(f.MoveScene(1, "new").Text(), "File could not be opened: " + ProgramPath("\\tmpf\\new.dat") +
                                             "\nThe file does not exist");
    EXPECT_EQ(Order(f), "0 2");
    EXPECT_EQ(OrderOnDisk("src"), "0 2");
    EXPECT_EQ(OrderOnDisk("new"), "1");
    // Into an existing collection it goes first.
    ASSERT_TRUE(f.MoveScene(0, "new"));
    EXPECT_EQ(OrderOnDisk("new"), "0 1");
    EXPECT_EQ(OrderOnDisk("src"), "2");
    EXPECT_TRUE(messages.empty());
}

TEST_F(TemplateFileTest, DamagedDestinationLosesNothing)
{
    MakeCollection("src", 3);
    const std::vector<uint8_t> junk = {0xde, 0xad, 0xbe, 0xef, 1, 2, 3, 4, 5, 6, 7, 8};
    WriteFileAtomic(WritablePath("\\tmpf\\bad.dat"), junk);
    TemplateFile f;
    ASSERT_TRUE(f.Load(TemplateFile::CodeName("src")));
    // A damaged destination refuses the move. The source keeps the scene, and the destination
    // keeps its bytes unchanged.
    EXPECT_EQ(f.MoveScene(1, "bad").Text(), "File could not be opened: " + UserFile("bad") + "\nThe file is damaged");
    EXPECT_EQ(Order(f), "0 1 2");
    EXPECT_EQ(OrderOnDisk("src"), "0 1 2");
    EXPECT_EQ(ReadWholeFile(UserFile("bad")), junk);
}

TEST_F(TemplateFileTest, FailedDestinationWriteKeepsTheTemplate)
{
    MakeCollection("src", 2);
    MakeCollection("dst", 1, 7);
    TemplateFile f;
    ASSERT_TRUE(f.Load(TemplateFile::CodeName("src")));
    // Later atomic writes fail, so the destination's save fails; -1 is set again straight after,
    // so other writes are not affected.
    SetAtomicWriteFailAfter(4);
    const Outcome moved = f.MoveScene(0, "dst");
    SetAtomicWriteFailAfter(-1);
    EXPECT_EQ(moved.Text(), "File could not be saved: " + UserFile("dst") + "\nNo space left on device");
    // The source also keeps both templates, so the failed destination write removed nothing from
    // the source.
    EXPECT_EQ(OrderOnDisk("src"), "0 1");
    EXPECT_EQ(OrderOnDisk("dst"), "7");
}

TEST_F(TemplateFileTest, MoveSceneWithoutCodeDeletes)
{
    MakeCollection("src", 3);
    TemplateFile f;
    ASSERT_TRUE(f.Load(TemplateFile::CodeName("src")));
    EXPECT_TRUE(f.MoveScene(0, nullptr));
    // With no code, a scene is deleted. An index past the end still returns true.
    EXPECT_TRUE(f.MoveScene(5, nullptr));
    EXPECT_EQ(OrderOnDisk("src"), "1 2");
    EXPECT_TRUE(f.MoveScene(0, "src"));  // into itself: nothing
    EXPECT_EQ(OrderOnDisk("src"), "1 2");
}

TEST_F(TemplateFileTest, DamagedCollectionIsReportedAndNeverSaved)
{
    MakeCollection("t", 4);
    std::vector<uint8_t> payload;
    ASSERT_TRUE(UnpackFileBuffer(UserFile("t"), PackKinds::Templates, payload));
    // Dropping the last 30 bytes cuts the last template short.
    payload.resize(payload.size() - 30);  // the last template ends early
    const std::vector<uint8_t> damaged = PackBuffer(payload.data(), payload.size(), PackKinds::Templates);
    WriteFileAtomic(UserFile("t"), damaged);
    TemplateFile f;
    EXPECT_EQ(f.Load(TemplateFile::CodeName("t")).Text(), "File could not be opened: " + UserFile("t") + "\nThe file is damaged");
    EXPECT_GE(f.Count(), 3);  // what was read before the damage stays
    // Refused, saying why: the collection may hold the user's templates.
    const std::string refused = "File could not be saved: " + UserFile("t") + "\n" + kLibNotRead;
    // Both Reorder and MoveScene refuse to save with kLibNotRead, so the damaged file stays byte
    // for byte as written.
    EXPECT_EQ(f.Reorder(0, 2).Text(), refused);
    EXPECT_EQ(f.MoveScene(0, nullptr).Text(), refused);
    EXPECT_EQ(ReadWholeFile(UserFile("t")), damaged);
}

TEST_F(TemplateFileTest, AddSceneGoesFirst)
{
    MakeCollection("t", 2);
    TemplateFile f;
    // AddScene needs no loaded collection. It puts the new template first in the collection its
    // code names, and saves it.
    EXPECT_TRUE(f.AddScene(*Template(9), "t"));
    EXPECT_EQ(OrderOnDisk("t"), "9 0 1");
}
