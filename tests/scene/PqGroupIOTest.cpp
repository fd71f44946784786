/*
 * Tests how PqGroup trees are stored to and loaded from its binary record format, and imported
 * from JSON. Stored writes an object into a fresh memory file and returns the bytes, and LoadFrom
 * reads them back into a group. The damage cases patch 4-byte little-endian fields at known
 * offsets. Malformed input must make Load return 0, or throw ArchiveError when the stream ends
 * early or a count is too large, without raising a report.
 */
#include "SceneFixture.h"

#include "platform/FileError.h"

#include <cstring>
#include <memory>

namespace {

using PqGroupIOTest = SceneTest;

std::vector<uint8_t> Stored(PqObj& o)
{
    MemFile f;
    Archive ar(f, Archive::Store);
    // Store is expected to return 1. The bytes are taken from the memory file afterwards.
    EXPECT_EQ(o.Store(ar), 1);
    return f.Detach();
}

int LoadFrom(PqGroup& g, std::vector<uint8_t> bytes)
{
    MemFile f(std::move(bytes));
    Archive ar(f, Archive::Load);
    return g.Load(ar);
}

// Appends a leaf of the given type to g, sets its text and returns it.
Leaf* AddLeaf(PqGroup& g, int type, const char* name, const char* text = "")
{
    Leaf* l = g.objs.push_back(std::make_unique<Leaf>(type, name));
    l->text = text;
    return l;
}

// A document of a shape, a group holding a text and a picture, and a text.
void MakeTree(PqGroup& doc)
{
    AddLeaf(doc, PQO_SHAPE, "s")->blend = PQB_INTERSECT;
    auto* g = doc.objs.push_back(std::make_unique<PqGroup>());
    g->objname = "inner";
    g->matrix = Mat4::Scale(40, 20);
    g->glitter.enable = 1;
    AddLeaf(*g, PQO_TEXT, "t", "hello");
    AddLeaf(*g, PQO_BITMAP, "p");
    AddLeaf(doc, PQO_TEXT, "t2", "world");
}

TEST_F(PqGroupIOTest, RecordRoundTrips)
{
    PqGroup doc;
    MakeTree(doc);
    PqGroup back;
    ASSERT_EQ(LoadFrom(back, Stored(doc)), 1);
    EXPECT_TRUE(back.IsEqual(&doc));
    EXPECT_EQ(static_cast<Leaf*>(back.objs[2])->text, "world");
    EXPECT_TRUE(reports.empty());
}

TEST_F(PqGroupIOTest, EmptyObjectsAreDroppedOnStoreAndEmptyTextsOnLoad)
{
    PqGroup doc;
    MakeTree(doc);
    // The shape flagged empty is removed from the live document while storing. The blank text is
    // stored but dropped while loading, leaving s, inner and t2.
    AddLeaf(doc, PQO_SHAPE, "gone")->empty = 1;
    AddLeaf(doc, PQO_TEXT, "blank");  // no characters, but not yet marked empty
    const std::vector<uint8_t> bytes = Stored(doc);
    EXPECT_EQ(doc.objs.size(), 4u);  // the empty shape went at once
    PqGroup back;
    ASSERT_EQ(LoadFrom(back, bytes), 1);
    ASSERT_EQ(back.objs.size(), 3u);
    EXPECT_EQ(back.objs[2]->objname, "t2");
}

TEST_F(PqGroupIOTest, DamagedRecordsFailWithoutReport)
{
    PqGroup doc;
    AddLeaf(doc, PQO_SHAPE, "s");
    const std::vector<uint8_t> good = Stored(doc);
    // Layout: base record (version, name, blend, matrix, reflection 20, gloss 72), version,
    // count, then per child its type code.
    const size_t base = 4 + 1 + 4 + 64 + 20 + 72;
    struct Case {
        const char* what;
        size_t at;
        int32_t value;
    };
    const Case cases[] = {
        {"group version 2", base, 2},
        {"group version -1", base, -1},
        {"negative count", base + 4, -3},
        {"type code 3", base + 8, 3},
        {"type code -2", base + 8, -2},
        {"child version 2", base + 12, 2},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        // Writes value as four little-endian bytes at the case's offset, keeping the rest of the
        // record intact.
        for (int i = 0; i < 4; i++) bad[c.at + i] = static_cast<uint8_t>(static_cast<uint32_t>(c.value) >> (8 * i));
        PqGroup g;
        EXPECT_EQ(LoadFrom(g, bad), 0) << c.what;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(PqGroupIOTest, TruncatedRecordThrows)
{
    PqGroup doc;
    MakeTree(doc);
    const std::vector<uint8_t> bytes = Stored(doc);
    // Every proper prefix, including the empty one, runs out of data partway and must throw, never
    // return.
    for (size_t n = 0; n < bytes.size(); n++) {
        PqGroup g;
        EXPECT_THROW(LoadFrom(g, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(n))),
                     ArchiveError)
            << n;
    }
}

TEST_F(PqGroupIOTest, DeepNestingIsRefused)
{
    auto nested = [](int depth) {
        auto top = std::make_unique<PqGroup>();
        PqGroup* g = top.get();
        for (int i = 0; i < depth; i++) g = g->objs.push_back(std::make_unique<PqGroup>());
        AddLeaf(*g, PQO_SHAPE, "x");
        return top;
    };
    PqGroup ok, deep;
    // kMaxDepth groups nested inside the top group still load, and one more level is refused.
    EXPECT_EQ(LoadFrom(ok, Stored(*nested(PqGroup::kMaxDepth))), 1);
    EXPECT_EQ(LoadFrom(deep, Stored(*nested(PqGroup::kMaxDepth + 1))), 0);
    // A crafted stream that claims a group inside a group without end.
    std::vector<uint8_t> bytes;
    {
        PqGroup one;
        const std::vector<uint8_t> head = Stored(one);  // base record, version, count 0
        for (int i = 0; i < 1000; i++) {
            // Each repeat drops the stored count 0 and appends count 1 and type -1, which loads as
            // a group. The 1000 levels pass the depth limit before the bytes run out, so Load
            // returns 0 rather than throwing.
            bytes.insert(bytes.end(), head.begin(), head.end() - 4);
            const uint8_t more[8] = {1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff};  // count 1, type -1
            bytes.insert(bytes.end(), more, more + 8);
        }
    }
    PqGroup crafted;
    EXPECT_EQ(LoadFrom(crafted, bytes), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(PqGroupIOTest, RecordsOfTooManyObjectsAreRefused)
{
    // A group record of n shapes: its head with the count patched, then n shape records.
    auto flat = [](int n) {
        PqGroup one;
        std::vector<uint8_t> bytes = Stored(one);
        // Overwrites the trailing child count in host byte order, then appends n pairs of shape
        // type code and shape record.
        std::memcpy(bytes.data() + bytes.size() - 4, &n, 4);
        Leaf leaf(PQO_SHAPE, "x");
        const std::vector<uint8_t> rec = Stored(leaf);
        const int32_t type = PQO_SHAPE;
        for (int i = 0; i < n; i++) {
            bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&type), reinterpret_cast<const uint8_t*>(&type) + 4);
            bytes.insert(bytes.end(), rec.begin(), rec.end());
        }
        return bytes;
    };
    PqGroup most, more;
    EXPECT_EQ(LoadFrom(most, flat(PqGroup::kMaxObjects)), 1);
    EXPECT_EQ(most.GetCount(), PqGroup::kMaxObjects);
    most.DeleteAll();
    // Refused as too large, whole: nothing of it is kept.
    ArchiveError::Cause cause = ArchiveError::EndOfFile;
    try {
        LoadFrom(more, flat(PqGroup::kMaxObjects + 1));
    } catch (const ArchiveError& e) {
        cause = e.cause();
    }
    EXPECT_EQ(cause, ArchiveError::TooLarge);
    // The refused load keeps none of the shapes it counted.
    EXPECT_EQ(more.GetCount(), 0);
    // The count alone refuses it: the records it counts are not read (here they are not
    // even there).
    PqGroup head;
    std::vector<uint8_t> bytes = Stored(head);
    const int32_t many = 2000000000;
    // The count alone triggers TooLarge: no child records follow, yet no EndOfFile is reached.
    std::memcpy(bytes.data() + bytes.size() - 4, &many, 4);
    cause = ArchiveError::EndOfFile;
    try {
        LoadFrom(head, bytes);
    } catch (const ArchiveError& e) {
        cause = e.cause();
    }
    EXPECT_EQ(cause, ArchiveError::TooLarge);
    EXPECT_TRUE(reports.empty());
}

// The loaded tree: G(...) a group, S/T/B a shape, text or picture with what it read from "d",
// "/3" after an object with composition code 3.
std::string Tree(const PqGroup& g)
{
    std::string s;
    for (const PqObj* o : g.objs) {
        if (!s.empty()) s += ",";
        if (o->type == PQO_GROUP) {
            s += "G(" + Tree(*static_cast<const PqGroup*>(o)) + ")";
        } else {
            s += o->type == PQO_TEXT ? "T" : o->type == PQO_SHAPE ? "S" : "B";
            s += static_cast<const Leaf*>(o)->text;
        }
        if (o->blend) s += "/" + std::to_string(o->blend);
    }
    return s;
}

TEST_F(PqGroupIOTest, JsonImport)
{
    const char* bb = R"("bb":{"v0":{"x":0,"y":0},"v1":{"x":100,"y":50}})";
    struct Case {
        std::string json;
        int result;
        const char* tree;  // what was read, also after a failure
    };
    // "typ" 1 reads a shape, 2 a text, and 0, -1 or a missing "typ" a group, while an unknown kind
    // such as 7 is skipped. A non-numeric or out-of-range "typ" fails, but 1.5 is read as 1. A
    // shape whose "pat" holds a non-empty group and a numeric "bb" box becomes a group of the
    // shape and the pattern children, each with code 3. When a child fails, what was read before
    // it stays in the tree.
    const Case cases[] = {
        {R"({"obj":[{"typ":1,"d":"a"},{"typ":2,"d":"b"},{"typ":0},{"typ":-1}]})", 1, "Sa,Tb,G(),G()"},
        {R"({"obj":[{"d":"a"}]})", 1, "G()"},                                  // missing "typ": group
        {R"({"obj":[{"typ":7,"d":"a"},{"typ":1,"d":"b"}]})", 1, "Sb"},         // unknown kinds are skipped
        {R"({"obj":[{"typ":1,"d":"a","pat":null}]})", 1, "Sa"},
        {R"({"obj":[{"typ":1,"d":"a","pat":3}]})", 1, "Sa"},
        {R"({"obj":[{"typ":0,"obj":[{"typ":1,"d":"x"},{"typ":0,"obj":[]}]}]})", 1, "G(Sx,G())"},
        {R"({"obj":[{"typ":1,"d":"a","pat":{"g":{"obj":[{"typ":1,"d":"p"},{"d":"q"}]}},)" + std::string(bb) + "}]}",
         1, "G(Sa,Sp/3,Sq/3)"},
        {R"({})", 1, ""},
        {R"({"obj":[{"typ":"1","d":"a"}]})", 0, ""},       // "typ" not a number
        {R"({"obj":[{"typ":true,"d":"a"}]})", 0, ""},
        {R"({"obj":[{"typ":1e12,"d":"a"}]})", 0, ""},
        {R"({"obj":[{"typ":1.5,"d":"a"}]})", 1, "Sa"},
        {R"({"obj":[{"typ":1,"d":"a"},{"typ":1}]})", 0, "Sa,S"},  // the child's own load fails
        {R"({"obj":[{"typ":0,"obj":[{"typ":1}]}]})", 0, "G(S)"},
        {R"({"obj":{"typ":1}})", 0, ""},
        {R"({"obj":[5]})", 0, ""},
        {R"([1,2])", 0, ""},
        {R"({"obj":[{"typ":1,"d":"a","pat":{"g":{"obj":[]}},)" + std::string(bb) + "}]}", 0, ""},
        {R"({"obj":[{"typ":1,"d":"a","pat":{"g":{}},)" + std::string(bb) + "}]}", 0, ""},
        {R"({"obj":[{"typ":1,"d":"a","pat":{"g":{"obj":[{"d":"p"}]}}}]})", 0, ""},  // no box
        {R"({"obj":[{"typ":1,"d":"a","pat":{"g":{"obj":[{"d":"p"}]}},"bb":{"v0":{"x":"0","y":0},"v1":{"x":1,"y":1}}}]})",
         0, ""},
        {R"({"obj":[{"typ":1,"d":"a","pat":{"g":{"obj":[7]}},)" + std::string(bb) + "}]}", 0, "G(Sa,S)"},
    };
    for (const Case& c : cases) {
        Json::Value v;
        ASSERT_TRUE(Json::Reader().parse(c.json, v)) << c.json;
        PqGroup g;
        EXPECT_EQ(g.LoadJson(v), c.result) << c.json;
        EXPECT_EQ(Tree(g), c.tree) << c.json;
    }
    EXPECT_TRUE(reports.empty());
}

// The pattern group's unit square is mapped onto the "bb" box, here (10, 20)-(110, 70).
TEST_F(PqGroupIOTest, JsonPatternGroupIsPlacedOnItsBox)
{
    Json::Value v;
    ASSERT_TRUE(Json::Reader().parse(
        R"({"obj":[{"typ":1,"d":"a","pat":{"g":{"obj":[{"d":"p"}]}},"bb":{"v0":{"x":10,"y":20},"v1":{"x":110,"y":70}}}]})",
        v));
    PqGroup g;
    ASSERT_EQ(g.LoadJson(v), 1);
    ExpectUnitSquareAt(g.objs[0]->matrix, 10, 20, 110, 70);
}

TEST_F(PqGroupIOTest, JsonNestingIsBounded)
{
    auto nested = [](int depth) {
        std::string s = R"({"obj":[{"typ":1,"d":"x"}]})";
        // Each step wraps the previous document as the only child of a new group object.
        for (int i = 0; i < depth; i++) s = R"({"obj":[{"typ":0,)" + s.substr(1) + "]}";
        Json::Value v;
        Json::CharReaderBuilder b;
        // The reader's stack limit is raised so the JSON parse itself accepts deep input, leaving
        // the depth check to LoadJson.
        b["stackLimit"] = 100000;
        std::string err;
        std::unique_ptr<Json::CharReader> r(b.newCharReader());
        EXPECT_TRUE(r->parse(s.data(), s.data() + s.size(), &v, &err)) << err;
        return v;
    };
    PqGroup ok, deep;
    EXPECT_EQ(ok.LoadJson(nested(PqGroup::kMaxDepth)), 1);
    // One level past kMaxDepth is already refused, and so is a far deeper tree of 1000 levels.
    EXPECT_EQ(deep.LoadJson(nested(PqGroup::kMaxDepth + 1)), 0);
    EXPECT_EQ(deep.LoadJson(nested(1000)), 0);
}

} // namespace
