// Breaking shapes of several contours apart through the document's Ungroup: a ring and a
// letter with two holes, with their styles, selection and one undo step.
#include "ShapeFixture.h"
#include "TestFonts.h"

#include "scene/PqScene.h"

#include <cctype>
#include <memory>

namespace {

// The outline of the letter 'B' of DejaVu Sans at 100 pixels: an outer contour and two holes.
PqOutline LetterB()
{
    PqOutline o;
    TestFace face(DejaVuSansPath());
    if (!face.face || FT_Set_Pixel_Sizes(face.face, 0, 100) || FT_Load_Char(face.face, 'B', FT_LOAD_NO_BITMAP))
        return o;
    const FT_Outline& g = face.face->glyph->outline;
    if (FT_Outline_New(FtLib::library, static_cast<FT_UInt>(g.n_points), g.n_contours, &o.ft) == 0)
        FT_Outline_Copy(&g, &o.ft);
    // Glyphs grow upwards; the scene's outlines grow downwards.
    FT_Matrix flip = {0x10000, 0, 0, -0x10000};
    FT_Outline_Transform(&o.ft, &flip);
    o.FixOrientation();
    return o;
}

class BreakApartTest : public ShapeTest {
protected:
    // A styled, selected shape of outline ol named name, appended to the document.
    PqShape* AddShape(PqOutline ol, const std::string& name, int selected = 1)
    {
        PqShape* s = static_cast<PqShape*>(doc.CreateObj(PQO_SHAPE));
        s->SetOutline(std::move(ol));
        s->objname = name;
        s->matrix = Mat4::Translate(60, 60) * Mat4::Scale(100);
        s->grad.color = Vec3(80, 240, 120);
        s->stroke.enable = 1;
        s->stroke.size = 3.0f;
        s->outshad.enable = 1;
        s->outshad.distance = 7.0f;
        s->opacity = 0.75f;
        s->selected = selected;
        return s;
    }
    PqScene doc;
};

TEST_F(BreakApartTest, CanUngroupAnswersForTheSelection)
{
    struct Case {
        const char* what;
        const char* objs;  // per object: g group, s one-contour shape, r ring; capital = selected
        int expected;
    };
    const Case cases[] = {
        {"nothing selected", "gsr", 0},
        {"a group", "Gsr", 1},
        {"a one-contour shape", "gSr", 0},
        {"a two-contour shape", "gsR", 2},
        {"a group and a ring", "GsR", 1},
        {"a square and a ring", "gSR", 2},
    };
    for (const Case& c : cases) {
        doc.DeleteAll();
        for (const char* p = c.objs; *p; p++) {
            const int sel = std::isupper(static_cast<unsigned char>(*p)) ? 1 : 0;
            switch (std::tolower(static_cast<unsigned char>(*p))) {
            case 'g': {
                PqObj* g = doc.CreateObj(PQO_GROUP);
                static_cast<PqGroup*>(g)->objs.push_back(std::make_unique<PqShape>());
                g->selected = sel;
                break;
            }
            case 's': AddShape(SquareOutline(), "s", sel); break;
            default: AddShape(RingOutline(), "r", sel); break;
            }
        }
        EXPECT_EQ(doc.CanUngroup(), c.expected) << c.what;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(BreakApartTest, ShapesBreakIntoTheirContoursAsOneUndoStep)
{
    struct Case {
        const char* what;
        PqOutline (*outline)();
        size_t pieces;
    };
    const Case cases[] = {
        {"ring", [] { return RingOutline(); }, 2},
        {"letter B", [] { return LetterB(); }, 3},
    };
    for (const Case& c : cases) {
        doc.Clear();
        AddShape(SquareOutline(), "below", 0);
        PqShape* shape = AddShape(c.outline(), c.what);
        ASSERT_EQ(static_cast<size_t>(shape->outline.NumContours()), c.pieces) << c.what;
        AddShape(SquareOutline(), "above", 0);
        auto before = std::make_unique<PqShape>();
        shape->CopyTo(before.get());
        ASSERT_EQ(doc.CanUngroup(), 2) << c.what;

        EXPECT_EQ(doc.SaveUndo(), 1);
        doc.Ungroup();
        ASSERT_EQ(doc.objs.size(), c.pieces + 2) << c.what;
        EXPECT_EQ(doc.objs.front()->objname, "below");
        EXPECT_EQ(doc.objs.back()->objname, "above");
        size_t outer = 0, holes = 0;
        for (size_t i = 1; i <= c.pieces; i++) {
            const PqShape* p = dynamic_cast<const PqShape*>(doc.objs[i]);
            ASSERT_NE(p, nullptr) << c.what;
            EXPECT_EQ(p->outline.NumContours(), 1) << c.what;
            EXPECT_EQ(p->selected, 1) << c.what;
            EXPECT_EQ(p->objname, c.what);
            // The outer piece keeps the fill; holes are filled black of the same hue.
            outer += p->grad.color == Vec3(80, 240, 120);
            holes += p->grad.color == Vec3(80, 240, 0);
            EXPECT_TRUE(p->stroke.IsEqual(before->stroke)) << c.what;
            EXPECT_TRUE(p->outshad.IsEqual(before->outshad)) << c.what;
            EXPECT_EQ(p->opacity, 0.75f);
        }
        EXPECT_EQ(outer, 1u) << c.what;
        EXPECT_EQ(holes, c.pieces - 1) << c.what;
        EXPECT_EQ(doc.CanUngroup(), 0) << c.what;

        ASSERT_EQ(doc.Undo(), 1);
        ASSERT_EQ(doc.objs.size(), 3u) << c.what;
        EXPECT_TRUE(doc.objs[1]->IsEqual(before.get())) << c.what;
        EXPECT_EQ(doc.CanUndo(), 0) << c.what;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(BreakApartTest, PiecesCoverWhatTheShapeCovered)
{
    AddShape(RingOutline(), "ring");
    doc.Ungroup();
    ASSERT_EQ(doc.objs.size(), 2u);
    // The hole piece lies where the hole was: the ring's 0..100 box scaled onto 10..110.
    doc.objs[1]->Update(id, id, id);
    EXPECT_EQ(doc.objs[1]->obox, Rect(40 * 64, 40 * 64, 80 * 64, 80 * 64));
    doc.objs[0]->Update(id, id, id);
    EXPECT_EQ(doc.objs[0]->obox, Rect(10 * 64, 10 * 64, 110 * 64, 110 * 64));
    EXPECT_TRUE(reports.empty());
}

} // namespace
