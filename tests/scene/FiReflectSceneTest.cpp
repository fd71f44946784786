// The gloss and the reflection as the scene objects draw them.
#include "ShapeFixture.h"
#include "TestFonts.h"

#include "imaging/BitmapMan.h"
#include "platform/Str.h"
#include "scene/PqBitmap.h"
#include "scene/PqText.h"
#include "scene/StBase.h"

#include <algorithm>
#include <memory>

namespace {

class FiReflectScene : public ShapeTest {
protected:
    // Renders doc into a w x h image from device row top on.
    static void RenderRows(PqGroup& doc, int w, int h, int top, SImage& out, uint32_t bg = 0)
    {
        ASSERT_TRUE(out.Create(w, h, bg));
        doc.Update(Mat4::Identity(), Mat4::Identity(), Mat4::Identity());
        ASSERT_EQ(doc.Render(out, Point(0, -top)), 0);
    }
    // A shape on r whose reflection spans the rows below it at full opacity.
    static std::unique_ptr<PqShape> Reflected(const Rect& r, int blend = PQB_OVERLAY, const Vec3& hsl = Vec3(0, 240, 120))
    {
        std::unique_ptr<PqShape> s = ShapeAt(r, hsl, blend);
        s->reflect.enable = 1;
        s->reflect.opacity = 1;
        s->reflect.size = 0.5f;
        return s;
    }
    // An opaque backdrop shape of 80 x 160 under a reflected mask of the given code.
    static void MaskOverBackdrop(int code, SImage& img)
    {
        PqGroup doc;
        doc.objs.push_back(ShapeAt(Rect(0, 0, 80, 160), Vec3(80, 240, 120)));
        doc.objs.push_back(Reflected(Rect(20, 10, 60, 90), code));
        RenderRows(doc, 80, 160, 0, img);
    }
};

} // namespace

// Only the lower half of the reflections is in the window: the objects lie above it and
// still render the rows that their reflections mirror, exactly as in a full render.
TEST_F(FiReflectScene, PartialWindowEqualsTheSameRowsOfAFullRender)
{
    auto build = [](PqGroup& doc) {
        PqShape* a = doc.objs.push_back(Reflected(Rect(10, 10, 60, 90)));
        a->glitter.enable = 1;
        a->stroke.enable = 1;
        PqShape* b = doc.objs.push_back(Reflected(Rect(40, 30, 90, 100), PQB_OVERLAY, Vec3(80, 240, 120)));
        b->reflect.pos = -0.1f;
        b->opacity = 0.6f;
        PqGroup* g = doc.objs.push_back(std::make_unique<PqGroup>());
        g->objs.push_back(ShapeAt(Rect(95, 20, 115, 60), Vec3(160, 240, 120)));
        g->reflect.enable = 1;
        g->reflect.opacity = 0.8f;
    };
    PqGroup full, part;
    build(full);
    build(part);
    SImage whole, lower;
    RenderRows(full, 120, 160, 0, whole);
    // The first reflection spans rows 90..130; show from row 110 on.
    RenderRows(part, 120, 50, 110, lower);
    int diffs = 0, drawn = 0;
    for (int y = 0; y < lower.h; y++)
        for (int x = 0; x < lower.w; x++) {
            diffs += At(lower, x, y) != At(whole, x, y + 110);
            drawn += At(lower, x, y) != 0;
        }
    EXPECT_EQ(diffs, 0);
    EXPECT_GT(drawn, 500);
    EXPECT_TRUE(reports.empty());
}

TEST_F(FiReflectScene, ObjectOpacityReachesTheReflectionOnce)
{
    PqGroup doc;
    PqShape* s = doc.objs.push_back(Reflected(Rect(10, 0, 60, 100)));
    s->opacity = 0.5f;
    SImage img;
    RenderRows(doc, 80, 160, 0, img);
    // The object's rectangle keeps a margin row (100) that the reflection mirrors first: row
    // 102 mirrors the object's last row 99, faded by 1/50.
    ASSERT_EQ(s->GetRect(0).bottom, 101);
    const int last = int(AlphaAt(img, 30, 99)), mirrored = int(AlphaAt(img, 30, 102));
    EXPECT_NEAR(last, 127, 2);
    EXPECT_NEAR(mirrored, last * 49 / 50, 2) << "the reflection starts at the object's own alpha";
}

TEST_F(FiReflectScene, KnockoutMaskReflectionKnocksOut)
{
    SImage img;
    MaskOverBackdrop(PQB_KNOCKOUT, img);
    EXPECT_EQ(AlphaAt(img, 40, 50), 0u);    // under the mask
    EXPECT_LT(AlphaAt(img, 40, 92), 10u);   // under the reflection of the mask's last row
    EXPECT_GT(AlphaAt(img, 40, 125), 150u); // the reflection has faded there
    EXPECT_LT(AlphaAt(img, 40, 125), 255u);
    EXPECT_EQ(AlphaAt(img, 40, 140), 255u); // below the reflection
    EXPECT_EQ(AlphaAt(img, 10, 100), 255u); // beside it
}

