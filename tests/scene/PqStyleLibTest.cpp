/*
 * Tests PqStyleLib, a gallery of PqShape styles. MakeItem(entry, row, col, rows, cols) builds the
 * sample for one tile: for entries above 0 a copy of the entry with hue shifted by column and
 * lightness by row, for entry 0 the document's recent styles followed by solid colours; DrawItem
 * paints such a sample. AddStyle and RemoveStyle edit the list, and SaveLib, LoadLib and
 * ReloadIfChanged keep it in one packed file that several running copies share, merging their
 * changes and refusing to overwrite a file that could not be read. AddStyle and the recent-style
 * tiles read the document through StBase::gscene, which DocScope sets.
 */
#include "LibFixture.h"

#include "imaging/BitmapMan.h"
#include "imaging/PackedFile.h"
#include "platform/Archive.h"
#include "platform/FileIO.h"
#include "platform/FileSystem.h"
#include "platform/MemFile.h"
#include "platform/Paths.h"
#include "platform/Str.h"
#include "scene/LibFile.h"
#include "scene/PqBitmap.h"
#include "scene/PqScene.h"
#include "scene/PqStyleLib.h"
#include "scene/StBase.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

namespace {

// A square-outlined shape with a name and fill colour; the caller owns it.
std::unique_ptr<PqShape> StyleShape(const std::string& name, const Vec3& fill)
{
    auto s = std::make_unique<PqShape>();
    s->SetOutline(SquareOutline());
    s->objname = name;
    s->grad.color = fill;
    return s;
}

// A library of four styles: entry 3 has a red-orange fill, a black stroke and a white shadow.
void FillLib(PqStyleLib& lib)
{
    lib.objs.push_back(StyleShape("first", Vec3(0, 0, 120)));
    lib.objs.push_back(StyleShape("blue", Vec3(160, 240, 120)));
    lib.objs.push_back(StyleShape("green", Vec3(80, 200, 90)));
    // push_back returns the stored pointer, so the last entry's stroke and shadow can be set after
    // it is handed over.
    PqShape* s = lib.objs.push_back(StyleShape("warm", Vec3(30, 200, 100)));
    s->stroke.enable = 1;
    s->stroke.color = Vec3(0, 0, 0);
    s->outshad.enable = 1;
    s->outshad.color = Vec3(0, 0, 240);
}

std::unique_ptr<PqShape> Item(PqStyleLib& lib, int ns, int row, int col, int rows, int cols)
{
    // MakeItem returns an owning base pointer; it is released and cast back, as every entry in
    // these libraries is a PqShape.
    return std::unique_ptr<PqShape>(static_cast<PqShape*>(lib.MakeItem(ns, row, col, rows, cols).release()));
}

// Colours are compared as hue, saturation and lightness, each within 0.01.
void ExpectColor(const Vec3& c, float h, float s, float l)
{
    EXPECT_NEAR(c.x, h, 0.01f);
    EXPECT_NEAR(c.y, s, 0.01f);
    EXPECT_NEAR(c.z, l, 0.01f);
}

// A document set as the process's document for the life of the object.
struct DocScope {
    // The global points at doc only while the scope lives; the destructor resets it so no later
    // test sees a destroyed document.
    PqScene doc;
    DocScope() { StBase::gscene = &doc; }
    ~DocScope() { StBase::gscene = nullptr; }
};

} // namespace

class StyleLibTest : public LibTest {};

