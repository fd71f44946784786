/*
 * Tests the shape library, which keeps categories of items, each a shape or a group. The tests
 * cover saving and reading back, rejecting unreadable files, writing the map file, reordering
 * items, moving them between categories, index checks and turning a scene's selection into an
 * item. Each library is built with AddNamedItems, which names the items so that Names can spell
 * their order. The tests check fatal-error reports through reports and other notices through
 * messages, both kept by the fixture.
 */
#include "LibFixture.h"

#include "imaging/GradData.h"
#include "imaging/PackedFile.h"
#include "platform/Archive.h"
#include "platform/FileIO.h"
#include "platform/MemFile.h"
#include "scene/PqScene.h"
#include "scene/ShapeLib.h"
#include "scene/StBase.h"
#include "DrawnView.h"

#include <algorithm>

namespace {

// Category cat of lib holding one square per name, each named so.
void AddNamedItems(ShapeLib& lib, int cat, const std::vector<std::string>& names)
{
    // One outline serves every item, since AddShape is handed it anew on each call.
    const PqOutline sq = SquareOutline();
    for (const std::string& n : names) {
        // An ASSERT here returns only from this helper, not from the test. A category just past
        // the last one is made by this call, as a later test shows.
        ASSERT_TRUE(lib.AddShape(sq, cat));
        // The new item is always the last one, so naming index CountShapes - 1 names it.
        lib.GetShape(cat, lib.CountShapes(cat) - 1)->objname = n;
    }
}

std::string Names(ShapeLib& lib, int cat)
{
    std::string s;
    // Names are joined by single spaces with none trailing, so an empty category gives an empty
    // string.
    for (int i = 0; i < lib.CountShapes(cat); i++) s += (s.empty() ? "" : " ") + lib.GetShape(cat, i)->objname;
    return s;
}

// Whether the object (a shape or every shape of a group) answers the white-to-black fill.
void ExpectWhiteToBlack(PqObj* o)
{
    // A group is never checked itself; each of its children is, at any depth.
    if (PqGroup* g = dynamic_cast<PqGroup*>(o)) {
        for (PqObj* c : g->objs) ExpectWhiteToBlack(c);
        return;
    }
    // The item is selected only around the query and unselected again at the end, because the read
    // test also checks that the first item comes back unselected.
    o->SetSelected(1);
    intptr_t v = 0;
    ASSERT_TRUE(o->GetParam("styles.gradient.gd", &v));
    // The answer is the address of the item's gradient data, not a value.
    const GradData* gd = reinterpret_cast<const GradData*>(v);
    ASSERT_EQ(gd->colors.size(), 2u);
    ASSERT_EQ(gd->opacs.size(), 2u);
    std::vector<GradStop> c = gd->colors;
    // The stops are sorted by position first, so the order in which they are stored does not
    // matter.
    std::sort(c.begin(), c.end(), StopLess);
    EXPECT_EQ(c[0].pos, 0.0f);
    // White at 0 and black at 1, written in the same HSL triple form that ShapeAt takes.
    EXPECT_TRUE(c[0].color == Vec3(0, 0, 240));
    EXPECT_EQ(c[1].pos, 1.0f);
    EXPECT_TRUE(c[1].color == Vec3(0, 0, 0));
    for (const GradStop& s : gd->opacs) EXPECT_EQ(s.opacity, 1.0f);
    o->SetSelected(0);
}

} // namespace

class ShapeLibTest : public LibTest {};

