/*
 * Tests the editing operations of PqGroup on flat and nested trees built by the SceneTest fixture.
 * They cover stacking, grouping, ungrouping, duplicating, deleting, selecting, copying, comparing,
 * transforming and creating children. Order prints a tree with selected objects in capitals, and
 * groups as G[...] or g[...] by their own selection flag. Each case builds a fresh group, so the
 * moves do not affect each other.
 */
#include "SceneFixture.h"

#include <memory>

namespace {

using PqGroupEditTest = SceneTest;

// Each row: the selection as a bit string (bottom first), then the stacking after each of the
// four moves (names of selected children in capitals) and the four Can* answers.
TEST_F(PqGroupEditTest, StackingOrder)
{
    struct Case {
        const char* sel;
        const char* toBack;
        const char* toFront;
        const char* backward;
        const char* forward;
        int canBack, canFront, canBackward, canForward;
    };
    // Traced for "01010" (b and d selected): SendBackward moves b below a and d below c, giving
    // "BaDce". BringForward moves b above c and d above e, giving "acBeD". A selected block
    // already at the bottom or top cannot move further that way, so the matching Can* answer is 0.
    const Case cases[] = {
        {"00000", "abcde", "abcde", "abcde", "abcde", 0, 0, 0, 0},
        {"11111", "ABCDE", "ABCDE", "ABCDE", "ABCDE", 0, 0, 0, 0},
        {"10000", "Abcde", "bcdeA", "Abcde", "bAcde", 0, 1, 0, 1},
        {"00001", "Eabcd", "abcdE", "abcEd", "abcdE", 1, 0, 1, 0},
        {"01010", "BDace", "aceBD", "BaDce", "acBeD", 1, 1, 1, 1},
        {"01110", "BCDae", "aeBCD", "BCDae", "aeBCD", 1, 1, 1, 1},
        {"10001", "AEbcd", "bcdAE", "AbcEd", "bAcdE", 1, 1, 1, 1},
        {"11000", "ABcde", "cdeAB", "ABcde", "cABde", 0, 1, 0, 1},
        {"1", "A", "A", "A", "A", 0, 0, 0, 0},
    };
    using Move = void (PqGroup::*)();
    for (const Case& c : cases) {
        const std::pair<Move, const char*> moves[] = {{&PqGroup::SendToBack, c.toBack},
                                                      {&PqGroup::BringToFront, c.toFront},
                                                      {&PqGroup::SendBackward, c.backward},
                                                      {&PqGroup::BringForward, c.forward}};
        // Each move runs on a fresh group so the expected stacking depends only on the selection
        // string.
        for (const auto& [move, expected] : moves) {
            PqGroup g;
            Fill(g, c.sel);
            (g.*move)();
            EXPECT_EQ(Order(g), expected) << c.sel;
        }
        PqGroup g;
        Fill(g, c.sel);
        EXPECT_EQ(g.CanSendToBack(), c.canBack) << c.sel;
        EXPECT_EQ(g.CanBringToFront(), c.canFront) << c.sel;
        EXPECT_EQ(g.CanSendBackward(), c.canBackward) << c.sel;
        EXPECT_EQ(g.CanBringForward(), c.canForward) << c.sel;
    }
}

TEST_F(PqGroupEditTest, GroupSelectedTakesThePlaceOfTheTopmost)
{
    PqGroup doc;
    Fill(doc, "01010");
    doc.objs[1]->rect = Rect(10, 20, 30, 60);
    doc.objs[3]->rect = Rect(50, 0, 70, 40);
    ASSERT_EQ(doc.CanGroup(), 1);
    doc.GroupSelected(2.0f);
    // The new group holds b and d in their old order and takes the stacking place of d, the
    // topmost selected.
    EXPECT_EQ(Order(doc), "acG[BD]e");
    EXPECT_TRUE(reports.empty());
    // The unit square maps onto the device bounds (10, 0)-(70, 60), halved back to document pixels.
    ExpectUnitSquareAt(doc.objs[2]->matrix, 5, 0, 35, 30);
}

TEST_F(PqGroupEditTest, GroupSelectedNeedsTwo)
{
    PqGroup doc;
    // One selected child is not enough to group: CanGroup is 0 and GroupSelected leaves the order
    // unchanged.
    Fill(doc, "0100");
    EXPECT_EQ(doc.CanGroup(), 0);
    doc.GroupSelected(1.0f);
    EXPECT_EQ(Order(doc), "aBcd");
}

TEST_F(PqGroupEditTest, GroupedBoundsFollowCompositionCodes)
{
    PqGroup doc;
    Fill(doc, "111");
    // The running rectangle starts at (0, 0, 100, 100). The clipping child intersects it to (50,
    // 50, 100, 100), and the knockout child's large rect is ignored, so the group's unit square
    // lands on (50, 50)-(100, 100).
    doc.objs[0]->rect = Rect(0, 0, 100, 100);
    doc.objs[1]->rect = Rect(50, 50, 200, 200);
    doc.objs[1]->blend = PQB_CLIP;  // shrinks the running rectangle
    doc.objs[2]->rect = Rect(-500, -500, 500, 500);
    doc.objs[2]->blend = PQB_KNOCKOUT;  // adds nothing
    doc.GroupSelected(1.0f);
    ExpectUnitSquareAt(doc.objs[0]->matrix, 50, 50, 100, 100);
}

TEST_F(PqGroupEditTest, UngroupDissolvesSelectedGroupsOfAnySize)
{
    PqGroup doc;
    Fill(doc, "0");
    auto* g = doc.objs.push_back(std::make_unique<PqGroup>());
    Fill(*g, "10");
    g->objs[0]->objname = "b";
    g->objs[1]->objname = "c";
    g->selected = 1;
    auto* one = doc.objs.push_back(std::make_unique<PqGroup>());  // a single child, as loading and storing can leave
    Fill(*one, "1");
    one->objs[0]->objname = "d";
    one->selected = 1;
    auto* kept = doc.objs.push_back(std::make_unique<PqGroup>());
    Fill(*kept, "0");
    kept->objs[0]->objname = "e";
    EXPECT_EQ(Order(doc), "aG[Bc]G[D]g[e]");
    ASSERT_EQ(doc.CanUngroup(), 1);
    // Each selected group is replaced in place by its children, whatever their number. Unselected
    // groups stay, so no selected group remains and CanUngroup becomes 0.
    doc.Ungroup();
    EXPECT_EQ(Order(doc), "aBcDg[e]");  // children keep their selection
    EXPECT_EQ(doc.CanUngroup(), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(PqGroupEditTest, UngroupLeavesNestedGroups)
{
    PqGroup doc;
    auto* outer = doc.objs.push_back(std::make_unique<PqGroup>());
    auto* inner = outer->objs.push_back(std::make_unique<PqGroup>());
    Fill(*inner, "11");
    Fill(*outer, "1");
    outer->objs[1]->objname = "c";
    // SetSelected(1) marks outer and everything inside it. Ungroup then dissolves only the outer
    // level and leaves inner as a selected group.
    outer->SetSelected(1);
    doc.Ungroup();
    EXPECT_EQ(Order(doc), "G[AB]C");
}

TEST_F(PqGroupEditTest, DuplicateSelected)
{
    PqGroup doc;
    Fill(doc, "0101");
    doc.objs[1]->matrix = Mat4::Translate(5, 7);
    doc.objs[1]->blend = PQB_ADD;
    // Each copy goes directly above its original, moved by 10 in x and y, and keeps the
    // composition code. The copies become selected and the originals are deselected, as "abBcdD"
    // shows.
    doc.DuplicateSelected();
    EXPECT_EQ(Order(doc), "abBcdD");
    ASSERT_EQ(doc.objs.size(), 6u);
    const PqObj* copy = doc.objs[2];
    EXPECT_NE(copy, doc.objs[1]);
    EXPECT_EQ(copy->blend, PQB_ADD);
    // The copy of b moves from 5 to 15 while b stays at 5. The copy of d, from an identity matrix,
    // sits at 10.
    EXPECT_FLOAT_EQ(copy->matrix.At(3, 0), 15.0f);
    EXPECT_FLOAT_EQ(copy->matrix.At(3, 1), 17.0f);
    EXPECT_FLOAT_EQ(doc.objs[1]->matrix.At(3, 0), 5.0f);
    EXPECT_FLOAT_EQ(doc.objs[5]->matrix.At(3, 0), 10.0f);
}

TEST_F(PqGroupEditTest, DeleteSelectedKeepsTheOrder)
{
    PqGroup doc;
    Fill(doc, "10110");
    doc.DeleteSelected();
    EXPECT_EQ(Order(doc), "be");
}

TEST_F(PqGroupEditTest, SelectOnly)
{
    PqGroup doc;
    auto* g = doc.objs.push_back(std::make_unique<PqGroup>());
    Fill(*g, "00");
    Fill(doc, "00");
    doc.objs[1]->objname = "c";
    doc.objs[2]->objname = "d";
    PqObj* a = g->objs[0];
    PqObj* c = doc.objs[1];

    // Selecting a group selects it and all its children.
    doc.SelectOnly(g);
    EXPECT_EQ(Order(doc), "G[AB]cd");
    doc.SelectOnly(c);  // clears the group's own flag as well as its children's
    EXPECT_EQ(Order(doc), "g[ab]Cd");
    // Selecting a nested child also sets the flags of the groups on the path to it, including doc
    // itself, but not its sibling.
    doc.SelectOnly(a);
    EXPECT_EQ(Order(doc), "G[Ab]cd");
    EXPECT_EQ(doc.selected, 1);
    EXPECT_EQ(doc.CountSelected(-1), 1);
    EXPECT_EQ(doc.SelCount(), 1);
    doc.SelectOnly(nullptr);
    EXPECT_EQ(Order(doc), "g[ab]cd");
    EXPECT_EQ(doc.selected, 0);
}

TEST_F(PqGroupEditTest, EmptyGroupStaysUnselected)
{
    PqGroup doc;
    auto* g = doc.objs.push_back(std::make_unique<PqGroup>());
    Fill(doc, "0");
    // SetSelected skips a group without children, so it stays unselected while the leaf beside it
    // is selected.
    doc.SetSelected(1);
    EXPECT_EQ(g->selected, 0);
    EXPECT_EQ(doc.objs[1]->selected, 1);
    EXPECT_EQ(doc.IsCached(), 0);
    doc.objs[1]->cached = 1;
    EXPECT_EQ(doc.IsCached(), 1);  // an empty group counts as cached
}

TEST_F(PqGroupEditTest, CountsAndSelectionRectangle)
{
    PqGroup g;
    Fill(g, "110");
    g.objs[0]->type = PQO_TEXT;
    g.objs[0]->rect = Rect(0, 0, 10, 10);
    g.objs[1]->rect = Rect(5, 5, 20, 20);
    g.objs[1]->blend = PQB_CLIP;
    g.objs[2]->rect = Rect(100, 100, 200, 200);
    // CountSelected(-1) counts selected objects of any type, and a type code counts only that
    // type.
    EXPECT_EQ(g.CountSelected(-1), 2);
    EXPECT_EQ(g.CountSelected(PQO_TEXT), 1);
    EXPECT_EQ(g.CountSelected(PQO_BITMAP), 0);
    // For a plain group, b's clipping rect intersects a's to give (5, 5, 10, 10). For a scene the
    // same two rects are united into (0, 0, 20, 20). The unselected c is left out in both cases.
    EXPECT_EQ(g.GetSelRect(), Rect(5, 5, 10, 10));  // a group folds by composition code
    g.type = PQO_SCENE;
    EXPECT_EQ(g.GetSelRect(), Rect(0, 0, 20, 20));  // the document shows the whole selection
    EXPECT_EQ(g.FirstShape(), g.objs[0]);
}

TEST_F(PqGroupEditTest, DeepCopyAndComparison)
{
    PqGroup src;
    auto* inner = src.objs.push_back(std::make_unique<PqGroup>());
    Fill(*inner, "10");
    Fill(src, "01");
    src.objs[2]->type = PQO_TEXT;
    static_cast<Leaf*>(src.objs[2])->text = "hello";
    src.objname = "doc";
    src.cached = 1;

    PqGroup dst;
    // CopyTo builds new child objects rather than sharing pointers, and resets cached.
    src.CopyTo(&dst);
    EXPECT_EQ(dst.cached, 0);
    ASSERT_EQ(dst.objs.size(), 3u);
    EXPECT_NE(dst.objs[0], src.objs[0]);
    EXPECT_EQ(Order(dst), Order(src));
    EXPECT_TRUE(dst.IsEqual(&src));
    // Changing a leaf's text two levels down breaks equality, so IsEqual compares the whole tree.
    static_cast<Leaf*>(static_cast<PqGroup*>(dst.objs[0])->objs[1])->text = "changed";
    EXPECT_FALSE(dst.IsEqual(&src));

    PqGroup sel;
    // CopySelectedTo keeps the group's own name and copies only the selected objects.
    src.CopySelectedTo(&sel);
    EXPECT_EQ(sel.objname, "doc");
    EXPECT_EQ(Order(sel), "B");
    PqGroup shorter;
    src.CopyChildrenTo(&shorter);
    shorter.objname = "doc";
    // The same children minus the last one are not equal, so a shorter child list is told apart.
    shorter.objs.erase(shorter.objs.size() - 1);
    EXPECT_FALSE(shorter.IsEqual(&src));
}

TEST_F(PqGroupEditTest, TransformReachesEveryChild)
{
    PqGroup doc;
    Fill(doc, "10");
    // TransformSelected changes only the selected child's matrix.
    doc.TransformSelected(Mat4::Identity(), Mat4::Translate(1, 0));
    EXPECT_FLOAT_EQ(doc.objs[0]->matrix.At(3, 0), 1.0f);
    EXPECT_FLOAT_EQ(doc.objs[1]->matrix.At(3, 0), 0.0f);
    // Transform moves the group's own matrix and every child's matrix, not only the selected ones.
    doc.Transform(Mat4::Translate(0, 2));
    EXPECT_FLOAT_EQ(doc.matrix.At(3, 1), 2.0f);
    EXPECT_FLOAT_EQ(doc.objs[1]->matrix.At(3, 1), 2.0f);
}

TEST_F(PqGroupEditTest, FactoryRefusesUnknownCodes)
{
    PqGroup g;
    EXPECT_EQ(g.CreateObj(PQO_GROUP)->type, PQO_GROUP);
    EXPECT_EQ(g.CreateObj(PQO_BITMAP)->type, PQO_BITMAP);
    EXPECT_EQ(g.objs.size(), 2u);
    EXPECT_TRUE(reports.empty());
    // An unknown type code gives null and appends nothing. It raises exactly one verification
    // report naming the failed check.
    EXPECT_EQ(g.CreateObj(5), nullptr);
    EXPECT_EQ(g.objs.size(), 2u);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Error in line: o!=NULL"), std::string::npos);
}

} // namespace