TEST_F(StyleLibTest, VariationsShiftHueByColumnAndLightnessByRow)
{
    PqStyleLib lib;
    FillLib(lib);
    struct Case {
        int row, col;
        float h, s, l;
    } cases[] = {
        {0, 0, 30, 200, 75},             // column 0 keeps the hue; row 0 is 25 darker
        {1, 0, 30, 200, 100},            // row 1 keeps the lightness
        {1, 1, 30 + 47.8f, 200, 100},    // 239/5 per column
        {3, 4, 30 + 191.2f, 200, 150},   // row 3 is 50 lighter
        {2, 5, 30, 0, 125},              // 30 + 239 wraps back to 30; the last column is grey
    };
    // On a 4 by 6 page the hue moves 239 / (6 − 1) = 47.8 per column and the lightness 25 per row
    // counted from row 1, so row 2 is 125 and row 3 is 150.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " col " << c.col);
        std::unique_ptr<PqShape> x = Item(lib, 3, c.row, c.col, 4, 6);
        ASSERT_TRUE(x);
        ExpectColor(x->grad.color, c.h, c.s, c.l);
        // Black and white take the hue shift but keep their lightness.
        EXPECT_EQ(x->stroke.color.z, 0.0f);
        EXPECT_EQ(x->outshad.color.z, 240.0f);
        EXPECT_EQ(x->stroke.color.y, 0.0f);
        EXPECT_EQ(x->objname, "warm");
        // Each sample comes back selected, with an identity matrix and its entry's name.
        EXPECT_TRUE(x->selected);
        EXPECT_FALSE(x->matrix != Mat4::Identity());
    }
    // The entry itself is not touched.
    ExpectColor(static_cast<PqShape*>(lib.objs[3])->grad.color, 30, 200, 100);
}

TEST_F(StyleLibTest, SampleIsTheRoundedSquare)
{
    PqStyleLib lib;
    FillLib(lib);
    // Entry 2's sample has its outline replaced by the rounded square, 2000 units each way.
    std::unique_ptr<PqShape> x = Item(lib, 2, 0, 0, 4, 6);
    ASSERT_TRUE(x);
    // Eight points on the curve and four corner controls.
    EXPECT_EQ(x->outline.NumContours(), 1);
    EXPECT_EQ(x->outline.NumPoints(), 12);
    const FT_BBox b = x->outline.CBox();
    // CBox is in 1/64 units, hence 2000 · 64.
    EXPECT_EQ(b.xMax - b.xMin, 2000 * 64);
    EXPECT_EQ(b.yMax - b.yMin, 2000 * 64);
}

TEST_F(StyleLibTest, HueWrapsPast239)
{
    PqStyleLib lib;
    FillLib(lib);
    std::unique_ptr<PqShape> x = Item(lib, 1, 1, 2, 4, 6);  // 160 + 95.6 = 255.6
    ASSERT_TRUE(x);
    ExpectColor(x->grad.color, 255.6f - 239.0f, 240, 120);
}

TEST_F(StyleLibTest, NarrowPagesNeitherDivideByZeroNorTurnGrey)
{
    PqStyleLib lib;
    FillLib(lib);
    for (int c = 0; c < 3; c++) {
        // With one row there is no row step, so every column keeps lightness 100.
        std::unique_ptr<PqShape> x = Item(lib, 3, 0, c, 1, 3);  // one row: lightness kept
        ASSERT_TRUE(x);
        EXPECT_NEAR(x->grad.color.z, 100, 0.01f);
    }
    for (int r = 0; r < 3; r++) {
        // With one column there is no column step; every row keeps hue 30 and saturation 200
        // rather than turning grey as a last column does.
        std::unique_ptr<PqShape> x = Item(lib, 3, r, 0, 3, 1);  // one column: hue kept, in colour
        ASSERT_TRUE(x);
        EXPECT_NEAR(x->grad.color.x, 30, 0.01f);
        EXPECT_NEAR(x->grad.color.y, 200, 0.01f);
    }
    // A 1 by 1 page returns the entry's colour unchanged.
    std::unique_ptr<PqShape> x = Item(lib, 3, 0, 0, 1, 1);
    ASSERT_TRUE(x);
    ExpectColor(x->grad.color, 30, 200, 100);
}

TEST_F(StyleLibTest, MakeItemRefusesIndexesOutsideTheLibrary)
{
    PqStyleLib lib;
    FillLib(lib);
    // Index 4 is one past the four entries; both ends give null without a report.
    EXPECT_EQ(lib.MakeItem(-1, 0, 0, 4, 6), nullptr);
    EXPECT_EQ(lib.MakeItem(4, 0, 0, 4, 6), nullptr);
    EXPECT_TRUE(reports.empty());
}

