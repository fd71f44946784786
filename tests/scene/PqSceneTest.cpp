/*
 * Tests whole-document behaviour through the DocTest fixture's doc: canvas and export rectangles,
 * click and rectangle selection, caret moves between texts, live move, scale and rotation that
 * commit into object matrices with one undo step, replacing the selection with a library item,
 * effect page states, the modified check against a saved copy, recent styles and rendering.
 * Objects come from the fixture helpers Add and AddAt, and Order spells the stacking with selected
 * objects in capitals and group contents in brackets. Most tests end by requiring that the
 * fixture's reports list, where failed checks land, stayed empty.
 */
#include "DocFixture.h"

#include "imaging/FtLib.h"
#include "scene/PqText.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// One canvas case: the fixed flag, canvas size, scale and the rectangle GetCanvasRect must give.
struct CanvasCase {
    int fixed, width, height;
    float scale;
    Rect expect;
};

} // namespace

TEST_F(DocTest, CanvasRectIsCentredAndPutsTheOddPixelRightAndBelow)
{
    // At 801 by 601 and scale 1 the left and top halves get 400 and 300 and the right and bottom
    // 401 and 301; at 0.5 the 400.5 and 300.5 split as 200/201 and 150/151; 1 by 1 at 0.25 still
    // gives one pixel.
    const CanvasCase cases[] = {
        {1, 801, 601, 1.0f, Rect(-400, -300, 401, 301)},
        {1, 801, 601, 0.5f, Rect(-200, -150, 201, 151)},
        {1, 800, 600, 1.0f, Rect(-400, -300, 400, 300)},
        {1, 1, 1, 0.25f, Rect(0, 0, 1, 1)},
        // Not fixed: the bounds of the objects as of the last update.
        {0, 801, 601, 1.0f, Rect(-7, 3, 20, 40)},
    };
    for (const CanvasCase& c : cases) {
        doc->fixed = c.fixed;
        doc->SetCanvas(c.width, c.height, doc->Dpi());
        // Set after SetCanvas in every round, so the non-fixed case reads these bounds whatever
        // the canvas size.
        doc->rect = Rect(-7, 3, 20, 40);
        EXPECT_EQ(doc->GetCanvasRect(c.scale), c.expect) << c.width << "x" << c.height << " at " << c.scale;
    }
}

TEST_F(DocTest, ClicksCycleDownThroughStackedObjects)
{
    for (const char* n : {"a", "b", "c"}) AddAt(*doc, n, Rect(0, 0, 10, 10));
    AddAt(*doc, "d", Rect(50, 0, 60, 10));
    struct Step {
        Point pt;
        int add;
        int cycle;  // selcycle before the click; -1 leaves it
        const char* order;
        int selected;
    };
    // a, b and c overlap at (5,5) with c on top; a plain click selects only the next one down,
    // wrapping from a back to c, and add keeps the selection while taking in the next one.
    const Step steps[] = {
        {{5, 5}, 0, -1, "abCd", 1},  // topmost under the point
        {{5, 5}, 0, -1, "aBcd", 1},
        {{5, 5}, 0, -1, "Abcd", 1},
        {{5, 5}, 0, -1, "abCd", 1},  // wraps round
        {{5, 5}, 1, -1, "aBCd", 1},  // adds the next one below
        {{30, 30}, 0, -1, "abcd", 0},  // empty canvas clears and restarts
        {{5, 5}, 0, 9, "abCd", 1},     // a stale cycle starts from the top
        {{55, 5}, 0, -1, "abcD", 1},
        {{5, 5}, 0, -1, "abCd", 1},    // d was depth 0, so the cycle continues at depth 1: c
    };
    for (const Step& s : steps) {
        if (s.cycle >= 0) doc->selcycle = s.cycle;
        // SelectAt returns 1 when the click leaves something selected and 0 when it hit nothing.
        EXPECT_EQ(doc->SelectAt(s.pt, s.add), s.selected) << s.order;
        EXPECT_EQ(Order(*doc), s.order);
    }
    // The cycle counter left by the last click on the stack.
    EXPECT_EQ(doc->selcycle, 2);
    EXPECT_TRUE(reports.empty());
}