TEST_F(FiReflectScene, ClippingMaskKeepsWhatItsReflectionCovers)
{
    SImage img;
    MaskOverBackdrop(PQB_CLIP, img);
    EXPECT_EQ(AlphaAt(img, 40, 50), 255u);  // inside the mask
    EXPECT_GT(AlphaAt(img, 40, 92), 240u);  // inside the reflection of its last row
    EXPECT_EQ(AlphaAt(img, 40, 140), 0u);   // below both
    EXPECT_EQ(AlphaAt(img, 10, 50), 0u);    // beside both
}

TEST_F(FiReflectScene, DisabledReflectionChangesNothing)
{
    PqGroup with, without;
    PqShape* s = with.objs.push_back(Reflected(Rect(10, 10, 60, 90)));
    s->reflect.enable = 0;
    without.objs.push_back(ShapeAt(Rect(10, 10, 60, 90)));
    SImage a, b;
    RenderRows(with, 80, 60, 100, a);  // below the object: nothing to draw
    RenderRows(without, 80, 60, 100, b);
    for (int i = 0; i < a.w * a.h; i++) ASSERT_EQ(a.buf[i], 0u) << i;
    EXPECT_EQ(s->GetRect(1), s->GetRect(0));
}

// The mean red of the opaque pixels in rows y0..y1 of the image.
double MeanRed(const SImage& img, int y0, int y1)
{
    double sum = 0;
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, img.h); y++)
        for (int x = 0; x < img.w; x++)
            if (AlphaAt(img, x, y) == 255) sum += At(img, x, y) >> 16 & 255, n++;
    return n ? sum / n : -1;
}

TEST_F(FiReflectScene, GlossLightsTheUpperSideOfShapesAndTexts)
{
    ASSERT_TRUE(FtLib::LoadFont(0, -1, nullptr, DejaVuSansPath().c_str()));
    // Library shapes and texts have unit frames whose y runs down the screen, point-built and
    // imported shapes frames whose y runs up; the user may mirror any of them.
    const struct {
        const char* what;
        bool text;
        float sx, sy;
    } cases[] = {
        {"library shape", false, 100, 100},  {"point-built shape", false, 100, -100},
        {"mirrored shape", false, -100, 100}, {"text", true, 100, 100},
        {"mirrored text", true, -100, 100},   {"upside-down text", true, 100, -100},
    };
    for (const auto& c : cases) {
        PqGroup doc;
        PqShape* s = c.text ? doc.objs.push_back(std::make_unique<PqText>()) : doc.objs.push_back(ShapeAt(Rect(0, 0, 100, 100)));
        if (c.text) {
            PqText* t = static_cast<PqText*>(s);
            t->font = "DejaVu Sans Book";
            t->text = "HH";
        }
        s->grad.color = Vec3(160, 0, 60);
        s->matrix = Mat4::Translate(50, 50) * Mat4::Scale(c.sx, c.sy);
        s->glitter.enable = 1;
        s->glitter.grad = 0;
        SImage img;
        RenderRows(doc, 100, 100, 0, img);
        const Rect r = s->GetRect(0);
        const int third = r.Height() / 3;
        EXPECT_GT(MeanRed(img, r.top, r.top + third), MeanRed(img, r.bottom - third, r.bottom) + 30) << c.what;
    }
}

TEST_F(FiReflectScene, PicturesDrawTheirGlossAndReflection)
{
    SImage pix;
    pix.Create(64, 64, 0xFF7F7F7Fu);
    PqGroup doc;
    PqBitmap* b = doc.objs.push_back(std::make_unique<PqBitmap>());
    b->SetBitmap(StBase::bitman.AddImage(pix), "pic");
    b->matrix = Mat4::Translate(50, 50);  // covers 18..82 on both axes
    b->glitter.enable = 1;
    b->glitter.grad = 0;
    b->reflect.enable = 1;
    b->reflect.opacity = 1;
    SImage img;
    RenderRows(doc, 100, 130, 0, img);
    EXPECT_GT(At(img, 50, 22) & 255, (At(img, 50, 60) & 255) + 30) << "the picture's top is lit";
    EXPECT_EQ(At(img, 50, 60) & 255, 0x7Fu);
    ASSERT_EQ(b->GetRect(0).bottom, 83);
    // Row 84 mirrors the picture's last row 81, faded by 1/33.
    EXPECT_NEAR(int(AlphaAt(img, 50, 84)), 255 * 32 / 33, 2);
    EXPECT_NEAR(int(At(img, 50, 84) & 255), 0x7F * 32 / 33, 2);
    EXPECT_EQ(AlphaAt(img, 50, 120), 0u);
    StBase::bitman.FreeBitmaps(StrArray(), StrArray());
}