TEST_F(StyleLibTest, EntryZeroShowsRecentStylesThenSolidColours)
{
    DocScope scope;
    OwnedList<PqObj>& recent = scope.doc.recent.objs;
    // The four fixed greys plus eleven more recent styles: fifteen in all.
    for (int i = 0; i < 11; i++) recent.push_back(StyleShape("r", Vec3(float(i * 10), 100, 100)));
    PqStyleLib lib;
    FillLib(lib);
    // Tiles are numbered down each column, tile = col · rows + row, so row 1 col 0 is tile 1 and
    // row 3 col 2 is 2 · 4 + 3 = 11.
    std::unique_ptr<PqShape> first = Item(lib, 0, 1, 0, 4, 6);  // tile 1: recent entry 1
    ASSERT_TRUE(first);
    // A 24-tile page gives recent styles half, 12 tiles, so the list of 15 is cut to 12.
    EXPECT_EQ(recent.size(), 12u);  // cut to half the page
    ExpectColor(first->grad.color, 0, 0, 80);
    std::unique_ptr<PqShape> last = Item(lib, 0, 3, 2, 4, 6);  // tile 11: the last recent one
    ASSERT_TRUE(last);
    // Tile 11 is recent entry 11, the one added with i = 7, hence hue 70.
    ExpectColor(last->grad.color, 70, 100, 100);
    struct Case {
        int row, col;
        float h, l;
    } solids[] = {
        {0, 3, 0, 60},                        // tile 12: hue 0
        {1, 3, 239.0f / 12, 90},              // tile 13
        {2, 4, 6 * 239.0f / 12, 120},         // tile 18
        {3, 5, 11 * 239.0f / 12, 150},        // tile 23
    };
    // Solid tiles from 12 on: hue (tile − 12) · 239 / 12, saturation 240 and lightness 60 + 30 ·
    // row.
    for (const Case& c : solids) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " col " << c.col);
        std::unique_ptr<PqShape> x = Item(lib, 0, c.row, c.col, 4, 6);
        ASSERT_TRUE(x);
        ExpectColor(x->grad.color, c.h, 240, c.l);
    }
}

TEST_F(StyleLibTest, SmallPagesKeepTheFourFixedRecentStyles)
{
    DocScope scope;
    PqStyleLib lib;
    FillLib(lib);
    // A 1 by 2 page has two tiles, half of them one, yet the four fixed recent styles stay; tile
    // (0,1) is 1 · 1 + 0 = 1.
    std::unique_ptr<PqShape> x = Item(lib, 0, 0, 1, 1, 2);
    ASSERT_TRUE(x);
    EXPECT_EQ(scope.doc.recent.objs.size(), 4u);
    ExpectColor(x->grad.color, 0, 0, 80);  // tile 1 is still a recent style
    scope.doc.UpdateRecent();
    EXPECT_GE(scope.doc.recent.objs.size(), 4u);
}

TEST_F(StyleLibTest, DrawItemPaintsTheSampleAtItsSize)
{
    PqStyleLib lib;
    FillLib(lib);
    std::unique_ptr<PqShape> x = Item(lib, 1, 1, 0, 4, 6);
    ASSERT_TRUE(x);
    SImage img;
    ASSERT_TRUE(img.Create(64, 64));
    // Drawn at (32,32) with size 40 the sample spans about 12..52, so the centre is opaque and x 2
    // and x 61 stay clear.
    EXPECT_EQ(lib.DrawItem(img, Point(32, 32), x.get(), 40), 1);
    EXPECT_EQ(AlphaAt(img, 32, 32), 255u);  // centre covered
    EXPECT_EQ(AlphaAt(img, 2, 32), 0u);     // 40 wide around the centre
    EXPECT_EQ(AlphaAt(img, 61, 32), 0u);
    EXPECT_TRUE(reports.empty());
}

