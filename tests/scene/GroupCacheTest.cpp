// A group composes its image again only when something it was composed from changed: the
// redraw of an unchanged document reuses it, and every change a user can make still shows, the
// same pixels as a document drawn from scratch.
#include "ShapeFixture.h"

namespace {

constexpr int kW = 140, kH = 90;

// Counts its renders; draws a fixed square with a stamp, as a cached object does.
class CountingLeaf : public PqObj {
public:
    int renders = 0;
    CountingLeaf() { stamp = NewStamp(); }
    int Update(const Mat4&, const Mat4&, const Mat4&) override
    {
        rect = Rect(100, 10, 120, 30);
        return 0;
    }
    int Render(SImage& img, Point zpos) override
    {
        renders++;
        cached = 1;
        Rect r = rect;
        r.OffsetRect(zpos);
        img.FillRect(r, 0xFF204080u);
        return 0;
    }
};

class GroupCacheTest : public ShapeTest {
protected:
    // Two shapes, one blurred, and a nested group with a gloss-free shape and the counter.
    void Build(PqGroup& doc)
    {
        doc.objs.push_back(ShapeAt(Rect(5, 5, 60, 45), Vec3(0, 240, 120)));
        PqShape* blurred = doc.objs.push_back(ShapeAt(Rect(30, 20, 90, 70), Vec3(80, 240, 120)));
        blurred->blur = 2;
        PqGroup* g = doc.objs.push_back(std::make_unique<PqGroup>());
        g->objs.push_back(ShapeAt(Rect(85, 40, 130, 85), Vec3(160, 240, 120)));
        leaf = g->objs.push_back(std::make_unique<CountingLeaf>());
    }
    static void Draw(PqGroup& doc, SImage& img, Point at = Point())
    {
        ASSERT_TRUE(img.Create(kW, kH, 0xFFFFFFFFu));
        doc.Update(Mat4::Identity(), Mat4::Identity(), Mat4::Identity());
        ASSERT_EQ(doc.Render(img, at), 0);
    }
    // The same document drawn with every cache cleared.
    static void Fresh(PqGroup& doc, SImage& img)
    {
        doc.Invalidate();
        Draw(doc, img);
    }
    static bool Same(const SImage& a, const SImage& b)
    {
        return a.w == b.w && a.h == b.h && std::equal(a.buf, a.buf + size_t(a.w) * a.h, b.buf);
    }
    CountingLeaf* leaf = nullptr;
};

TEST_F(GroupCacheTest, UnchangedRedrawReusesTheComposedImage)
{
    PqGroup doc;
    Build(doc);
    SImage first, again;
    Draw(doc, first);
    const int renders = leaf->renders;
    Draw(doc, again);
    EXPECT_EQ(leaf->renders, renders) << "the nested group drew its children again";
    EXPECT_TRUE(Same(first, again));
}

TEST_F(GroupCacheTest, EveryChangeShowsAsInAFreshDraw)
{
    struct Change {
        const char* what;
        void (*apply)(PqGroup& doc);
    } changes[] = {
        {"colour of a shape", [](PqGroup& d) {
             PqShape* s = static_cast<PqShape*>(d.objs[0]);
             s->grad.color = Vec3(40, 240, 120);
             s->Invalidate();
         }},
        {"code of a child", [](PqGroup& d) { d.objs[1]->blend = PQB_KNOCKOUT; }},
        {"order of the children", [](PqGroup& d) { d.objs.swap(0, 1); }},
        {"a child removed", [](PqGroup& d) { d.objs.erase(0); }},
        {"a nested shape moved", [](PqGroup& d) {
             PqObj* s = static_cast<PqGroup*>(d.objs[2])->objs[0];
             s->matrix = Mat4::Translate(-30, 0) * s->matrix;
             s->Invalidate();
         }},
        {"the gloss of the nested group", [](PqGroup& d) {
             PqObj* g = d.objs[2];
             g->matrix = Mat4::Translate(107.5f, 62.5f) * Mat4::Scale(45, 45);  // the unit square on its bounds
             g->glitter.enable = 1;
             g->Invalidate();
         }},
    };
    for (const Change& c : changes) {
        PqGroup doc;
        Build(doc);
        SImage before, after, fresh;
        Draw(doc, before);
        c.apply(doc);
        Draw(doc, after);
        Fresh(doc, fresh);
        EXPECT_TRUE(Same(after, fresh)) << c.what;
        EXPECT_FALSE(Same(before, after)) << c.what << " changed nothing to see";
    }
}

TEST_F(GroupCacheTest, AnotherWindowInBetweenDoesNotLeakIntoTheView)
{
    PqGroup doc;
    Build(doc);
    SImage view, band, again, fresh;
    Draw(doc, view);
    // A band of another size and place, as an export or a thumbnail draws.
    ASSERT_TRUE(band.Create(60, 30, 0));
    ASSERT_EQ(doc.Render(band, Point(-40, -35)), 0);
    Draw(doc, again);
    Fresh(doc, fresh);
    EXPECT_TRUE(Same(again, fresh));
    // And the view moved within the same image.
    Draw(doc, again, Point(7, -3));
    SImage moved;
    doc.Invalidate();
    Draw(doc, moved, Point(7, -3));
    EXPECT_TRUE(Same(again, moved));
}

} // namespace
