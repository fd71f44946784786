// A move of the selection by whole pixels keeps the objects' images and only places them
// elsewhere: the canvas then shows exactly what a render from scratch shows. Whatever the move
// cannot carry along (a fractional step, what the document's own effects draw over its
// objects) is drawn anew, and undoing the move brings the old pixels back.
#include "CanvasFixture.h"
#include "ReferenceLogo.h"
#include "imaging/BitmapMan.h"
#include "imaging/TestPictures.h"
#include "scene/PqBitmap.h"
#include "scene/PqText.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int kW = 480, kH = 400;
// Painted over every kept image after the first render: a frame that still shows it composited
// the image it had instead of drawing it anew.
constexpr uint32_t kMarker = 0xFF00FF00u;

std::unique_ptr<PqShape> Shadowed(const Rect& r, float hue)
{
    std::unique_ptr<PqShape> s = ShapeAt(r, Vec3(hue, 200, 110));
    s->grad.fill = FiGradient::kLinear;
    s->grad.angle = 0.4f;
    s->outshad.enable = 1;
    s->outshad.size = 3;
    s->outshad.distance = 6;
    s->stroke.enable = 1;
    s->stroke.size = 3;
    return s;
}

std::unique_ptr<PqShape> Glowing(const Rect& r)
{
    std::unique_ptr<PqShape> s = ShapeAt(r, Vec3(150, 220, 100));
    s->outglow.enable = 1;
    s->outglow.spread = 20;
    s->inshad.enable = 1;
    s->emboss.enable = 1;
    s->glitter.enable = 1;
    s->blur = 1;
    return s;
}

class MoveCacheTest : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        StBase::gscene = &doc;
        doc.SetPhase(-1);  // no selection frames: the objects alone
    }
    void TearDown() override
    {
        RestoreScene();
        owned.reset();
        StBase::bitman.FreeBitmaps(StrArray(), StrArray());
        CanvasTest::TearDown();
    }

    SImage Draw() { return DrawCanvas(doc, kW, kH); }
    SImage Fresh()
    {
        doc.Invalidate();
        return Draw();
    }
    // A new document of the kind's objects at a zoom, all selected and drawn once.
    template <class Build>
    SImage Start(const Build& build, float zoom = 1.0f)
    {
        doc.Clear();
        doc.ResetView();
        doc.SetPhase(-1);
        doc.zoom = zoom;
        build(doc);
        doc.SelectAll(1);
        return Draw();
    }
    // Each step of a drag with its frame, the steps the whole way from the press.
    void Drag(const std::vector<Point>& steps)
    {
        for (Point p : steps) {
            doc.MoveSel(p);
            Draw();
        }
    }
    static bool Same(const SImage& a, const SImage& b)
    {
        return a.w == b.w && a.h == b.h && std::equal(a.buf, a.buf + size_t(a.w) * a.h, b.buf);
    }

    // o and every object below it with an image, the groups' composed ones included.
    static void Leaves(PqObj* o, std::vector<PqObj*>& out)
    {
        if (o->gimg.IsValid()) out.push_back(o);
        if (o->type == PQO_GROUP || o->type == PQO_SCENE)
            for (PqObj* c : static_cast<PqGroup*>(o)->objs) Leaves(c, out);
    }
    void Mark()
    {
        std::vector<PqObj*> leaves;
        Leaves(&doc, leaves);
        for (PqObj* o : leaves) o->gimg.Fill(kMarker);
    }
    // How many images still hold the marker, and how many there are.
    std::pair<int, int> Kept()
    {
        std::vector<PqObj*> leaves;
        Leaves(&doc, leaves);
        int kept = 0;
        for (PqObj* o : leaves) kept += o->gimg.buf[0] == kMarker ? 1 : 0;
        return {kept, static_cast<int>(leaves.size())};
    }

    std::unique_ptr<PqScene> owned = std::make_unique<PqScene>();
    PqScene& doc = *owned;
};

// The kinds of object a user drags, each with the effects that reach beyond it.
struct Kind {
    const char* what;
    std::function<void(PqScene&)> build;
    bool cut = false;  // starts partly outside the image: what the drag brings in is drawn anew
};

std::vector<Kind> Kinds()
{
    return {
        {"shape with shadow and stroke", [](PqScene& d) { d.objs.push_back(Shadowed(Rect(20, 20, 90, 80), 20)); }},
        {"shape with glow, blur, emboss and gloss",
         [](PqScene& d) { d.objs.push_back(Glowing(Rect(10, 30, 100, 90))); }},
        {"shape with reflection", [](PqScene& d) {
             PqShape* s = d.objs.push_back(Shadowed(Rect(30, 0, 100, 50), 90));
             s->reflect.enable = 1;
             s->reflect.pos = 0.1f;
         }},
        {"text with glow and shadow", [](PqScene& d) {
             PqText* t = static_cast<PqText*>(d.CreateObj(PQO_TEXT));
             t->font = "Poppins Regular";
             t->text = "Move";
             t->matrix = Mat4::Translate(60, 50) * Mat4::Scale(90);
             t->outglow.enable = 1;
             t->outshad.enable = 1;
             t->reflect.enable = 1;
         }},
        {"group with reflection and gloss", [](PqScene& d) {
             PqGroup* g = d.objs.push_back(std::make_unique<PqGroup>());
             g->objs.push_back(Shadowed(Rect(0, 0, 60, 50), 40));
             g->objs.push_back(Glowing(Rect(40, 30, 110, 90)));
             g->matrix = Mat4::Translate(55, 45) * Mat4::Scale(110, 90);
             g->reflect.enable = 1;
             g->glitter.enable = 1;
         }},
        {"picture with reflection and gloss", [](PqScene& d) {
             auto b = std::make_unique<PqBitmap>();
             b->SetBitmap(StBase::bitman.AddImage(Numbered(64, 48)), "pic");
             b->matrix = Mat4::Translate(60, 40);
             b->reflect.enable = 1;
             b->glitter.enable = 1;
             d.objs.push_back(std::move(b));
         }},
        {"group partly left of the image", [](PqScene& d) {
             PqGroup* g = d.objs.push_back(std::make_unique<PqGroup>());
             g->objs.push_back(Shadowed(Rect(-150, 0, -90, 50), 40));
             g->objs.push_back(Glowing(Rect(-110, 30, -40, 90)));
             g->matrix = Mat4::Translate(-95, 45) * Mat4::Scale(110, 90);
             g->glitter.enable = 1;
         },
         true},
    };
}