TEST_F(StyleLibTest, AddStyleTakesTheOneSelectedShape)
{
    DocScope scope;
    PqStyleLib lib;
    FillLib(lib);
    PqShape* a = scope.doc.objs.push_back(StyleShape("a", Vec3(40, 240, 120)));
    PqShape* b = scope.doc.objs.push_back(StyleShape("b", Vec3(90, 240, 120)));
    // With two objects selected AddStyle adds nothing.
    a->selected = b->selected = 1;
    lib.AddStyle("two");
    EXPECT_EQ(lib.GetCount(), 4);  // two selected: nothing added
    b->selected = 0;
    // With exactly one shape selected AddStyle returns 1 and appends its style under the given
    // name.
    EXPECT_EQ(lib.AddStyle("mine"), 1);
    ASSERT_EQ(lib.GetCount(), 5);
    PqShape* e = static_cast<PqShape*>(lib.objs[4]);
    EXPECT_EQ(e->objname, "mine");
    ExpectColor(e->grad.color, 40, 240, 120);
    EXPECT_EQ(e->type, PQO_SHAPE);

    a->selected = 0;
    // A selected bitmap is not a shape, so nothing is added.
    PqBitmap* pic = scope.doc.objs.push_back(std::make_unique<PqBitmap>());
    pic->selected = 1;
    lib.AddStyle("picture");
    EXPECT_EQ(lib.GetCount(), 5);
}

TEST_F(StyleLibTest, RemoveStyleKeepsEntryZero)
{
    PqStyleLib lib;
    FillLib(lib);
    // Entry 0 and the out-of-range indexes 4 and −1 are ignored; only index 2 removes an entry.
    lib.RemoveStyle(0);
    lib.RemoveStyle(4);
    lib.RemoveStyle(-1);
    EXPECT_EQ(lib.GetCount(), 4);
    lib.RemoveStyle(2);
    StrArray names;
    lib.GetNames(names);
    EXPECT_EQ(names, StrArray({"first", "blue", "warm"}));
}

TEST_F(StyleLibTest, SavedLibraryLoadsBackWithEntryZeroRenamed)
{
    PqStyleLib lib;
    FillLib(lib);
    // SaveLib writes to the user data folder and not to the program folder.
    EXPECT_TRUE(lib.SaveLib());
    const std::string file = UserDataPath("data/style.dat");
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(ProgramPath("\\data\\style.dat")));

    PqStyleLib back;
    EXPECT_TRUE(back.LoadLib());
    StrArray names;
    back.GetNames(names);
    // Loading names entry 0 "Last Styles & Solid" whatever it was saved as; the other entries come
    // back equal.
    EXPECT_EQ(names, StrArray({"Last Styles & Solid", "blue", "green", "warm"}));
    for (int i = 1; i < 4; i++) EXPECT_TRUE(back.objs[size_t(i)]->IsEqual(lib.objs[size_t(i)])) << i;
    EXPECT_TRUE(messages.empty());
}

TEST_F(StyleLibTest, UserCopyWinsOverTheProgramFolder)
{
    PqStyleLib lib;
    FillLib(lib);
    // A copy placed only in the program folder is read while the user folder has none.
    ASSERT_TRUE(MakeDirs(prog.file("data")));
    ASSERT_TRUE(lib.SaveTo(ProgramPath("\\data\\style.dat")));
    PqStyleLib fromProgram;
    ASSERT_TRUE(fromProgram.LoadLib());
    EXPECT_EQ(fromProgram.GetCount(), 4);

    lib.RemoveStyle(1);
    // Once a user copy exists, LoadLib reads it: three entries, not the program folder's four.
    ASSERT_TRUE(lib.SaveLib());
    PqStyleLib fromUser;
    ASSERT_TRUE(fromUser.LoadLib());
    EXPECT_EQ(fromUser.GetCount(), 3);
}

