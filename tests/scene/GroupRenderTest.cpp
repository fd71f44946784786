#include "ShapeFixture.h"

#include "scene/SvgEx.h"

#include <memory>

namespace {

class GroupRenderTest : public ShapeTest {
protected:
    // Renders doc into a w by h image, whole or in horizontal bands of the given height.
    static void RenderBands(PqGroup& doc, int w, int h, int band, SImage& out)
    {
        ASSERT_TRUE(out.Create(w, h, 0));
        doc.Invalidate();
        doc.Update(Mat4::Identity(), Mat4::Identity(), Mat4::Identity());
        for (int top = 0; top < h; top += band) {
            SImage part;
            ASSERT_TRUE(part.Create(w, std::min(band, h - top), 0));
            ASSERT_EQ(doc.Render(part, Point(0, -top)), 0);
            part.Copy(out, Point(0, top));
        }
    }
    // A logo of overlapping shapes with the top one using code, plus a nested group using it
    // and a shape that lies wholly inside the lower band.
    static void BuildDoc(PqGroup& doc, int code)
    {
        doc.objs.push_back(ShapeAt(Rect(5, 5, 60, 45), Vec3(0, 240, 120)));
        doc.objs.push_back(ShapeAt(Rect(30, 20, 90, 70), Vec3(80, 240, 120)));
        doc.objs.push_back(ShapeAt(Rect(62, 58, 78, 76), Vec3(40, 240, 120)));  // lower band only
        PqShape* blurred = doc.objs.push_back(ShapeAt(Rect(10, 44, 40, 56), Vec3(120, 200, 100)));
        blurred->blur = 3;
        blurred->opacity = 0.7f;
        doc.objs.push_back(ShapeAt(Rect(20, 30, 70, 52), Vec3(160, 240, 120), code));
        PqGroup* g = doc.objs.push_back(std::make_unique<PqGroup>());
        g->objs.push_back(ShapeAt(Rect(85, 5, 115, 75), Vec3(200, 240, 120)));
        g->objs.push_back(ShapeAt(Rect(95, 48, 118, 72), Vec3(20, 240, 160), code));
        g->blend = code == PQB_CLIP ? PQB_OVERLAY : code;
    }
};

TEST_F(GroupRenderTest, BandsEqualOnePieceForEveryCode)
{
    for (int code = 0; code < kBlendCount; code++) {
        for (int band : {40, 37, 1}) {
            PqGroup doc;
            BuildDoc(doc, code);
            SImage whole, banded;
            RenderBands(doc, 120, 80, 80, whole);
            RenderBands(doc, 120, 80, band, banded);
            int diffs = 0;
            for (int i = 0; i < 120 * 80; i++) diffs += whole.buf[i] != banded.buf[i];
            EXPECT_EQ(diffs, 0) << kBlendNames[code] << ", bands of " << band;
        }
    }
    EXPECT_TRUE(reports.empty());
}

struct CodeCase {
    int code;
    uint32_t overlap;   // where the top square covers the bottom one
    uint32_t topOnly;   // where only the top square lies
    uint32_t lowOnly;   // where only the bottom square lies
};

TEST_F(GroupRenderTest, CompositionCodesOfTheTopChild)
{
    const uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu;
    const CodeCase cases[] = {
        {PQB_OVERLAY, blue, blue, red},
        {PQB_KNOCKOUT, 0, 0, red},
        {PQB_CLIP, red, 0, 0},
        {PQB_INTERSECT, blue, 0, red},
        {PQB_ADD, 0xFFFF00FFu, blue, red},
    };
    for (const CodeCase& c : cases) {
        PqGroup doc;
        doc.objs.push_back(ShapeAt(Rect(0, 0, 20, 20), Vec3(0, 240, 120)));
        doc.objs.push_back(ShapeAt(Rect(10, 10, 30, 30), Vec3(160, 240, 120), c.code));
        SImage img;
        RenderBands(doc, 40, 40, 40, img);
        EXPECT_EQ(At(img, 15, 15), c.overlap) << kBlendNames[c.code];
        EXPECT_EQ(At(img, 25, 25), c.topOnly) << kBlendNames[c.code];
        EXPECT_EQ(At(img, 5, 5), c.lowOnly) << kBlendNames[c.code];
    }
}

TEST_F(GroupRenderTest, ClippingMaskAboveTwoShapesKeepsOnlyWhatIsInside)
{
    PqGroup doc;
    doc.objs.push_back(ShapeAt(Rect(0, 0, 20, 40), Vec3(0, 240, 120)));
    doc.objs.push_back(ShapeAt(Rect(20, 0, 40, 40), Vec3(80, 240, 120)));
    doc.objs.push_back(ShapeAt(Rect(10, 10, 30, 30), Vec3(160, 240, 120), PQB_CLIP));
    SImage img;
    RenderBands(doc, 40, 40, 40, img);
    EXPECT_EQ(At(img, 15, 15), 0xFFFF0000u);
    EXPECT_EQ(At(img, 25, 15), 0xFF00FF00u);
    EXPECT_EQ(At(img, 5, 5), 0u);
    EXPECT_EQ(At(img, 35, 35), 0u);
    // The document's bounds are the mask's.
    EXPECT_EQ(doc.rect, Rect(9, 9, 31, 31));

    // Vector output: both shapes are clipped by the mask's outline, the mask is not drawn.
    doc.UpdateClips();
    EXPECT_EQ(doc.objs[0]->clips.size(), 1u);
    EXPECT_EQ(doc.objs[1]->clips.size(), 1u);
    EXPECT_TRUE(doc.objs[2]->clips.empty());
    SvgEx svg(40, 40);
    doc.Export(&svg);
    EXPECT_EQ(SvgSequence(svg.text()), "clip path /clip clip path /clip");
    EXPECT_EQ(doc.ResetClips(), 0);
    EXPECT_TRUE(doc.objs[0]->clips.empty());
}

TEST_F(GroupRenderTest, GroupOutsideTheWindow)
{
    for (int code : {PQB_OVERLAY, PQB_CLIP}) {
        PqGroup doc;
        doc.objs.push_back(ShapeAt(Rect(0, 0, 20, 20), Vec3(160, 240, 120)));
        PqGroup* g = doc.objs.push_back(std::make_unique<PqGroup>());
        g->objs.push_back(ShapeAt(Rect(100, 100, 120, 120)));
        g->blend = code;
        doc.Update(id, id, id);
        SImage img;
        ASSERT_TRUE(img.Create(40, 40, 0));
        EXPECT_EQ(doc.Render(img, Point()), 0);
        // A clipping-mask group that is not in the window leaves nothing below it.
        EXPECT_EQ(At(img, 5, 5), code == PQB_CLIP ? 0u : 0xFF0000FFu);
        EXPECT_TRUE(g->grect.IsRectEmpty());
    }
}

TEST_F(GroupRenderTest, ClipRules)
{
    // bottom: a shape (0), a shape (4), then an intersection, a knockout that misses the
    // first shape, and a picture-like child without an outline as a clipping mask.
    PqGroup doc;
    doc.objs.push_back(ShapeAt(Rect(0, 0, 20, 20)));
    doc.objs.push_back(ShapeAt(Rect(40, 0, 60, 20), Vec3(0, 240, 120), PQB_ADD));
    doc.objs.push_back(ShapeAt(Rect(10, 0, 50, 20), Vec3(0, 240, 120), PQB_INTERSECT));
    doc.objs.push_back(ShapeAt(Rect(45, 5, 55, 15), Vec3(0, 240, 120), PQB_KNOCKOUT));
    PqGroup* empty = doc.objs.push_back(std::make_unique<PqGroup>());
    empty->blend = PQB_CLIP;
    doc.Update(id, id, id);
    doc.UpdateClips();
    // The knockout misses the first shape; the outline-less mask adds nothing.
    EXPECT_TRUE(doc.objs[0]->clips.empty());
    // The addition shape is cut by the knockout: its bounds minus the knockout's outline.
    ASSERT_EQ(doc.objs[1]->clips.size(), 1u);
    EXPECT_EQ(doc.objs[1]->clips[0]->NumContours(), 2);
    Rect r;
    doc.objs[1]->clips[0]->GetBounds(r, -1);
    EXPECT_EQ(r, doc.objs[1]->GetRect(1));
    // The intersection: the knockout's cut, then the plain shape's outline only.
    ASSERT_EQ(doc.objs[2]->clips.size(), 2u);
    doc.objs[2]->clips[1]->GetBounds(r, -1);
    EXPECT_EQ(r, Rect(0, 0, 20, 20));

    SvgEx svg(60, 20);
    doc.Export(&svg);
    // Shape, addition (the raster's picture of it and its unpainted outline, in its knockout
    // clip), intersection (in both clips); no masks drawn.
    EXPECT_EQ(SvgSequence(svg.text()), "path clip image path /clip clip clip path /clip /clip");
    EXPECT_NE(svg.text().find("fill=\"none\"/>"), std::string::npos) << "the addition's outline is not painted";
    doc.ResetClips();
    EXPECT_TRUE(doc.objs[2]->clips.empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(GroupRenderTest, MaskGroups)
{
    struct Case {
        const char* what;
        std::vector<int> types, codes;
        int exports;  // ExportMaskGroup's answer
        int pattern;  // IsMaskGroup's answer
    } cases[] = {
        {"shape with intersections", {1, 1, 1}, {0, 3, 3}, 0, 1},
        {"one child only", {1}, {0}, -1, 0},
        {"an overlay above the base", {1, 1}, {0, 0}, -1, 0},
        {"intersection text above a shape", {1, 0}, {0, 3}, 0, 0},
        {"base not at the bottom", {1, 1}, {3, 0}, -1, 1},
        {"an addition among them", {1, 1, 1}, {0, 3, 4}, -1, 0},
    };
    for (const Case& c : cases) {
        PqGroup g;
        for (size_t i = 0; i < c.types.size(); i++) {
            PqShape* s = g.objs.push_back(ShapeAt(Rect(int(i) * 5, 0, int(i) * 5 + 20, 20), Vec3(0, 240, 120), c.codes[i]));
            s->type = c.types[i];
        }
        int index = -1;
        EXPECT_EQ(g.IsMaskGroup(&index), c.pattern) << c.what;
        if (c.pattern) {
            EXPECT_EQ(index, c.codes[0] == 0 ? 0 : 1) << c.what;
        }
        g.Update(id, id, id);
        SvgEx svg(40, 20);
        EXPECT_EQ(g.ExportMaskGroup(&svg), c.exports) << c.what;
        if (c.exports == 0) {
            const std::string seq = c.types.size() == 3 ? "clip rect path path /clip" : "clip rect path /clip";
            EXPECT_EQ(SvgSequence(svg.text()), seq) << c.what;
        }
        for (PqObj* o : g.objs) EXPECT_EQ(o->maskbase, 0) << c.what;
    }

    // The document is tried as a mask group first, whatever clips its children were given.
    PqGroup doc;
    doc.objs.push_back(ShapeAt(Rect(0, 0, 20, 20)));
    doc.objs.push_back(ShapeAt(Rect(10, 10, 30, 30), Vec3(0, 240, 120), PQB_INTERSECT));
    doc.Update(id, id, id);
    doc.UpdateClips();
    EXPECT_EQ(doc.objs[1]->clips.size(), 1u);
    SvgEx svg(40, 40);
    EXPECT_EQ(doc.Export(&svg), 0);
    EXPECT_EQ(SvgSequence(svg.text()), "clip rect path /clip");
}

TEST_F(GroupRenderTest, MergedOutlineOfAllChildren)
{
    PqGroup g;
    EXPECT_EQ(g.GetOutline(), nullptr);
    g.objs.push_back(ShapeAt(Rect(0, 0, 10, 10)));
    g.objs.push_back(std::make_unique<PqGroup>());  // no outline
    g.objs.push_back(ShapeAt(Rect(20, 20, 30, 40), Vec3(0, 240, 120), PQB_KNOCKOUT));
    g.Update(id, id, id);
    const std::unique_ptr<PqOutline> ol = g.GetOutline();
    ASSERT_TRUE(ol);
    EXPECT_EQ(ol->NumContours(), 2);
    Rect r;
    ol->GetBounds(r, -1);
    EXPECT_EQ(r, Rect(0, 0, 30, 40));
    // Knockouts add nothing to the group's bounds.
    EXPECT_EQ(g.rect, Rect(-1, -1, 11, 11));
}

} // namespace
