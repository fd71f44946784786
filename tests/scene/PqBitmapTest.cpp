/*
 * Tests PqBitmap, the scene object that shows a picture held in the shared bitmap store
 * StBase::bitman. Picture makes an object around a new store entry. Update then chooses a halved
 * level for the zoom and sets dmat and rect, and Render or Export draw from that state. The order
 * Update then Render/Export is needed by every drawing test. Verification reports are collected so
 * tests can assert that none were raised.
 */
#include "scene/PqBitmap.h"

#include "imaging/BitmapMan.h"
#include "imaging/TestPictures.h"
#include "imaging/Veri.h"
#include "platform/Archive.h"
#include "scene/ObjFactory.h"
#include "scene/StBase.h"
#include "scene/SvgEx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

class PqBitmapTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Every verification report is captured instead of shown. Returning 1 answers the prompt
        // so drawing continues.
        SetVeriPresenter([this](const std::string& r) {
            reports.push_back(r);
            return 1;
        });
    }
    void TearDown() override
    {
        SetVeriPresenter(nullptr);
        // StBase::bitman outlives each test, so FreeBitmaps is called on it here with two empty
        // lists after every test.
        StBase::bitman.FreeBitmaps(StrArray(), StrArray());
    }

    // A picture object showing a new store entry made from img.
    static std::unique_ptr<PqBitmap> Picture(const SImage& img)
    {
        auto b = std::make_unique<PqBitmap>();
        b->SetBitmap(StBase::bitman.AddImage(img), "pic");
        return b;
    }

    // Updates b under view and renders it into a cleared w by h image at zpos.
    static SImage Drawn(PqBitmap& b, const Mat4& view, int w, int h, Point zpos)
    {
        // The target is cleared to 0, so any non-zero pixel was written by Render. All three view
        // matrices are the same, so selection does not change which one Update uses.
        SImage img;
        img.Create(w, h, 0, 1);
        EXPECT_EQ(b.Update(view, view, view), 0);
        EXPECT_EQ(b.Render(img, zpos), 0);
        return img;
    }

    std::vector<std::string> reports;
};

// Checks that m is an axis-aligned scale plus translation. The scale is on the diagonal and the
// translation in row 3 (m[3][0], m[3][1]), with no shear terms.
void ExpectMat(const Mat4& m, float sx, float sy, float tx, float ty)
{
    EXPECT_FLOAT_EQ(m.m[0][0], sx);
    EXPECT_FLOAT_EQ(m.m[1][1], sy);
    EXPECT_FLOAT_EQ(m.m[0][1], 0.0f);
    EXPECT_FLOAT_EQ(m.m[1][0], 0.0f);
    EXPECT_FLOAT_EQ(m.m[3][0], tx);
    EXPECT_FLOAT_EQ(m.m[3][1], ty);
}

} // namespace

TEST_F(PqBitmapTest, NewPicturesComeFromTheFactoryWithNeutralDefaults)
{
    std::unique_ptr<PqObj> o(NewSceneObj(PQO_BITMAP));
    auto* b = dynamic_cast<PqBitmap*>(o.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->type, PQO_BITMAP);
    EXPECT_TRUE(b->bmid.empty());
    // A new picture carries a colour shift of (119.5, 120, 120) and full opacity.
    EXPECT_EQ(b->cshift, Vec3(119.5f, 120.0f, 120.0f));
    EXPECT_EQ(b->opacity, 1.0f);
}