namespace {

// Builds the unpacked contents of a library file: magic and version, a bitmap table with no names,
// then the stored entries. shapeEntries false appends a group entry, truncate drops the last 20
// bytes, and callers pack the result themselves.
std::vector<uint8_t> StylePayload(uint32_t magic, int32_t version, bool shapeEntries, bool truncate)
{
    PqStyleLib lib;
    FillLib(lib);
    if (!shapeEntries) lib.objs.push_back(std::make_unique<PqGroup>());
    MemFile mf;
    Archive ar(mf, Archive::Store);
    ar << magic << version;
    StBase::bitman.Write(ar, StrArray());
    lib.Store(ar);
    std::vector<uint8_t> bytes = mf.Detach();
    if (truncate) bytes.resize(bytes.size() - 20);
    return bytes;
}

} // namespace

TEST_F(StyleLibTest, DamagedFilesAreReportedKeptAndNeverOverwritten)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    // The cases damage the file at each layer in turn: size, packing, pack kind, payload magic,
    // version, length and entry type.
    auto packed = [](const std::vector<uint8_t>& p, PackKind k) { return PackBuffer(p.data(), p.size(), k); };
    const Case cases[] = {
        {"empty file", {}},
        {"not packed", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"another kind", packed(StylePayload(0xA934B209u, 1, true, false), PackKinds::Templates)},
        {"payload magic", packed(StylePayload(0x1234u, 1, true, false), PackKinds::StyleLib)},
        {"newer version", packed(StylePayload(0xA934B209u, 2, true, false), PackKinds::StyleLib)},
        {"cut payload", packed(StylePayload(0xA934B209u, 1, true, true), PackKinds::StyleLib)},
        {"group entry", packed(StylePayload(0xA934B209u, 1, false, false), PackKinds::StyleLib)},
    };
    const std::string file = WritablePath("\\data\\style.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        WriteFileAtomic(file, c.file);
        PqStyleLib lib;
        EXPECT_EQ(lib.LoadLib().Text(), "File could not be opened: " + file + "\nThe file is damaged");
        // Entry 0 is there for the gallery, and only styles are kept.
        ASSERT_GE(lib.GetCount(), 1);
        EXPECT_EQ(lib.objs[0]->objname, "Last Styles & Solid");
        for (const PqObj* o : lib.objs) EXPECT_EQ(o->type, PQO_SHAPE);
        std::unique_ptr<PqObj> x(lib.MakeItem(0, 0, 0, 4, 6));
        EXPECT_TRUE(x);
        // Refused, saying why: the user's styles may be in there.
        EXPECT_EQ(lib.SaveLib().Text(), "File could not be saved: " + file + "\n" + kLibNotRead);
        EXPECT_EQ(ReadWholeFile(file), c.file);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(StyleLibTest, MissingFileGivesEntryZeroAndTheFirstSaveCreatesIt)
{
    PqStyleLib lib;
    // With no file anywhere, the message names the program-folder path.
    EXPECT_EQ(lib.LoadLib().Text(),
              "File could not be opened: " + ProgramPath("\\data\\style.dat") + "\nThe file does not exist");
    ASSERT_EQ(lib.GetCount(), 1);
    EXPECT_EQ(lib.objs[0]->objname, "Last Styles & Solid");
    // The first save creates the file, which reads back with entry 0 alone.
    EXPECT_TRUE(lib.SaveLib());
    PqStyleLib back;
    EXPECT_TRUE(back.LoadLib());
    EXPECT_EQ(back.GetCount(), 1);
}

TEST_F(StyleLibTest, FailedWriteIsReported)
{
    PqStyleLib lib;
    FillLib(lib);
    ASSERT_TRUE(lib.SaveLib());
    const std::vector<uint8_t> before = ReadWholeFile(UserDataPath("data/style.dat"));
    lib.RemoveStyle(1);
    // The atomic writer is made to fail partway; −1 turns that off again so later writes succeed.
    SetAtomicWriteFailAfter(10);
    const Outcome saved = lib.SaveLib();
    SetAtomicWriteFailAfter(-1);
    // The failure carries the system's reason, and the earlier file survives unchanged.
    EXPECT_EQ(saved.Text(), "File could not be saved: " + UserDataPath("data/style.dat") + "\nNo space left on device");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ReadWholeFile(UserDataPath("data/style.dat")), before);
}