TEST_F(DocTest, SelectionRectanglesAreInCanvasPixels)
{
    AddAt(*doc, "a", Rect(0, 0, 10, 10));
    AddAt(*doc, "b", Rect(20, 0, 30, 10));
    // With the canvas offset at (100,50), canvas point (125,55) is document point (25,5), inside
    // b, while (5,5) lands outside every object.
    doc->zpos = Point(100, 50);
    EXPECT_EQ(doc->SelectAt(Point(5, 5), 0), 0);
    EXPECT_EQ(doc->SelectAt(Point(125, 55), 0), 1);
    EXPECT_EQ(Order(*doc), "aB");
    EXPECT_EQ(doc->IsSelAt(Point(125, 55)), 1);
    // (105,55) is document (5,5), on a, which is not yet selected.
    EXPECT_EQ(doc->IsSelAt(Point(105, 55)), 0);
    // Adds what meets the rectangle and keeps what was selected.
    EXPECT_EQ(doc->SelectRect(Rect(109, 59, 111, 61)), 1);
    EXPECT_EQ(Order(*doc), "AB");
    std::vector<PqObj*> hits;
    doc->HitList(Point(105, 55), hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->objname, "a");
    doc->SelectAll(0);
    EXPECT_EQ(Order(*doc), "ab");
    EXPECT_FALSE(doc->IsSel());
}

TEST_F(DocTest, SelectAllSetsTheDocumentFlagAlsoWhenEmpty)
{
    // Even with no objects, IsSel follows the flag, and there is no text to edit.
    for (int on : {1, 0, 1}) {
        doc->SelectAll(on);
        EXPECT_EQ(doc->IsSel(), on != 0);
        EXPECT_EQ(doc->EditText(), nullptr);
    }
}

TEST_F(DocTest, CaretMovesBetweenSelectedTextsAndWraps)
{
    // Texts at three heights, and an unselected one between them.
    auto text = [&](const char* name, const Rect& r) {
        PqText* t = doc->objs.push_back(std::make_unique<PqText>());
        t->objname = name;
        t->text = "abc";
        t->rect = r;
        return t;
    };
    PqText* mid = text("b", Rect(0, 40, 10, 50));
    PqText* top = text("a", Rect(0, 0, 10, 10));
    PqText* low = text("c", Rect(0, 80, 10, 90));
    text("d", Rect(0, 60, 10, 70));
    doc->SelectAll(1);
    doc->objs[3]->SetSelected(0);
    // The edit text starts at the selected text highest on the canvas, a, whatever the order they
    // were added in.
    EXPECT_EQ(doc->GetEditText(), top);
    struct Step {
        int down;
        PqText* expect;
    };
    // Down goes a, b, c and wraps to a; up goes a to c, then b, a and c again, skipping d at 60 to
    // 70 because it is unselected.
    const Step steps[] = {{1, mid}, {1, low}, {1, top}, {0, low}, {0, mid}, {0, top}, {0, low}};
    for (const Step& s : steps) {
        doc->NextEditText(s.down);
        EXPECT_EQ(doc->GetEditText(), s.expect) << s.down;
        EXPECT_EQ(s.expect->caret, 3);  // the caret goes to the end of the text
        // Put back to 0 so the next step proves the move itself set the caret.
        s.expect->caret = 0;
    }
    // A caret text that is no longer selected is dropped.
    low->SetSelected(0);
    EXPECT_EQ(doc->GetEditText(), nullptr);
}