TEST_F(PqBitmapTest, UpdatePicksTheLevelForTheZoom)
{
    // 64 by 32 halves exactly five times: levels 64x32, 32x16, ..., 2x1.
    auto b = Picture(Numbered(64, 32));
    const SImage* level0 = StBase::bitman.GetBitmap(b->bmid.c_str(), nullptr);
    // Traced: zoom 0.8 keeps level 0 at scale 0.8 with tx = -64 * 0.8 / 2 = -25.6. Zoom 0.3 takes
    // level 2 (16 wide) at 0.3 * 4 = 1.2 with tx = -16 * 1.2 / 2 = -9.6. The rect is the half
    // extent rounded outward plus one pixel, so 25.6 becomes 27 and 9.6 becomes 11.
    const struct {
        float zoom;
        int levelW;
        float sx, tx, ty;
        Rect rect;
    } cases[] = {
        {0.5f, 32, 1.0f, -16.0f, -8.0f, Rect(-17, -9, 17, 9)},          // level 1 drawn at 2x
        {0.8f, 64, 0.8f, -25.6f, -12.8f, Rect(-27, -14, 27, 14)},       // level 0
        {0.3f, 16, 1.2f, -9.6f, -4.8f, Rect(-11, -6, 11, 6)},           // level 2 drawn at 4x
        {1.0f, 64, 1.0f, -32.0f, -16.0f, Rect(-33, -17, 33, 17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        // Invalidate comes first in each case so Update recomputes instead of keeping the previous
        // zoom's geometry.
        b->Invalidate();
        const Mat4 view = Mat4::Scale(c.zoom);
        EXPECT_EQ(b->Update(view, view, Mat4()), 0);
        ASSERT_NE(b->si, nullptr);
        EXPECT_EQ(b->si->w, c.levelW);
        // Level 0 is the store's own image. Any other level is a different image, so the pointer
        // matches only at width 64.
        EXPECT_EQ(b->si == level0, c.levelW == 64);
        ExpectMat(b->dmat, c.sx, c.sx, c.tx, c.ty);
        EXPECT_EQ(b->rect, c.rect);
    }
    // A selected picture follows the live-edit view instead.
    b->selected = 1;
    b->Invalidate();
    // Only the third matrix scales here. The selected picture picks the 32-wide level from it
    // while the other two stay identity.
    EXPECT_EQ(b->Update(Mat4(), Mat4(), Mat4::Scale(0.5f)), 0);
    EXPECT_EQ(b->si->w, 32);
    // A cached picture keeps its geometry whatever the view says.
    b->cached = 1;
    EXPECT_EQ(b->Update(Mat4(), Mat4(), Mat4()), 0);
    EXPECT_EQ(b->si->w, 32);
    EXPECT_TRUE(reports.empty());
}

TEST_F(PqBitmapTest, IdentityPlacementReproducesThePixels)
{
    const SImage pic = Numbered(8, 6);
    auto b = Picture(pic);
    const SImage img = Drawn(*b, Mat4(), 20, 20, Point(10, 10));
    // An 8 by 6 picture has half extents 4 and 3, so its rect is one pixel wider on each side:
    // (-5, -4, 5, 4).
    EXPECT_EQ(b->rect, Rect(-5, -4, 5, 4));
    // After Update and Render the object marks itself cached.
    EXPECT_EQ(b->cached, 1);
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 20; x++) {
            const int px = x - 6, py = y - 7;  // the picture's corner lies at (10 - 4, 10 - 3)
            const bool inside = px >= 0 && px < 8 && py >= 0 && py < 6;
            ASSERT_EQ(*img.Pixel(x, y), inside ? *pic.Pixel(px, py) : 0u) << x << "," << y;
        }
    EXPECT_TRUE(reports.empty());
}

TEST_F(PqBitmapTest, HalfZoomDrawsTheHalfLevelAtItsPlace)
{
    SImage pic;
    // A solid colour checks that the halved level keeps the exact pixel value, including the
    // outermost rows and columns.
    pic.Create(64, 32, 0xFF00FE00u, 1);
    auto b = Picture(pic);
    SImage img = Drawn(*b, Mat4::Scale(0.5f), 40, 40, Point(20, 20));
    // The picture covers device (-16, -8)..(16, 8): pixels 4..35 and 12..27 of img.
    EXPECT_EQ(*img.Pixel(4, 12), 0xFF00FE00u);
    EXPECT_EQ(*img.Pixel(35, 27), 0xFF00FE00u);
    EXPECT_EQ(*img.Pixel(20, 20), 0xFF00FE00u);
    EXPECT_EQ(*img.Pixel(3, 20), 0u);
    EXPECT_EQ(*img.Pixel(36, 20), 0u);
    EXPECT_EQ(*img.Pixel(20, 11), 0u);
    EXPECT_EQ(*img.Pixel(20, 28), 0u);
}

TEST_F(PqBitmapTest, EnlargedPictureStaysCentred)
{
    // Left half blue 200, right half black: at twice the size the edge falls on device x = 0,
    // so the two pixels beside it are mirror mixes and every column keeps to its place.
    SImage pic;
    pic.Create(4, 2, 0xFF000000u, 1);
    pic.FillRect(Rect(0, 0, 2, 2), 0xFF0000C8u);
    auto b = Picture(pic);
    SImage img = Drawn(*b, Mat4::Scale(2.0f), 16, 8, Point(8, 4));
    // Reads the blue channel at device x relative to zpos. The picture spans x = -4..3, eight
    // columns for four source pixels.
    const auto blue = [&](int x) { return int(*img.Pixel(x + 8, 4) & 255); };
    EXPECT_NEAR(blue(-1) + blue(0), 200, 1);
    EXPECT_GT(blue(-1), 150);
    EXPECT_EQ(blue(-4), 200);
    EXPECT_EQ(blue(3), 0);
    // Alpha is full at both outer columns and zero just beyond them, so scaling writes nothing
    // past the bounds.
    EXPECT_EQ(*img.Pixel(8 - 4, 4) >> 24, 255u);
    EXPECT_EQ(*img.Pixel(8 + 3, 4) >> 24, 255u);
    EXPECT_EQ(*img.Pixel(8 - 5, 4), 0u);
    EXPECT_EQ(*img.Pixel(8 + 4, 4), 0u);
}

TEST_F(PqBitmapTest, OpacityPathOnlyExactlyAndOnlyWhenSelected)
{
    SImage pic;
    // Each pixel is opaque with blue 200, so 40 % opacity should give alpha 102 and blue 80 after
    // rendering.
    pic.Create(4, 4, 0xFF000000u | 200u, 1);
    auto b = Picture(pic);
    intptr_t v = -1;
    // On an unselected picture the opacity key is neither accepted nor reported.
    b->SetParam("styles.general.opacity", 40);
    EXPECT_FALSE(b->GetParam("styles.general.opacity", &v));
    EXPECT_EQ(b->opacity, 1.0f);

    b->selected = 1;
    ASSERT_EQ(b->Update(Mat4(), Mat4(), Mat4()), 0);
    SImage img;
    img.Create(6, 6, 0, 1);
    ASSERT_EQ(b->Render(img, Point(3, 3)), 0);
    // Keys are matched case-sensitively: "Styles..." is ignored and the cached flag stays set.
    b->SetParam("Styles.general.opacity", 40);
    EXPECT_EQ(b->opacity, 1.0f);
    EXPECT_EQ(b->cached, 1);
    // The exact key stores 40 / 100 = 0.4 and clears cached, so the next Render draws again.
    b->SetParam("styles.general.opacity", 40);
    EXPECT_FLOAT_EQ(b->opacity, 0.4f);
    EXPECT_EQ(b->cached, 0);
    EXPECT_TRUE(b->GetParam("styles.general.opacity", &v));
    EXPECT_EQ(v, 40);
    // Blend is not offered through GetParam even for a selected picture.
    EXPECT_FALSE(b->GetParam("styles.general.blend", &v));

    img.Fill(0);
    ASSERT_EQ(b->Render(img, Point(3, 3)), 0);
    const uint32_t p = *img.Pixel(3, 3);
    EXPECT_NEAR(int(p >> 24), 102, 1);  // 40 % of 255
    EXPECT_NEAR(int(p & 255), 80, 1);   // 40 % of 200
}

TEST_F(PqBitmapTest, MissingIdDrawsNothingQuietly)
{
    PqBitmap b;
    b.selected = 1;
    // The id names no store entry, so Update leaves si null and the preset rect is discarded.
    // Render and Export then do nothing, and no report is raised.
    b.SetBitmap("R1T2", "gone");
    b.rect = Rect(0, 0, 5, 5);
    EXPECT_EQ(b.Update(Mat4(), Mat4(), Mat4()), 0);
    EXPECT_EQ(b.si, nullptr);
    EXPECT_TRUE(b.GetRect(1).IsRectEmpty());
    SImage img;
    img.Create(8, 8, 0xFF112233u, 1);
    EXPECT_EQ(b.Render(img, Point(4, 4)), 0);
    for (int i = 0; i < 64; i++) ASSERT_EQ(img.buf[i], 0xFF112233u);
    SvgEx svg(8, 8);
    EXPECT_EQ(b.Export(&svg), 0);
    EXPECT_EQ(svg.text().find("<image"), std::string::npos);
    EXPECT_TRUE(reports.empty());
}

TEST_F(PqBitmapTest, ClippingMaskOutsideTheWindowClearsTheTarget)
{
    auto b = Picture(Numbered(4, 4));
    // A clipping picture translated 100 pixels off the 8 by 8 target covers none of it, so Render
    // clears every pixel to 0.
    b->blend = PQB_CLIP;
    ASSERT_EQ(b->Update(Mat4::Translate(100, 100), Mat4(), Mat4()), 0);
    SImage img;
    img.Create(8, 8, 0xFF112233u, 1);
    EXPECT_EQ(b->Render(img, Point(4, 4)), 0);
    EXPECT_EQ(*img.Pixel(0, 0), 0u);
    EXPECT_EQ(*img.Pixel(7, 7), 0u);
    EXPECT_EQ(b->cached, 1);
}

// A damaged file or clip can place a picture where no pixel grid reaches.
TEST_F(PqBitmapTest, APlacementBeyondAnyImageIsDrawnAsOutsideTheWindow)
{
    // Each placement, whether far away, enormously scaled or NaN, yields an empty rect. Overlay
    // then leaves the target alone, while clip clears it, as for a picture outside the window.
    for (const Mat4& far : {Mat4::Translate(-1.5e31f, 0), Mat4::Scale(1e30f), Mat4::Translate(std::nanf(""), 0)}) {
        for (const int blend : {PQB_OVERLAY, PQB_CLIP}) {
            auto b = Picture(Numbered(4, 4));
            b->blend = blend;
            ASSERT_EQ(b->Update(far, far, far), 0);
            EXPECT_TRUE(b->GetRect(0).IsRectEmpty());
            SImage img;
            img.Create(8, 8, 0xFF112233u, 1);
            EXPECT_EQ(b->Render(img, Point(4, 4)), 0);
            EXPECT_EQ(*img.Pixel(3, 3), blend == PQB_CLIP ? 0u : 0xFF112233u) << blend;
        }
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(PqBitmapTest, ExportEmbedsTheWarpedPictureAtItsBounds)
{
    auto b = Picture(Numbered(8, 6));
    // Translated to (20, 10), the 8 by 6 picture's rect is (15, 6)-(25, 14). The exported image
    // uses that box, one-pixel margin included, so width 10 and height 8.
    ASSERT_EQ(b->Update(Mat4::Translate(20, 10), Mat4(), Mat4()), 0);
    SvgEx svg(40, 20);
    EXPECT_EQ(b->Export(&svg), 0);
    const std::string t = svg.text();
    EXPECT_NE(t.find("<image x=\"15\" y=\"6\" width=\"10\" height=\"8\" "), std::string::npos) << t;
}

TEST_F(PqBitmapTest, ColorRefsOfferOnlyTheShiftOfASelectedPicture)
{
    PqBitmap b;
    std::vector<Vec3*> refs;
    // An unselected picture adds no colour reference, and a selected one adds only the address of
    // its cshift.
    b.GetColorRefs(refs, 0);
    EXPECT_TRUE(refs.empty());
    b.selected = 1;
    b.GetColorRefs(refs, 1);
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0], &b.cshift);
}

TEST_F(PqBitmapTest, RecordCopyAndComparison)
{
    PqBitmap a;
    a.SetBitmap("/pics/logo.png,0,1700000500,20480", "logo");
    a.cshift = Vec3(10.0f, 200.0f, 90.5f);
    a.opacity = 0.25f;
    a.blend = PQB_ADD;
    a.matrix = Mat4::Translate(3, 4) * Mat4::Scale(0.5f);
    MemFile f;
    Archive out(f, Archive::Store);
    ASSERT_EQ(a.Store(out), 1);

    f.SeekToBegin();
    Archive in(f, Archive::Load);
    PqBitmap b;
    ASSERT_EQ(b.Load(in), 1);
    // Load consumes the whole stored record, and IsEqual on the result covers every stored field.
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_TRUE(a.IsEqual(&b));
    EXPECT_EQ(b.objname, "logo");

    PqBitmap c;
    c.cached = 1;
    // CopyTo copies the recorded fields but resets the target's cached flag to 0.
    a.CopyTo(&c);
    EXPECT_TRUE(a.IsEqual(&c));
    EXPECT_EQ(c.cached, 0);

    const std::function<void(PqBitmap&)> changes[] = {
        [](PqBitmap& x) { x.bmid += "x"; },
        [](PqBitmap& x) { x.cshift.x += 1; },
        [](PqBitmap& x) { x.cshift.y += 1; },
        [](PqBitmap& x) { x.cshift.z += 1; },
        [](PqBitmap& x) { x.opacity = 0.5f; },
        [](PqBitmap& x) { x.blend = PQB_OVERLAY; },
    };
    // Each lambda changes one compared field of a fresh copy, so each field must take part in
    // IsEqual.
    for (size_t i = 0; i < std::size(changes); i++) {
        PqBitmap d;
        a.CopyTo(&d);
        changes[i](d);
        EXPECT_FALSE(a.IsEqual(&d)) << "change " << i;
    }

    // A newer picture record after a valid base record is refused.
    std::vector<uint8_t> bytes = f.Bytes();
    // Counting back from the end over a 4-byte field, 12 bytes, and the id plus one byte lands on
    // the picture record's 4-byte version. Its low byte is set to 2.
    bytes[bytes.size() - 4 - 12 - (1 + a.bmid.size()) - 4] = 2;
    MemFile g(bytes);
    Archive newer(g, Archive::Load);
    PqBitmap e;
    EXPECT_EQ(e.Load(newer), 0);
}