// Offsets of one drag, in view pixels: each step is the whole way from the press.
const std::vector<std::vector<Point>> kDrags = {
    {Point(1, 0)}, {Point(0, -1)}, {Point(7, 3), Point(-12, 25)}, {Point(40, -30), Point(41, -29), Point(-3, 2)},
};

TEST_F(MoveCacheTest, WholePixelMovesKeepTheImagesAndMatchAFreshRender)
{
    for (float zoom : {1.0f, 2.0f, 1.5f}) {
        for (const Kind& k : Kinds()) {
            for (const std::vector<Point>& drag : kDrags) {
                const std::string what = std::string(k.what) + " at zoom " + std::to_string(zoom) + " dragged to (" +
                                         std::to_string(drag.back().x) + ", " + std::to_string(drag.back().y) + ")";
                const SImage start = Start(k.build, zoom);
                Drag(drag);
                const SImage shifted = Draw();
                EXPECT_FALSE(Same(start, shifted)) << what << ": nothing moved";
                EXPECT_TRUE(Same(shifted, Fresh())) << what;

                // Once more with marked images: the drag and its end composite them as they are.
                Start(k.build, zoom);
                Mark();
                Drag(drag);
                doc.CommitSel();
                Draw();
                const auto [kept, all] = Kept();
                EXPECT_GT(all, 0) << what;
                if (k.cut) {
                    EXPECT_LT(kept, all) << what << ": the part brought in is missing";
                } else {
                    EXPECT_EQ(kept, all) << what << ": images drawn anew";
                }
            }
        }
    }
}

TEST_F(MoveCacheTest, TheReferenceLogoDraggedWholeIsThePixelsOfAFreshRender)
{
    // At 15 % of its size, wholly inside the image.
    const auto logo = [](PqScene& d) {
        reference::BuildReference(d);
        for (PqObj* o : d.objs) o->Transform(Mat4::Translate(-70, -50) * Mat4::Scale(0.15f));
    };
    Start(logo);
    Mark();
    Drag({Point(5, 2)});
    const auto [kept, all] = Kept();
    EXPECT_EQ(kept, all);

    Start(logo);
    Drag({Point(1, 0), Point(2, 1), Point(3, 1), Point(4, 2), Point(5, 2), Point(6, 3)});
    doc.CommitSel();
    const SImage ended = Draw();
    EXPECT_TRUE(Same(ended, Fresh()));
}

// An Update that finds the view moved by other than the whole pixels the images were kept for
// draws the object anew, as it would have been drawn anyway.
TEST_F(MoveCacheTest, AViewThatMovedByAFractionDrawsAnew)
{
    for (float fx : {0.5f, 0.25f, 3.0f / 64.0f}) {
        doc.Clear();
        doc.objs.push_back(Shadowed(Rect(20, 20, 90, 80), 20));
        doc.SelectAll(1);
        Draw();
        Mark();
        doc.ShiftSelected(Point(3, 0));
        doc.mlive = Mat4::Translate(3.0f + fx, 0);
        const SImage moved = Draw();
        EXPECT_EQ(Kept().first, 0) << fx;
        EXPECT_TRUE(Same(moved, Fresh())) << fx;
    }
}

// The document's gloss lies on the page: moving the objects under it changes what it covers,
// so the frame shows it over the moved objects as a fresh render does.
TEST_F(MoveCacheTest, TheDocumentsOwnEffectsAreDrawnAnewOverTheMovedObjects)
{
    doc.objs.push_back(Shadowed(Rect(20, 20, 90, 80), 20));
    doc.objs.push_back(Glowing(Rect(120, 30, 180, 100)));
    doc.objs[0]->SetSelected(1);
    doc.matrix = Mat4::Translate(100, 60) * Mat4::Scale(200, 120);
    doc.glitter.enable = 1;
    doc.reflect.enable = 1;
    const SImage start = Draw();
    Drag({Point(4, 3), Point(8, 6), Point(12, 9)});
    const SImage moved = Draw();
    EXPECT_FALSE(Same(start, moved));
    EXPECT_TRUE(Same(moved, Fresh()));
}

TEST_F(MoveCacheTest, UndoOfAMoveBringsThePixelsBack)
{
    for (const Kind& k : Kinds()) {
        const SImage start = Start([&](PqScene& d) {
            k.build(d);
            d.objs.push_back(Glowing(Rect(150, 100, 220, 160)));  // stays where it is
        });
        doc.SelectOnly(doc.objs[0]);
        Drag({Point(9, -5), Point(18, -10), Point(27, -15)});
        doc.CommitSel();
        const SImage moved = Draw();
        ASSERT_EQ(doc.Undo(), 1) << k.what;
        const SImage undone = Draw();
        EXPECT_FALSE(Same(start, moved)) << k.what;
        EXPECT_TRUE(Same(start, undone)) << k.what;
        ASSERT_EQ(doc.Redo(), 1) << k.what;
        EXPECT_TRUE(Same(moved, Draw())) << k.what;
    }
}

}  // namespace