TEST_F(ShapeLibTest, ReadGivesEveryItemTheWhiteToBlackFill)
{
    ShapeLib lib;
    lib.AddCat("Basic");
    AddNamedItems(lib, 0, {"a", "b"});
    PqShape red, blue;
    red.SetOutline(SquareOutline());
    blue.SetOutline(RingOutline());
    GradData other;
    other.Clear();
    other.AddStop(0, 0.5f, Vec3(20, 240, 120));
    other.AddStop(1, 0.5f, Vec3(120, 240, 120));
    // The red square gets another gradient, so the test proves that Read replaces what was saved
    // rather than keeping it.
    red.grad.gd = other;
    // Two shapes given together become a single group item in category 1, which did not exist
    // before this call.
    ASSERT_TRUE(lib.AddShapes({&red, &blue}, 1));  // a new category with one group item
    const std::string file = prog.file("out7.dat");
    ASSERT_TRUE(lib.Save(file));

    ShapeLib back;
    ASSERT_TRUE(back.Read(file));
    ASSERT_EQ(back.CountCats(), 2);
    EXPECT_EQ(back.GetCatName(0), "Basic");
    EXPECT_EQ(back.CountShapes(0), 2);
    ASSERT_EQ(back.CountShapes(1), 1);
    EXPECT_EQ(back.GetShape(1, 0)->type, PQO_GROUP);
    EXPECT_EQ(static_cast<PqGroup*>(back.GetShape(1, 0))->GetCount(), 2);
    for (int c = 0; c < 2; c++)
        for (int i = 0; i < back.CountShapes(c); i++) ExpectWhiteToBlack(back.GetShape(c, i));
    EXPECT_EQ(back.GetShape(0, 0)->selected, 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ShapeLibTest, UnreadableFilesAreReportedAndLeaveTheLibraryEmpty)
{
    ShapeLib good;
    good.AddCat("A");
    AddNamedItems(good, 0, {"x"});
    MemFile mf;
    Archive ar(mf, Archive::Store);
    good.Store(ar);
    std::vector<uint8_t> payload = mf.Detach();
    // The payload is taken by value, so each case gets its own packed copy.
    auto packed = [](std::vector<uint8_t> p, PackKind k) { return PackBuffer(p.data(), p.size(), k); };
    std::vector<uint8_t> cut = payload;
    // Half the bytes of a valid library, packed as a valid shape library.
    cut.resize(cut.size() / 2);
    // A category that is a shape instead of a group.
    ShapeLib flat;
    flat.objs.push_back(std::make_unique<PqShape>());
    MemFile mf2;
    Archive ar2(mf2, Archive::Store);
    flat.Store(ar2);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool write;
        // Every case but the missing file expects this reason.
        const char* reason = "The file is damaged";
    } cases[] = {
        {"missing", {}, false, "The file does not exist"},
        {"empty", {}, true},
        {"another magic", packed(payload, PackKinds::StyleLib), true},
        {"cut payload", packed(cut, PackKinds::ShapeLib), true},
        {"shape as category", packed(mf2.Detach(), PackKinds::ShapeLib), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        const std::string file = prog.file(std::string(c.what) + ".dat");
        // The missing case writes nothing, so Read finds no file.
        if (c.write) WriteFileAtomic(file, c.bytes);
        ShapeLib lib;
        // The stale category shows that a failed Read also clears what the library held before.
        lib.AddCat("stale");
        EXPECT_EQ(lib.Read(file).Text(), "File could not be opened: " + file + "\n" + c.reason);
        EXPECT_EQ(lib.CountCats(), 0);
        // The failure comes back only in the returned outcome, with no separate message.
        EXPECT_TRUE(messages.empty());
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(ShapeLibTest, WriteMapListsCountsThenNamesOnOneLine)
{
    ShapeLib lib;
    lib.AddCat("A");
    AddNamedItems(lib, 0, {"1", "2", "3"});
    lib.AddCat("B");
    AddNamedItems(lib, 1, {"1"});
    // The folder is given with its trailing slash. The expected line holds the item count of each
    // category, then each name in quotes, each entry followed by a comma.
    ASSERT_TRUE(lib.WriteMap(prog.path() + "/"));
    EXPECT_EQ(ReadTestFile(prog.file("map.txt")), "3,1,'A','B',");
}

TEST_F(ShapeLibTest, MaintenanceOperationsReorderWithinBounds)
{
    // Each case runs one operation on item n of category 0, out of 13 items. Moves past either end
    // leave the order as it was. MoveShapeDown10 moves item 1 to index 11, but refuses item 2,
    // whose target of 12 is the last index. Deleting index 13, one past the end, does nothing.
    struct Case {
        const char* what;
        void (ShapeLib::*op)(int, int);
        int n;
        const char* order;
    } cases[] = {
        {"up", &ShapeLib::MoveShapeUp, 3, "0 1 3 2 4 5 6 7 8 9 10 11 12"},
        {"up at the top", &ShapeLib::MoveShapeUp, 0, "0 1 2 3 4 5 6 7 8 9 10 11 12"},
        {"down", &ShapeLib::MoveShapeDown, 11, "0 1 2 3 4 5 6 7 8 9 10 12 11"},
        {"down at the end", &ShapeLib::MoveShapeDown, 12, "0 1 2 3 4 5 6 7 8 9 10 11 12"},
        {"first", &ShapeLib::MoveShapeFirst, 5, "5 0 1 2 3 4 6 7 8 9 10 11 12"},
        {"last", &ShapeLib::MoveShapeLast, 5, "0 1 2 3 4 6 7 8 9 10 11 12 5"},
        {"down ten", &ShapeLib::MoveShapeDown10, 1, "0 2 3 4 5 6 7 8 9 10 11 1 12"},
        {"down ten too near the end", &ShapeLib::MoveShapeDown10, 2, "0 1 2 3 4 5 6 7 8 9 10 11 12"},
        {"delete", &ShapeLib::DeleteShape, 12, "0 1 2 3 4 5 6 7 8 9 10 11"},
        {"delete past the end", &ShapeLib::DeleteShape, 13, "0 1 2 3 4 5 6 7 8 9 10 11 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShapeLib lib;
        lib.AddCat("A");
        AddNamedItems(lib, 0, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"});
        (lib.*c.op)(0, c.n);
        EXPECT_EQ(Names(lib, 0), c.order);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(ShapeLibTest, ItemsMoveBetweenCategoriesAndCategoriesGrowOnDemand)
{
    ShapeLib lib;
    lib.AddCat("A");
    AddNamedItems(lib, 0, {"a", "b"});
    AddNamedItems(lib, 1, {"c"});  // category 1 is made on the way
    ASSERT_EQ(lib.CountCats(), 2);
    // Item b of category 0 moves to the front of category 1, ahead of c.
    lib.MoveShapeToCat(0, 1, 1);
    EXPECT_EQ(Names(lib, 0), "a");
    EXPECT_EQ(Names(lib, 1), "b c");
    // Category 5 is more than one past the last, so unlike category 1 above it is not made. The
    // call fails with this text and adds no category.
    EXPECT_EQ(lib.AddShape(SquareOutline(), 5).Text(), "ncat>sz");
    EXPECT_EQ(lib.CountCats(), 2);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ShapeLibTest, IndexesOutOfRangeFailTheirTracedChecks)
{
    ShapeLib lib;
    lib.AddCat("A");
    AddNamedItems(lib, 0, {"a"});
    // An index out of range gives nullptr and a report of the failed check that names the bound.
    EXPECT_EQ(lib.GetShape(0, 1), nullptr);
    EXPECT_TRUE(Reported("n<CountShapes(cat)"));
    EXPECT_EQ(lib.GetShape(0, -1), nullptr);
    EXPECT_EQ(lib.GetShape(-1, 0), nullptr);
    EXPECT_EQ(lib.GetShape(1, 0), nullptr);
    EXPECT_TRUE(Reported("cat<CountCats()"));
    // Reports are cleared so that the next check can be traced to the next call alone.
    reports.clear();
    lib.MoveShapeUp(3, 0);
    EXPECT_TRUE(Reported("c < CountCats()"));
    reports.clear();
    lib.MoveShapeToCat(0, 0, 2);
    EXPECT_TRUE(Reported("(c < CountCats()) && (c0 < CountCats())"));
    // A move to a category that does not exist leaves the item where it was.
    EXPECT_EQ(Names(lib, 0), "a");
}

TEST_F(ShapeLibTest, SelectionBecomesOneNormalisedItem)
{
    PqScene doc;
    // The library reads the selection through this global, so it is reset before the test ends.
    StBase::gscene = &doc;
    // Two squares side by side: 0..100 and 200..300 wide, 100 high, red with a stroke.
    for (int i = 0; i < 2; i++) {
        PqShape* s = doc.objs.push_back(ShapeAt(Rect(i * 200, 0, i * 200 + 100, 100), Vec3(0, 240, 120)));
        s->stroke.enable = 1;
        s->selected = 1;
    }
    doc.objs.push_back(ShapeAt(Rect(500, 500, 600, 600)));  // not selected
    // Drawing first makes the view valid, so that the later check can show that adding the
    // selection invalidated it.
    DrawView(doc);
    ShapeLib lib;
    lib.AddCat("A");
    AddNamedItems(lib, 0, {"a"});
    // Inserted at index 0, so a moves to index 1. The second call inserts at 2, the end of the
    // three items.
    lib.AddSelShape(0, 0);
    lib.AddSelShape(0, 2);  // at the end
    ASSERT_EQ(lib.CountShapes(0), 3);
    EXPECT_FALSE(doc.IsViewValid());
    PqGroup* g = dynamic_cast<PqGroup*>(lib.GetShape(0, 0));
    ASSERT_TRUE(g);
    ASSERT_EQ(g->GetCount(), 2);
    EXPECT_EQ(lib.GetShape(0, 1)->objname, "a");
    // At a view of 1000 the item is 1000 wide and centred.
    const Mat4 v = Mat4::Scale(1000);
    // Invalidating forces Update to recompute the boxes at this view.
    g->Invalidate();
    g->Update(v, v, v);
    const Rect b0 = g->objs[0]->obox, b1 = g->objs[1]->obox;
    EXPECT_NEAR(b0.left / 64.0, -500, 1);
    EXPECT_NEAR(b1.right / 64.0, 500, 1);
    EXPECT_NEAR((b0.top + b0.bottom) / 128.0, 0, 1);
    EXPECT_NEAR((b0.bottom - b0.top) / 64.0, 1000.0 / 3, 1);
    // Styles are those of a plain shape.
    PqShape plain;
    // The stroke and the red fill are not kept; every child has the styles of a new shape.
    for (PqObj* o : g->objs) EXPECT_TRUE(o->StylesEqual(&plain));

    for (PqObj* o : doc.objs) o->selected = 0;
    doc.objs[2]->selected = 1;
    lib.AddSelShape(0, 0);
    // A single selected object is stored as itself, not wrapped in a group.
    EXPECT_EQ(lib.GetShape(0, 0)->type, PQO_SHAPE);  // one object is its own item
    StBase::gscene = nullptr;
    EXPECT_TRUE(reports.empty());
}