TEST_F(DocTest, CommitFoldsTheLiveMoveBackIntoDocumentPixels)
{
    BoxLeaf* a = AddAt(*doc, "a", Rect(0, 0, 10, 10));
    doc->SelectAll(1);
    doc->zoom = 2.0f;
    // Moves are in canvas pixels: with zoom 2 the final (30,40) becomes 15 and 20 in the document,
    // added to the box's centre at (5,5).
    doc->MoveSel(Point(10, 20));
    EXPECT_EQ(doc->transforming, 1);
    doc->MoveSel(Point(30, 40));  // each call replaces the live transform
    doc->CommitSel();
    const Vec3 c = a->matrix.Apply(Vec3(0, 0));
    EXPECT_FLOAT_EQ(c.x, 5 + 15);
    EXPECT_FLOAT_EQ(c.y, 5 + 20);
    EXPECT_EQ(doc->transforming, 0);
    // Committing folds mlive into the matrices and resets it, ends the transform and records one
    // undo step.
    EXPECT_FALSE(doc->mlive != Mat4::Identity());
    EXPECT_EQ(doc->undoes.size(), 1u);
    EXPECT_EQ(doc->CanUndo(), 1);

    // Without a pending edit nothing happens.
    const Mat4 before = a->matrix;
    doc->CommitSel();
    EXPECT_FALSE(a->matrix != before);
    EXPECT_EQ(doc->undoes.size(), 1u);
    EXPECT_TRUE(reports.empty());
}

TEST_F(DocTest, ScaleKeepsThePivotAndMayScaleTheSceneMatrix)
{
    AddAt(*doc, "a", Rect(0, 0, 10, 10));
    doc->SelectAll(1);
    // The last argument also writes the scale into mscene's diagonal.
    doc->ScaleSel(2.0f, 3.0f, Point(10, 10), 1);
    // The pivot (10,10) stays put, and the offset (1,2) from it becomes (2,6), giving (12,16).
    const Vec3 p = doc->mlive.Apply(Vec3(10, 10)), q = doc->mlive.Apply(Vec3(11, 12));
    EXPECT_FLOAT_EQ(p.x, 10);
    EXPECT_FLOAT_EQ(p.y, 10);
    EXPECT_FLOAT_EQ(q.x, 12);
    EXPECT_FLOAT_EQ(q.y, 16);
    EXPECT_FLOAT_EQ(doc->mscene.m[0][0], 2);
    EXPECT_FLOAT_EQ(doc->mscene.m[1][1], 3);
    doc->ScaleSel(0.5f, 0.5f, Point(0, 0), 1);  // replaced, not accumulated
    EXPECT_FLOAT_EQ(doc->mscene.m[0][0], 0.5f);
}