namespace {

StrArray NamesOf(PqStyleLib& lib)
{
    StrArray names;
    lib.GetNames(names);
    return names;
}

} // namespace

// Two running copies share one library file: each one's additions and deletions survive the
// other's saves, and a copy coming back to the front takes in what the other saved.
TEST_F(StyleLibTest, TwoCopiesKeepEachOthersAdditionsAndDeletions)
{
    {
        PqStyleLib first;
        FillLib(first);
        ASSERT_TRUE(first.SaveLib());
    }
    PqStyleLib a, b;
    ASSERT_TRUE(a.LoadLib());
    ASSERT_TRUE(b.LoadLib());
    // Nothing has been written since both copies loaded, so there is nothing to reload.
    EXPECT_FALSE(a.ReloadIfChanged());  // nothing changed yet

    a.objs.push_back(StyleShape("AAA", Vec3(10, 200, 100)));
    ASSERT_TRUE(a.SaveLib());
    b.objs.push_back(StyleShape("BBB", Vec3(20, 200, 100)));
    // b's save merges in the AAA that a saved, keeping both additions in save order.
    ASSERT_TRUE(b.SaveLib());
    const StrArray both({"Last Styles & Solid", "blue", "green", "warm", "AAA", "BBB"});
    EXPECT_EQ(NamesOf(b), both);

    // A deletion in one copy takes only what it deleted, and not the other's additions.
    a.RemoveStyle(2);  // green
    // a's save removes green and takes in b's BBB.
    ASSERT_TRUE(a.SaveLib());
    EXPECT_EQ(NamesOf(a), StrArray({"Last Styles & Solid", "blue", "warm", "AAA", "BBB"}));
    // Index 4 in b is AAA; b deletes it and adds CCC in the same save.
    b.RemoveStyle(4);  // AAA, which a added
    b.objs.push_back(StyleShape("CCC", Vec3(30, 200, 100)));
    ASSERT_TRUE(b.SaveLib());
    const StrArray after({"Last Styles & Solid", "blue", "warm", "BBB", "CCC"});
    EXPECT_EQ(NamesOf(b), after);

    // The other copy sees it without saving, and a fresh start reads the same.
    EXPECT_TRUE(a.ReloadIfChanged());
    EXPECT_EQ(NamesOf(a), after);
    EXPECT_FALSE(a.ReloadIfChanged());
    PqStyleLib fresh;
    ASSERT_TRUE(fresh.LoadLib());
    EXPECT_EQ(NamesOf(fresh), after);
    // The styles themselves came through, not only their names.
    EXPECT_TRUE(fresh.objs[3]->IsEqual(b.objs[3]));
    EXPECT_TRUE(messages.empty());
}

TEST_F(StyleLibTest, AReadOnlyDataFolderIsReportedAsSuch)
{
    // The user's data folder may not be written (by an ordinary user, when the tests run as
    // root): the save names that, not a folder that does not exist.
    PqStyleLib lib;
    // The save runs in a forked child so that giving up root affects only the child.
    FillLib(lib);
    ASSERT_EQ(::chmod(user.path().c_str(), 0555), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Root ignores file modes, so a child running as root switches to an unprivileged uid
        // first, exiting 1 if it cannot.
        if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(1);
        // The child answers through its exit code, 0 only when the save fails with the read-only
        // reason; _exit ends it without running the parent's exit handlers.
        const Outcome saved = lib.SaveLib();
        ::_exit(!saved && saved.reason == "The folder or the file is read-only" ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(user.path().c_str(), 0700);
    // The folder's mode was restored before any assertion here can return early, so a failure
    // cannot leave it read-only.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
