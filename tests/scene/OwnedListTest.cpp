/*
 * Tests OwnedList<PqObj> with Counted leaves, which raise a shared counter when built and lower it
 * when destroyed. Each test can then check two things at once: the order of the elements, read off
 * their one-letter names, and that the list destroyed exactly the elements that left it, no more
 * and no fewer. The cases cover edits in place, transfers of ownership out of and between lists,
 * and reading the list through pointers and iterators.
 */
#include "scene/OwnedList.h"

#include "SceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// A leaf that keeps count of the leaves alive, so that a leak or a second delete shows.
class Counted : public Leaf {
public:
    // The counter is a reference into the fixture, which outlives the test body, so elements kept
    // after their list is gone still lower it correctly.
    Counted(int& alive, const std::string& name) : Leaf(PQO_SHAPE, name), alive_(alive) { alive_++; }
    ~Counted() override { alive_--; }

private:
    int& alive_;
};

class OwnedListTest : public testing::Test {
protected:
    // Elements named by the letters of names, in order.
    void Fill(OwnedList<PqObj>& list, const std::string& names)
    {
        // One character per element makes Names a string of the order, e.g. "abcd" for four
        // pushes.
        for (char c : names) list.push_back(std::make_unique<Counted>(alive, std::string(1, c)));
    }
    static std::string Names(const OwnedList<PqObj>& list)
    {
        std::string s;
        for (const PqObj* o : list) s += o->objname;
        return s;
    }

    int alive = 0;
};

TEST_F(OwnedListTest, EditsKeepTheOrderAndDestroyOnlyWhatGoes)
{
    struct Case {
        const char* what;
        void (*edit)(OwnedList<PqObj>&);
        const char* after;
    };
    // The move results show the element ending at the target index of the result: move(0, 2) on
    // abcd gives bcad, move(3, 0) gives dabc. erase_if drops the elements its predicate accepts,
    // so only c stays.
    const Case cases[] = {
        {"erase", [](OwnedList<PqObj>& l) { l.erase(1); }, "acd"},
        {"erase_if", [](OwnedList<PqObj>& l) { l.erase_if([](const PqObj* o) { return o->objname != "c"; }); }, "c"},
        {"swap", [](OwnedList<PqObj>& l) { l.swap(0, 3); }, "dbca"},
        {"move down the list", [](OwnedList<PqObj>& l) { l.move(0, 2); }, "bcad"},
        {"move up the list", [](OwnedList<PqObj>& l) { l.move(3, 0); }, "dabc"},
        {"move to the end", [](OwnedList<PqObj>& l) { l.move(1, 3); }, "acdb"},
        {"take and insert", [](OwnedList<PqObj>& l) { l.insert(1, l.take(3)); }, "adbc"},
        {"clear", [](OwnedList<PqObj>& l) { l.clear(); }, ""},
    };
    for (const Case& c : cases) {
        {
            OwnedList<PqObj> list;
            Fill(list, "abcd");
            c.edit(list);
            EXPECT_EQ(Names(list), c.after) << c.what;
            // alive equal to the size means the edit destroyed only what it removed and leaked
            // nothing.
            EXPECT_EQ(alive, static_cast<int>(list.size())) << c.what;
        }
        EXPECT_EQ(alive, 0) << c.what << ": the list destroys what it holds";
    }
}

TEST_F(OwnedListTest, ReplaceDestroysTheOldElementAndKeepsTheNew)
{
    OwnedList<PqObj> list;
    Fill(list, "ab");
    // replace answers the new element; alive staying 2 shows the old a was destroyed, not leaked.
    PqObj* put = list.replace(0, std::make_unique<Counted>(alive, "x"));
    EXPECT_EQ(list[0], put);
    EXPECT_EQ(Names(list), "xb");
    EXPECT_EQ(alive, 2);
}

TEST_F(OwnedListTest, TakenElementsBelongToTheCaller)
{
    std::unique_ptr<PqObj> out;
    {
        OwnedList<PqObj> list;
        Fill(list, "abc");
        // After take, the list no longer owns b, so destroying the list leaves alive at 1.
        out = list.take(1);
        EXPECT_EQ(Names(list), "ac");
    }
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(out->objname, "b");
}

TEST_F(OwnedListTest, SpliceMovesEveryElementAcross)
{
    OwnedList<PqObj> into, from;
    Fill(into, "ab");
    Fill(from, "xyz");
    // splice answers how many it moved: three inserted at index 1 of ab give axyzb and empty the
    // source.
    EXPECT_EQ(into.splice(1, from), 3u);
    EXPECT_EQ(Names(into), "axyzb");
    EXPECT_TRUE(from.empty());
    EXPECT_EQ(alive, 5);
    OwnedList<PqObj> none;
    // Index 5 equals the size here; an empty source moves nothing and leaves the list as it was.
    EXPECT_EQ(into.splice(5, none), 0u);
    EXPECT_EQ(Names(into), "axyzb");
}

TEST_F(OwnedListTest, DrainHandsOverEveryElementInOrder)
{
    OwnedList<PqObj> list, kept;
    Fill(list, "abcd");
    std::string seen;
    // The callback owns each element it receives; a and c are dropped inside it and destroyed, so
    // alive ends at 2.
    list.drain([&](std::unique_ptr<PqObj> o) {
        seen += o->objname;
        EXPECT_TRUE(list.empty()) << "the list lets go before the first call";
        if (o->objname == "b" || o->objname == "d") kept.push_back(std::move(o));
    });
    EXPECT_EQ(seen, "abcd");
    EXPECT_EQ(Names(kept), "bd");
    EXPECT_EQ(alive, 2) << "what f does not keep goes";
}

TEST_F(OwnedListTest, ReadsLikeAListOfPointers)
{
    OwnedList<PqObj> list;
    Fill(list, "abc");
    PqObj* b = list[1];
    EXPECT_EQ(list.IndexOf(b), 1u);
    // A pointer not in the list gives the size as its index.
    EXPECT_EQ(list.IndexOf(nullptr), list.size());
    EXPECT_EQ(std::find(list.begin(), list.end(), b) - list.begin(), 1);
    EXPECT_EQ(list.front()->objname + list.back()->objname, "ac");
    const std::vector<const PqObj*> copy(list.begin(), list.end());
    EXPECT_EQ(copy[2], list[2]);
}

} // namespace