TEST_F(DocTest, LiveRotationFlipAndSkewMovePointsAsComputedByHand)
{
    AddAt(*doc, "a", Rect(0, 0, 10, 10));
    doc->SelectAll(1);
    const float pi = std::numbers::pi_v<float>;
    struct Case {
        float fh, fv, rot, kx, ky;
        Point pivot;
        Vec3 in, out;
    };
    // Worked by hand: a quarter turn about (10,0) takes (20,0) to (10,-10); a half turn of fh
    // mirrors (3,8) about y = 5 to (3,2); fv of 60 degrees halves x; kx 0.5 turns (2,4) into
    // (4,4); ky 0.25 turns (4,0) into (4,1); (1,0) turned to (0,-1), then skewed, gives (-0.5,-1).
    const Case cases[] = {
        {0, 0, pi / 2, 0, 0, {10, 0}, {20, 0}, {10, -10}},      // rotation in the picture plane
        {pi, 0, 0, 0, 0, {0, 5}, {3, 8}, {3, 2}},               // turned over: mirrored at y = 5
        {0, pi / 3, 0, 0, 0, {0, 0}, {4, 2}, {2, 2}},           // width shrinks by cos 60°
        {0, 0, 0, 0.5f, 0, {0, 0}, {2, 4}, {4, 4}},             // x gains kx·y
        {0, 0, 0, 0, 0.25f, {0, 0}, {4, 0}, {4, 1}},            // y gains ky·x
        {0, 0, pi / 2, 0.5f, 0, {0, 0}, {1, 0}, {-0.5f, -1}},   // rotation, then skew
    };
    for (const Case& c : cases) {
        doc->RotateSel(c.fh, c.fv, c.pivot, c.rot, c.kx, c.ky);
        const Vec3 p = doc->mlive.Apply(c.in);
        EXPECT_NEAR(p.x, c.out.x, 1e-5) << c.in.x << "," << c.in.y;
        EXPECT_NEAR(p.y, c.out.y, 1e-5) << c.in.x << "," << c.in.y;
    }
    // Each RotateSel replaces mlive, and the document stays in the transforming state until a
    // commit.
    EXPECT_EQ(doc->transforming, 1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(DocTest, MouseEditsRequireASelection)
{
    AddAt(*doc, "a", Rect(0, 0, 10, 10));
    // Nothing is selected, so the move fails the check quoted below and adds one report.
    doc->MoveSel(Point(1, 1));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("selected!=0"), std::string::npos);
}

TEST_F(DocTest, ReplacementKeepsCentreSizeAndStyleInOneUndoStep)
{
    // 40 by 10 around (100, 50): geometric mean 20. A square of 4 by 4 around (0, 0).
    BoxLeaf* a = Add(*doc, "a", Mat4::Translate(100, 50) * Mat4::Scale(40, 10));
    a->opacity = 0.25f;
    Add(*doc, "b", Mat4::Translate(-30, 0) * Mat4::Scale(8, 2));
    Add(*doc, "c", Mat4::Translate(0, 0) * Mat4::Scale(0, 10));  // no area: no size to keep
    doc->SelectAll(1);
    BoxLeaf item(PQO_SHAPE, "x");
    item.matrix = Mat4::Scale(2, 8);
    item.opacity = 1.0f;

    // a: 40 by 10 has mean 20 and the item's 2 by 8 has mean 4, so the item grows by 5 to 10 by 40
    // at (100,50) and keeps a's opacity 0.25; b's mean is also 4, giving 2 by 8; c has no area and
    // keeps the item's own size.
    doc->ReplaceSel(&item);
    ASSERT_EQ(doc->GetCount(), 3);
    struct Expect {
        float cx, cy, w, h, opacity;
    };
    const Expect expect[] = {{100, 50, 10, 40, 0.25f}, {-30, 0, 2, 8, 1.0f}, {0, 0, 2, 8, 1.0f}};
    for (int i = 0; i < 3; i++) {
        PqObj* x = doc->objs[static_cast<size_t>(i)];
        EXPECT_EQ(x->objname, "x");
        EXPECT_EQ(x->selected, 1);
        // Recomputes obox, kept in 64ths of a pixel: the centre is the sum of the two edges over
        // 128 and the size the width over 64.
        x->Update(Mat4(), Mat4(), Mat4());
        EXPECT_NEAR((x->obox.left + x->obox.right) / 128.0, expect[i].cx, 0.05) << i;
        EXPECT_NEAR((x->obox.top + x->obox.bottom) / 128.0, expect[i].cy, 0.05) << i;
        EXPECT_NEAR(x->obox.Width() / 64.0, expect[i].w, 0.05) << i;
        EXPECT_NEAR(x->obox.Height() / 64.0, expect[i].h, 0.05) << i;
        EXPECT_FLOAT_EQ(x->opacity, expect[i].opacity) << i;
        // The zero-area c must not leave NaN anywhere in its new matrix.
        for (int r = 0; r < 4; r++)
            for (int k = 0; k < 4; k++) EXPECT_FALSE(std::isnan(x->matrix.m[r][k]));
    }
    // One pick of the library is one step: one undo brings every replaced object back.
    EXPECT_EQ(doc->undoes.size(), 1u);
    // The one undo must bring back all three originals in their order and leave nothing further to
    // undo.
    doc->Undo();
    EXPECT_EQ(doc->objs[0]->objname + doc->objs[1]->objname + doc->objs[2]->objname, "abc");
    EXPECT_EQ(doc->CanUndo(), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(DocTest, EffectStateFollowsTheSelection)
{
    BoxLeaf* shape = AddAt(*doc, "a", Rect(0, 0, 10, 10));
    shape->effects = {"outshad", "stroke"};
    AddAt(*doc, "b", Rect(0, 0, 10, 10), PQO_TEXT);
    // Appended after a and b, so the enum value minus one is each object's index in objs.
    PqObj* pic = doc->CreateObj(PQO_BITMAP);
    pic->glitter.enable = 1;
    enum { None, Shape, Text, Picture };
    auto select = [&](int which) {
        doc->SelectAll(0);
        if (which != None) doc->objs[static_cast<size_t>(which - 1)]->SetSelected(1);
    };
    struct Case {
        int sel, sid, expect;
    };
    // The state each effect page must report for each selection; 1, 0 and -1 are the three answers
    // seen, and page 11 reads 1 only with the text selected.
    const Case cases[] = {
        {None, 1, 1},     {None, 2, -1},    {None, 3, -1},    {None, 9, 0},    {None, 11, -1},
        {None, 0, -1},    {None, 12, -1},   {Shape, 2, 1},    {Shape, 3, 1},   {Shape, 4, 0},
        {Shape, 5, 0},    {Shape, 6, 0},    {Shape, 7, 0},    {Shape, 8, 1},   {Shape, 11, -1},
        {Text, 11, 1},    {Text, 3, 0},     {Picture, 2, -1}, {Picture, 3, -1}, {Picture, 9, 1},
        {Picture, 10, 0}, {Picture, 11, -1},
    };
    for (const Case& c : cases) {
        select(c.sel);
        EXPECT_EQ(doc->GetEffectState(c.sid), c.expect) << "selection " << c.sel << " page " << c.sid;
    }
}

TEST_F(DocTest, ModifiedAgainstTheSavedCopy)
{
    // Each step marks saved or changes one thing: DPI on an empty document does not count, while
    // an added object, a DPI change with objects, the background colour and a name do, and Clear
    // ends with no change.
    EXPECT_EQ(doc->IsModified(), 0);
    doc->SetCanvas(doc->Width(), doc->Height(), 300);
    EXPECT_EQ(doc->IsModified(), 0);  // an empty document is never modified
    AddAt(*doc, "a", Rect(0, 0, 10, 10));
    EXPECT_EQ(doc->IsModified(), 1);
    doc->MarkSaved();
    EXPECT_EQ(doc->IsModified(), 0);
    doc->SetCanvas(doc->Width(), doc->Height(), 72);
    EXPECT_EQ(doc->IsModified(), 1);
    doc->MarkSaved();
    doc->bgcolor.z = 100;
    EXPECT_EQ(doc->IsModified(), 1);
    doc->MarkSaved();
    doc->objs[0]->objname = "b";
    EXPECT_EQ(doc->IsModified(), 1);
    doc->Clear();
    EXPECT_EQ(doc->IsModified(), 0);
}

// The saved copy keeps the objects that did not change since the last save; each edit below,
// made after a save of the same document, must still show as a change, undoing it by hand must
// show none, and a save after it must take in exactly that edit.
TEST_F(DocTest, SavedCopyFollowsEveryKindOfEditBetweenSaves)
{
    // Eight leaves o0 to o7 side by side, then a group at index 8 holding g0 and g1.
    const auto build = [&] {
        doc->Clear();
        for (int i = 0; i < 8; i++) AddAt(*doc, "o" + std::to_string(i), Rect(i, 0, i + 10, 10));
        PqGroup* g = doc->objs.push_back(std::make_unique<PqGroup>());
        for (const char* n : {"g0", "g1"}) AddAt(*g, n, Rect(0, 0, 5, 5));
    };
    const auto group = [&]() -> PqGroup& { return *static_cast<PqGroup*>(doc->objs[8]); };
    struct Edit {
        const char* what;
        std::function<void()> apply, revert;
    };
    // Removals have no revert, so for them only the change and the save after it are checked.
    const Edit edits[] = {
        {"rename the first", [&] { doc->objs[0]->objname = "x"; }, [&] { doc->objs[0]->objname = "o0"; }},
        {"rename the last leaf", [&] { doc->objs[7]->objname = "x"; }, [&] { doc->objs[7]->objname = "o7"; }},
        {"move one", [&] { doc->objs[3]->matrix = Mat4::Translate(1, 0) * doc->objs[3]->matrix; },
         [&] { doc->objs[3]->matrix = Mat4::Translate(-1, 0) * doc->objs[3]->matrix; }},
        {"rename inside the group", [&] { group().objs[1]->objname = "x"; }, [&] { group().objs[1]->objname = "g1"; }},
        {"swap two", [&] { doc->objs.swap(2, 5); }, [&] { doc->objs.swap(2, 5); }},
        {"remove the last", [&] { doc->objs.erase(doc->objs.size() - 1); }, nullptr},
        {"append one", [&] { AddAt(*doc, "new", Rect(0, 0, 3, 3)); }, [&] { doc->objs.erase(doc->objs.size() - 1); }},
        {"remove the first", [&] { doc->objs.erase(0); }, nullptr},
    };
    for (const Edit& e : edits) {
        build();
        doc->MarkSaved();
        ASSERT_EQ(doc->IsModified(), 0) << e.what;
        e.apply();
        EXPECT_EQ(doc->IsModified(), 1) << e.what;
        // Reverting must show no change, and the edit is made again so that the save below takes
        // it in.
        if (e.revert) {
            e.revert();
            EXPECT_EQ(doc->IsModified(), 0) << e.what << ", then back";
            e.apply();
        }
        doc->MarkSaved();
        EXPECT_EQ(doc->IsModified(), 0) << e.what << ", then saved";
        // The copy is now of the edited document: the state before the edit differs from it.
        if (e.revert) {
            e.revert();
            EXPECT_EQ(doc->IsModified(), 1) << e.what << ", saved, then back";
        }
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(DocTest, RecentStylesStartAsFourGreysAndTrimFromTheEnd)
{
    // A new document already holds four recent styles, each of them selected.
    ASSERT_EQ(doc->recent.GetCount(), 4);
    for (const PqObj* o : doc->recent.objs) EXPECT_EQ(o->selected, 1);
    EXPECT_EQ(doc->TrimRecent(2).size(), 2u);
    // Trimming to more than there are keeps the two left: it only drops entries.
    EXPECT_EQ(doc->TrimRecent(5).size(), 2u);
}

TEST_F(DocTest, CanvasShowsFramesOfSelectedObjectsButExportsDoNot)
{
    AddAt(*doc, "a", Rect(0, 0, 10, 10))->SetSelected(1);
    AddAt(*doc, "b", Rect(20, 0, 30, 10));
    doc->SetSelFlag(1);
    const uint32_t fill = 0xFF000000u | 255u;  // what a leaf of opacity 1 paints
    struct Case {
        int phase, transforming;
        bool frames;
    };
    // Frames show only in phase 0 while not transforming; phase -1 and a live transform both hide
    // them.
    const Case cases[] = {{0, 0, true}, {-1, 0, false}, {0, 1, false}};
    for (const Case& c : cases) {
        doc->SetPhase(c.phase);
        doc->transforming = c.transforming;
        ASSERT_EQ(doc->Update(), 0);
        SImage img;
        img.Create(40, 20, 0);
        EXPECT_EQ(doc->Render(img, Point(5, 5), 1), 0);
        EXPECT_EQ(doc->zpos, Point(5, 5));
        // Render leaves the view valid and records its offset in zpos.
        EXPECT_TRUE(doc->IsViewValid());
        // Labels each failure with phase times ten plus the transforming flag.
        SCOPED_TRACE(c.phase * 10 + c.transforming);
        // Along the top row the frame is black for four pixels, then white.
        EXPECT_EQ(*img.Pixel(6, 5), c.frames ? 0xFF000000u : fill);
        EXPECT_EQ(*img.Pixel(9, 5), c.frames ? 0xFFFFFFFFu : fill);
        EXPECT_EQ(*img.Pixel(7, 7), fill);
        EXPECT_EQ(*img.Pixel(25, 5), fill) << "no frame round the unselected object";
    }
    doc->SetPhase(0);
    doc->transforming = 0;
    SImage out;
    out.Create(40, 20, 0);
    EXPECT_EQ(doc->ExportRender(out, Point(5, 5)), 0);
    EXPECT_EQ(*out.Pixel(6, 5), fill);
    EXPECT_EQ(*out.Pixel(9, 5), fill);
    EXPECT_EQ(doc->zpos, Point(5, 5));
    // Unlike Render, an export leaves the view marked invalid, though it still sets zpos.
    EXPECT_FALSE(doc->IsViewValid());
    // Not fixed: the canvas is the objects' bounds at the export scale.
    doc->fixed = 0;
    // The objects span 0 to 30 by 0 to 10, doubled at scale 2.
    EXPECT_EQ(doc->GetExportRect(2.0f), Rect(0, 0, 60, 20));
    EXPECT_TRUE(reports.empty());
}

TEST_F(DocTest, ReplacingAMaskGroupReplacesOnlyItsBase)
{
    PqGroup* g = static_cast<PqGroup*>(doc->CreateObj(PQO_GROUP));
    Add(*g, "p", Mat4::Translate(0, 0) * Mat4::Scale(100, 100))->blend = PQB_INTERSECT;
    BoxLeaf* base = Add(*g, "a", Mat4::Translate(10, 20) * Mat4::Scale(30, 30));
    base->opacity = 0.5f;
    Add(*g, "q", Mat4::Scale(5, 5))->blend = PQB_INTERSECT;
    doc->SelectAll(1);
    BoxLeaf item(PQO_SHAPE, "x");
    item.matrix = Mat4::Scale(4, 1);
    // Only the base a is swapped; the intersecting p and q stay, and the group stays the only
    // top-level object.
    doc->ReplaceSel(&item);
    ASSERT_EQ(doc->GetCount(), 1);
    ASSERT_EQ(doc->objs[0], g);
    EXPECT_EQ(Order(*doc), "G[PXQ]");
    PqObj* x = g->objs[1];
    // The item, 4 by 1 with mean 2, is scaled by a's mean 30 over 2, i.e. 15, giving 60 by 15
    // around a's centre (10,20), and it keeps a's opacity 0.5.
    EXPECT_FLOAT_EQ(x->opacity, 0.5f);
    x->Update(Mat4(), Mat4(), Mat4());
    EXPECT_NEAR((x->obox.left + x->obox.right) / 128.0, 10, 0.05);
    EXPECT_NEAR((x->obox.top + x->obox.bottom) / 128.0, 20, 0.05);
    EXPECT_NEAR(x->obox.Width() / 64.0, 60, 0.05);
    EXPECT_NEAR(x->obox.Height() / 64.0, 15, 0.05);
    EXPECT_TRUE(reports.empty());
}

TEST_F(DocTest, CaretShowsInLateFramePhasesOnlyWithFocus)
{
    // Texts need the font library started before they can update.
    ASSERT_EQ(FtLib::InitLibrary(), 0);
    PqText* t = doc->objs.push_back(std::make_unique<PqText>());
    t->text = "abc";
    doc->SelectAll(1);
    ASSERT_EQ(doc->GetEditText(), t);
    doc->Update();
    struct Case {
        int phase, focus;
        bool caret;
    };
    // The caret shows in phases 6 and 9 with focus, but not in phase 5 or without focus.
    const Case cases[] = {{6, 1, true}, {9, 1, true}, {5, 1, false}, {6, 0, false}};
    for (const Case& c : cases) {
        // The caret's ends in device pixels, as the text's update would leave them.
        t->caret0 = Vec3(10, 30);
        t->caret1 = Vec3(10, 10);
        t->rect = Rect();
        doc->SetPhase(c.phase);
        SImage img;
        img.Create(40, 40, 0);
        doc->Render(img, Point(5, 0), c.focus);
        // The caret runs down x = 10 and is drawn 5 pixels right by the render offset, so it lands
        // on column 15; column 25 must stay all zero.
        const uint32_t at = *img.Pixel(15, 20), beside = *img.Pixel(25, 20);
        EXPECT_EQ(at >> 24 != 0, c.caret) << c.phase << " " << c.focus;
        EXPECT_EQ(beside, 0u);
    }
}
