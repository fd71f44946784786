/*
 * Tests PqShape through the ShapeTest fixture, which supplies the identity matrix id, ShapeAt for
 * a square placed over a device rectangle, the pixel readers At and AlphaAt, and a reports list of
 * internal check failures. Most tests follow one order: build a shape, set its effect fields, call
 * Update with the view matrices, then Render into an SImage or Export to SVG. Further tests cover
 * the composite image a shape keeps between frames, breaking an outline apart, record store and
 * load, legacy and JSON import, and collecting and copying styles.
 */
#include "ShapeFixture.h"

#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "scene/PqOldObj.h"
#include "scene/SvgEx.h"

#include <cmath>
#include <memory>
#include <typeinfo>

namespace {

// Gives these tests their own suite name over the ShapeTest fixture.
class PqShapeTest : public ShapeTest {};

TEST_F(PqShapeTest, DeviceBoundsOfASquareUnderAMatrix)
{
    // Under identity the outline box of this square equals the given rectangle in 1/64-pixel
    // units, as the obox check below shows.
    std::unique_ptr<PqShape> s(ShapeAt(Rect(40, 30, 60, 50)));
    ASSERT_EQ(s->Update(id, id, id), 0);
    // The control box rounded to pixels and grown by one on every side.
    EXPECT_EQ(s->rect, Rect(39, 29, 61, 51));
    EXPECT_EQ(s->rbounds, s->rect);
    // obox carries no margin and is in 1/64-pixel units: 40 · 64 = 2560.
    EXPECT_EQ(s->obox, Rect(40 * 64, 30 * 64, 60 * 64, 50 * 64));
    EXPECT_FLOAT_EQ(s->boxw, 0.5f);
    EXPECT_FLOAT_EQ(s->boxh, 0.5f);

    // A zoomed view for an unselected shape; the selected shape takes the live edit instead.
    const Mat4 zoom = Mat4::Scale(2), edit = Mat4::Translate(10, 0) * zoom;
    // Invalidate precedes each view change, marking the geometry for the next Update to recompute.
    s->Invalidate();
    // Unselected, the scale of 2 maps 40..60 to 80..120 and 30..50 to 60..100; the pixel of margin
    // gives 79..121 by 59..101.
    s->Update(zoom, zoom, edit);
    EXPECT_EQ(s->rect, Rect(79, 59, 121, 101));
    s->selected = 1;
    s->Invalidate();
    // Selected, the edit matrix adds 10 in x after the scale: 90..130, grown to 89..131, while y
    // stays as before.
    s->Update(zoom, zoom, edit);
    EXPECT_EQ(s->rect, Rect(89, 59, 131, 101));
    // A cached shape keeps its geometry whatever the view.
    s->cached = 1;
    s->Update(id, id, id);
    EXPECT_EQ(s->rect, Rect(89, 59, 131, 101));
    EXPECT_TRUE(reports.empty());
}

TEST_F(PqShapeTest, BlurGrowsTheBoundsByThreeRoundedRadii)
{
    // Growth on every side is one pixel of margin plus three times the rounded blur: 0.4 rounds to
    // 0 and grows by 1, 0.5 rounds to 1 and grows by 4, and 2.0 grows by 1 + 6 = 7.
    struct Case {
        float blur;
        int grow;
    } cases[] = {{0.0f, 1}, {0.4f, 1}, {0.5f, 4}, {2.0f, 7}};
    for (const Case& c : cases) {
        std::unique_ptr<PqShape> s(ShapeAt(Rect(40, 30, 60, 50)));
        s->blur = c.blur;
        s->Update(id, id, id);
        EXPECT_EQ(s->rect, Rect(40 - c.grow, 30 - c.grow, 60 + c.grow, 50 + c.grow)) << c.blur;
    }
}

TEST_F(PqShapeTest, BlurBelowHalfAPixelLeavesTheMaskSharp)
{
    // One 40 by 40 target per blur value: none, below half a pixel, and two pixels.
    SImage sharp, soft, blurred;
    for (float blur : {0.0f, 0.4f, 2.0f}) {
        std::unique_ptr<PqShape> s(ShapeAt(Rect(10, 10, 30, 30)));
        s->blur = blur;
        s->Update(id, id, id);
        // blur 0 renders into sharp, 0.4 into soft and 2.0 into blurred.
        SImage& img = blur == 0 ? sharp : blur < 1 ? soft : blurred;
        ASSERT_TRUE(img.Create(40, 40, 0));
        s->Render(img, Point());
    }
    // The whole middle row must match pixel for pixel, so a blur of 0.4 changes no coverage at
    // all.
    for (int x = 0; x < 40; x++) EXPECT_EQ(At(sharp, x, 20), At(soft, x, 20)) << x;
    // The square spans x 10..29, so the sharp edge falls exactly between x 9 and x 10.
    EXPECT_EQ(AlphaAt(sharp, 10, 20), 255u);
    EXPECT_EQ(AlphaAt(sharp, 9, 20), 0u);
    // A real blur softens the edge both ways.
    EXPECT_LT(AlphaAt(blurred, 10, 20), 255u);
    // Coverage leaks out to x 9, while the centre at x 20, ten pixels from every edge, stays fully
    // covered.
    EXPECT_GT(AlphaAt(blurred, 9, 20), 0u);
    EXPECT_EQ(AlphaAt(blurred, 20, 20), 255u);
}

TEST_F(PqShapeTest, EmboldenOffsetsByThreeTimesTheMeanScale)
{
    // Placement scale 64: the offset is 3 · 64 = 192 outline units along each corner's
    // bisector, so the box edges move by 192 / sqrt(2).
    const int shift = static_cast<int>(192 / std::sqrt(2.0));
    struct Case {
        float embolden;
        int grow;
    } cases[] = {{1.0f, shift}, {-1.0f, -shift}, {0.0f, 0}};
    // A positive embolden grows the 0..4096 box by the shift, a negative one shrinks it by the
    // same amount, and zero leaves it.
    for (const Case& c : cases) {
        std::unique_ptr<PqShape> s(ShapeAt(Rect(0, 0, 64, 64)));
        s->embolden = c.embolden;
        s->Update(id, id, id);
        EXPECT_NEAR(s->obox.left, -c.grow, 1) << c.embolden;
        EXPECT_NEAR(s->obox.right, 64 * 64 + c.grow, 1) << c.embolden;
    }
}

TEST_F(PqShapeTest, RendersItsFillInsideOnly)
{
    std::unique_ptr<PqShape> s(ShapeAt(Rect(10, 10, 30, 20), Vec3(160, 240, 120)));  // blue
    s->Update(id, id, id);
    SImage img;
    ASSERT_TRUE(img.Create(40, 30, 0));
    ASSERT_EQ(s->Render(img, Point()), 0);
    // (29,19) is the last pixel inside 10..30 by 10..20; x 30 and y 9 lie just outside and stay
    // clear.
    EXPECT_EQ(At(img, 15, 15), 0xFF0000FFu);
    EXPECT_EQ(At(img, 29, 19), 0xFF0000FFu);
    EXPECT_EQ(At(img, 30, 15), 0u);
    EXPECT_EQ(At(img, 15, 9), 0u);
    // The render offset moves the drawing.
    SImage moved;
    ASSERT_TRUE(moved.Create(40, 30, 0));
    // The offset adds to the drawing position: (5, −5) moves the rectangle to 15..35 by 5..15, so
    // (20,10) is inside and (12,15) is left of it.
    s->Render(moved, Point(5, -5));
    EXPECT_EQ(At(moved, 15 + 5, 15 - 5), 0xFF0000FFu);
    EXPECT_EQ(At(moved, 12, 15), 0u);
}

} // namespace

namespace {

TEST_F(PqShapeTest, CachedImageIsReusedUntilTheWindowChanges)
{
    std::unique_ptr<PqShape> s(ShapeAt(Rect(10, 10, 30, 30)));
    s->Update(id, id, id);
    SImage img;
    ASSERT_TRUE(img.Create(40, 40, 0));
    s->Render(img, Point());
    ASSERT_EQ(s->cached, 1);
    EXPECT_EQ(s->grect, Rect(9, 9, 31, 31));  // the bounds keep a pixel of margin
    // Mark the cached image: a second frame composites it as it is.
    s->gimg.buf[0] = 0xFF00FF00u;
    img.Fill(0);
    s->Render(img, Point());
    // Seeing the mark shows the second Render composited gimg unchanged.
    EXPECT_EQ(At(img, 9, 9), 0xFF00FF00u);

    // Scrolled so that only part of the shape is visible: a new window rebuilds the image.
    SImage part;
    ASSERT_TRUE(part.Create(20, 20, 0));
    // With offset (−15,−15) the 20 by 20 target shows device 15..35; intersected with the bounds
    // 9..31 that gives grect 15..31, 16 pixels wide.
    s->Render(part, Point(-15, -15));
    EXPECT_EQ(s->grect, Rect(15, 15, 31, 31));
    EXPECT_EQ(s->gimg.w, 16);
    // Target (0,0) is device (15,15) and (14,14) is (29,29), both inside the square; (15,15) is
    // device (30,30), just outside.
    EXPECT_EQ(At(part, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(At(part, 14, 14), 0xFFFF0000u);
    EXPECT_EQ(At(part, 15, 15), 0u);

    // An invalidated shape rebuilds in the same window too.
    s->gimg.buf[0] = 0xFF00FF00u;
    s->Invalidate();
    s->Render(part, Point(-15, -15));
    EXPECT_EQ(At(part, 0, 0), 0xFFFF0000u);
}

TEST_F(PqShapeTest, OutsideTheWindowOnlyAClippingMaskTouchesTheTarget)
{
    // Each blend code in turn, with the shape at 100..120 entirely outside the 20 by 20 target.
    for (int code = 0; code < kBlendCount; code++) {
        std::unique_ptr<PqShape> s(ShapeAt(Rect(100, 100, 120, 120), Vec3(0, 240, 120), code));
        s->Update(id, id, id);
        SImage img;
        ASSERT_TRUE(img.Create(20, 20, 0xFF123456u));
        EXPECT_EQ(s->Render(img, Point()), 0);
        EXPECT_EQ(s->cached, 1);
        EXPECT_TRUE(s->grect.IsRectEmpty());
        // Only the clipping blend clears the target, to 0; each other blend leaves the 0xFF123456
        // fill.
        EXPECT_EQ(At(img, 5, 5), code == PQB_CLIP ? 0u : 0xFF123456u) << kBlendNames[code];
    }
}

TEST_F(PqShapeTest, EmptyOutlineDrawsNothingAndHasNoBounds)
{
    // A default PqShape has no outline; PQB_CLIP checks that even a clipping mask without one
    // leaves the target alone.
    PqShape s;
    s.blend = PQB_CLIP;
    EXPECT_EQ(s.Update(id, id, id), 0);
    EXPECT_EQ(s.empty, 1);
    EXPECT_TRUE(s.rect.IsRectEmpty());
    SImage img;
    ASSERT_TRUE(img.Create(8, 8, 0xFF123456u));
    EXPECT_EQ(s.Render(img, Point()), 0);
    EXPECT_EQ(At(img, 3, 3), 0xFF123456u);
    EXPECT_EQ(s.GetOutline(), nullptr);
    SvgEx svg(8, 8);
    EXPECT_EQ(s.Export(&svg), 0);
    EXPECT_EQ(SvgSequence(svg.text()), "");
    EXPECT_TRUE(reports.empty());

    // Given an outline, the same shape draws again.
    s.SetOutline(SquareOutline());
    s.matrix = Mat4::Translate(4, 4) * Mat4::Scale(4);
    s.blend = PQB_OVERLAY;
    // The same object is reused: the empty flag set earlier is cleared by this Update once an
    // outline is present.
    s.Update(id, id, id);
    EXPECT_EQ(s.empty, 0);
    s.Render(img, Point());
    EXPECT_EQ(At(img, 3, 3), 0xFFFF0000u);
}

// One row of the export table: a label for failure messages, a function that sets effects on the
// fresh shape before Update, and the expected element order as SvgSequence reduces the SVG text.
struct ExportCase {
    const char* what;
    void (*setup)(PqShape&);
    const char* sequence;
};

TEST_F(PqShapeTest, ExportSequences)
{
    // In these cases a clip appears only with an enabled inside stroke, gloss, inner shadow, inner
    // glow, emboss or a mask base; inside the clip the fill paints the bounding rectangle rather
    // than the path.
    const ExportCase cases[] = {
        {"fill only paints the path", [](PqShape&) {}, "path"},
        {"centre stroke needs no clip",
         [](PqShape& s) {
             s.stroke.enable = 1;
             s.stroke.style = FiStroke::kCenter;
         },
         "path path"},
        {"outside stroke needs no clip",
         [](PqShape& s) {
             s.stroke.enable = 1;
             s.stroke.style = FiStroke::kOutside;
         },
         "path path"},
        {"inside stroke clips the fill rectangle",
         [](PqShape& s) {
             s.stroke.enable = 1;
             s.stroke.style = FiStroke::kInside;
         },
         "clip rect path /clip"},
        {"a disabled inside stroke does not clip", [](PqShape& s) { s.stroke.style = FiStroke::kInside; }, "path"},
        {"gloss clips and paints inside the clip", [](PqShape& s) { s.glitter.enable = 1; }, "clip rect path:grad /clip"},
        {"inner shadow adds its image", [](PqShape& s) { s.inshad.enable = 1; }, "clip rect image /clip"},
        {"inner glow adds its image", [](PqShape& s) { s.inglow.enable = 1; }, "clip rect image /clip"},
        {"emboss adds its image", [](PqShape& s) { s.emboss.enable = 1; }, "clip rect image /clip"},
        {"a mask base leaves its clip open", [](PqShape& s) { s.maskbase = 1; }, "clip rect"},
        {"gradient fill paints the path", [](PqShape& s) { s.grad.fill = FiGradient::kLinear; }, "path:grad"},
        {"gradient fill inside a clip",
         [](PqShape& s) {
             s.grad.fill = FiGradient::kRadial;
             s.glitter.enable = 1;
         },
         "clip rect:grad path:grad /clip"},
    };
    for (const ExportCase& c : cases) {
        std::unique_ptr<PqShape> s(ShapeAt(Rect(10, 10, 30, 30)));
        c.setup(*s);
        s->Update(id, id, id);
        SvgEx svg(40, 40);
        EXPECT_EQ(s->Export(&svg), 0) << c.what;
        const std::string text = svg.text();
        EXPECT_EQ(SvgSequence(text), c.sequence) << c.what;
        // The mask-base case sets maskbase to 1 and still expects 0 after Export, so Export clears
        // it.
        EXPECT_EQ(s->maskbase, 0) << c.what;
        // rfind at position 0 tests whether the expected sequence begins with "clip".
        if (std::string(c.sequence).rfind("clip", 0) == 0) {
            // The clip path is the shape's outline; the fill paints the outline's bounds.
            EXPECT_NE(text.find("<clipPath id=\"clp0\"><path d=\"M10 30l20 0l0-20l-20 0l0 20Z\"/>"), std::string::npos)
                << c.what;
            // The rectangle is the shape's bounds with the pixel of margin, 9..31, the same box as
            // grect in the caching test.
            EXPECT_NE(text.find("<rect x=\"9\" y=\"9\" width=\"22\" height=\"22\""), std::string::npos) << c.what;
        }
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(PqShapeTest, BreakApartARingKeepsThePiecesInPlace)
{
    PqShape ring;
    // Under scale 100 and translation 50 the ring covers device 0..100 and its hole 30..70.
    ring.SetOutline(RingOutline());
    ring.matrix = Mat4::Translate(50, 50) * Mat4::Scale(100);
    ring.grad.color = Vec3(80, 240, 120);
    ring.stroke.enable = 1;
    // Two placeholder shapes give the pieces neighbours to land between.
    OwnedList<PqObj> list;
    PqObj* below = list.push_back(std::make_unique<PqShape>());
    PqObj* above = list.push_back(std::make_unique<PqShape>());
    // The second argument is the insert position: the two pieces go in at index 1, pushing above
    // to index 3, and their count is returned.
    ASSERT_EQ(ring.BreakApart(list, 1), 2);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], below);
    EXPECT_EQ(list[3], above);
    PqShape* outer = dynamic_cast<PqShape*>(list[1]);
    PqShape* hole = dynamic_cast<PqShape*>(list[2]);
    ASSERT_TRUE(outer && hole);
    outer->Update(id, id, id);
    hole->Update(id, id, id);
    // The ring's own device box is 0..100; the hole's 30..70.
    EXPECT_EQ(outer->obox, Rect(0, 0, 100 * 64, 100 * 64));
    EXPECT_EQ(hole->obox, Rect(30 * 64, 30 * 64, 70 * 64, 70 * 64));
    EXPECT_TRUE(outer->grad.color == Vec3(80, 240, 120));
    // The hole piece keeps the ring's hue and saturation with lightness 0, and keeps the stroke.
    EXPECT_TRUE(hole->grad.color == Vec3(80, 240, 0));
    EXPECT_EQ(hole->stroke.enable, 1);
    // outer holds only its own contour now, so it no longer has a hole.
    EXPECT_EQ(outer->outline.NumContours(), 1);
    // The hole piece is a solid square of its own now.
    SImage img;
    ASSERT_TRUE(img.Create(100, 100, 0));
    // Rendered alone, the hole piece paints the centre that the ring left open.
    hole->Render(img, Point());
    EXPECT_EQ(At(img, 50, 50), 0xFF000000u);
}

TEST_F(PqShapeTest, RecordRoundTripAndRefusals)
{
    // Settings from every effect are changed so the round trip passes through each effect's own
    // record.
    std::unique_ptr<PqShape> a(ShapeAt(Rect(3, 4, 50, 20), Vec3(40, 200, 90), PQB_ADD));
    a->objname = "star";
    a->opacity = 0.6f;
    a->blur = 1.5f;
    a->embolden = -0.25f;
    a->grad.fill = FiGradient::kRadial;
    a->stroke.enable = 1;
    a->stroke.size = 12;
    a->outshad.enable = 1;
    a->outshad.distance = 9;
    a->inshad.choke = 20;
    a->outglow.spread = 30;
    a->inglow.style = 1;
    a->emboss.contour = 6;
    a->reflect.enable = 1;
    MemFile f;
    {
        // Each Archive lives in its own block, so it is gone before the file is rewound and read.
        Archive ar(f, Archive::Store);
        ASSERT_EQ(a->Store(ar), 1);
    }
    f.SeekToBegin();
    PqShape b;
    {
        Archive ar(f, Archive::Load);
        ASSERT_EQ(b.Load(ar), 1);
    }
    // IsEqual covers effect settings: changing only stroke.size below makes the shapes unequal.
    EXPECT_TRUE(b.IsEqual(a.get()));
    EXPECT_EQ(b.stroke.size, 12);
    EXPECT_EQ(b.inglow.style, 1);
    EXPECT_EQ(b.emboss.contour, 6);
    b.stroke.size = 13;
    EXPECT_FALSE(b.IsEqual(a.get()));

    // A newer shape version, a newer effect version and damaged settings.
    struct Damage {
        // Each case writes a record by hand in the order Load reads it, varying the shape version,
        // the three clamped floats and the fill version; result is what Load should return.
        const char* what;
        int32_t shapeVersion;
        float blur, embolden, opacity;
        int32_t fillVersion;
        int result;
    } cases[] = {
        {"newer shape record", 2, 0, 0, 1, 1, 0},
        {"newer fill record", 1, 0, 0, 1, 2, 0},
        {"huge values are clamped", 1, 1e9f, -5, 7, 1, 1},
    };
    for (const Damage& c : cases) {
        MemFile g;
        {
            Archive ar(g, Archive::Store);
            PqShape plain;
            plain.SetOutline(SquareOutline());
            // Only the PqObj part goes through the base class, so the shape's own fields follow by
            // hand.
            plain.PqObj::Store(ar);
            ar << c.shapeVersion << c.opacity << c.blur << c.embolden;
            plain.outline.Write(ar);
            ar << c.fillVersion;
            // The rest of the fill and the other effects as stored.
            MemFile rest;
            Archive rar(rest, Archive::Store);
            plain.grad.Store(rar);
            // rest begins with the fill's own version, an int32 of four bytes; skipping them lets
            // the fillVersion written above stand in its place.
            ar.Write(rest.Data() + 4, rest.GetLength() - 4);
            plain.emboss.Store(ar);
            plain.outshad.Store(ar);
            plain.inshad.Store(ar);
            plain.stroke.Store(ar);
            plain.outglow.Store(ar);
            plain.inglow.Store(ar);
        }
        g.SeekToBegin();
        PqShape s;
        Archive ar(g, Archive::Load);
        // A newer shape or fill version makes Load return 0, while out-of-range values still load.
        EXPECT_EQ(s.Load(ar), c.result) << c.what;
        if (c.result) {
            // Blur 1e9 is cut to kMaxBlur, embolden −5 to −1 and opacity 7 to 1.
            EXPECT_EQ(s.blur, PqShape::kMaxBlur);
            EXPECT_EQ(s.embolden, -1.0f);
            EXPECT_EQ(s.opacity, 1.0f);
        }
    }
}

TEST_F(PqShapeTest, LegacyRecordConversion)
{
    PqOldObj rec;
    rec.posx = 200;
    rec.posy = 100;
    rec.width = 40;
    rec.height = 20;
    rec.flip = 1;
    rec.rotated = 1;
    rec.rotation = 0.25f;  // a quarter turn
    rec.text = "logo";
    rec.color = Vec3(10, 20, 30);
    rec.gradon = 1;
    rec.gradangle = 90;
    rec.gradcolor1 = Vec3(1, 2, 3);
    rec.gradcolor2 = Vec3(4, 5, 6);
    rec.gradopacity1 = 0.5f;
    rec.gradopacity2 = 0.25f;
    rec.strokeon = 1;
    rec.strokewidth = 0.5f;
    rec.strokeparam = 0.7f;
    rec.strokecolor = Vec3(7, 8, 9);
    rec.shadowon = 1;
    rec.shadowsize = 6;
    rec.shadowangle = 180;
    rec.shadowdist = 4;
    rec.shadowparam = 0.4f;
    rec.outline = SquareOutline();

    PqShape s;
    s.ImportLegacy(rec);
    EXPECT_EQ(s.objname, "logo");
    EXPECT_TRUE(s.outline.IsEqual(rec.outline));
    // The unit frame's x axis: scaled by 40, mirrored, then turned a quarter, then moved.
    const Vec3 x = s.matrix.Apply(Vec3(0.5f, 0));
    // (0.5, 0) scaled by width 40 is (20, 0), mirrored (−20, 0), turned a quarter to (0, 20), then
    // moved by (200, 100) to (200, 120).
    EXPECT_NEAR(x.x, 200, 1e-3);
    EXPECT_NEAR(x.y, 120, 1e-3);
    const Vec3 y = s.matrix.Apply(Vec3(0, 0.5f));
    // (0, 0.5) scaled by height 20 is (0, 10); the flip leaves it, the turn gives (10, 0), and the
    // move (210, 100).
    EXPECT_NEAR(y.x, 210, 1e-3);
    EXPECT_NEAR(y.y, 100, 1e-3);
    EXPECT_EQ(s.grad.fill, FiGradient::kLinear);
    // Degrees become radians: 90 gives π/2 here, and the shadow's 180 gives π below.
    EXPECT_NEAR(s.grad.angle, 1.5707964f, 1e-6);
    ASSERT_EQ(s.grad.gd.colors.size(), 2u);
    EXPECT_TRUE(s.grad.gd.colors[1].color == Vec3(4, 5, 6));
    EXPECT_EQ(s.grad.gd.opacs[0].opacity, 0.5f);
    EXPECT_EQ(s.stroke.enable, 1);
    EXPECT_FLOAT_EQ(s.stroke.size, 10);
    EXPECT_FLOAT_EQ(s.stroke.opacity, 0.7f);
    EXPECT_EQ(s.outshad.enable, 1);
    EXPECT_FLOAT_EQ(s.outshad.size, 3);
    EXPECT_NEAR(s.outshad.angle, 3.1415927f, 1e-6);
    EXPECT_FLOAT_EQ(s.outshad.distance, 4);

    // Without a gradient the colour fills solid; a text takes the styles only.
    PqShape t;
    // With the target typed as text before import, only styles are taken: outline, name and
    // placement stay at their defaults.
    t.type = PQO_TEXT;
    rec.gradon = 0;
    t.ImportLegacy(rec);
    EXPECT_EQ(t.grad.fill, FiGradient::kSolid);
    EXPECT_TRUE(t.grad.color == Vec3(10, 20, 30));
    EXPECT_TRUE(t.outline.IsEmpty());
    EXPECT_TRUE(t.objname.empty());
    EXPECT_FALSE(t.matrix != Mat4::Identity());
}

TEST_F(PqShapeTest, JsonPlacementReproducesTheDocumentMapping)
{
    // "d" holds the path, "clr" the colour and "m" the matrix as a, b, c, d, tx, ty.
    Json::Value v;
    AddSquare(v["d"], 0, 0, 10, 20);
    v["clr"]["b"] = 0;
    v["clr"]["c"] = 0;
    v["clr"]["d"] = 255;
    v["m"]["a"] = 2;
    v["m"]["b"] = 0;
    v["m"]["c"] = 0;
    v["m"]["d"] = 3;
    v["m"]["tx"] = 100;
    v["m"]["ty"] = 50;
    PqShape s;
    ASSERT_EQ(s.LoadJson(v), 1);
    EXPECT_NEAR(s.grad.color.x, 160, 1e-3);  // blue
    s.Update(id, id, id);
    // The outline 0..10 by 0..20 through "m": x 100..120, y 50..110.
    EXPECT_EQ(s.obox, Rect(100 * 64, 50 * 64, 120 * 64, 110 * 64));

    // The placement survives a record round trip exactly.
    MemFile f;
    {
        Archive ar(f, Archive::Store);
        s.Store(ar);
    }
    f.SeekToBegin();
    PqShape back;
    Archive ar(f, Archive::Load);
    ASSERT_EQ(back.Load(ar), 1);
    // The negated != asserts that the loaded matrix is exactly the stored one.
    EXPECT_FALSE(back.matrix != s.matrix);

    // Three ways to fail: a non-number translation, no colour member, and a path given as a
    // number.
    Json::Value bad = v;
    bad["m"]["tx"] = "far";
    EXPECT_EQ(PqShape().LoadJson(bad), 0);
    Json::Value noColour = v;
    noColour.removeMember("clr");
    EXPECT_EQ(PqShape().LoadJson(noColour), 0);
    Json::Value noPath = v;
    noPath["d"] = 3;
    EXPECT_EQ(PqShape().LoadJson(noPath), 0);
}

TEST_F(PqShapeTest, CollectStylesAddsEachStyleOnce)
{
    PqGroup list;
    // Four shapes that differ only in hue: 0, 40, 80 and 120.
    for (int i = 0; i < 4; i++) list.objs.push_back(ShapeAt(Rect(0, 0, 10, 10), Vec3(float(i * 40), 240, 120)));
    std::unique_ptr<PqShape> s(ShapeAt(Rect(0, 0, 10, 10), Vec3(100, 240, 120)));
    s->stroke.enable = 1;
    // s has hue 100 and a stroke, unlike any entry, so it is appended as the fifth.
    s->CollectStyles(&list);
    ASSERT_EQ(list.objs.size(), 5u);
    EXPECT_TRUE(list.objs[4]->StylesEqual(s.get()));
    EXPECT_EQ(list.objs[4]->type, PQO_SHAPE);
    // A second call finds an equal style and adds nothing.
    s->CollectStyles(&list);
    EXPECT_EQ(list.objs.size(), 5u);

    // A text's style enters as a plain shape; masks contribute nothing.
    PqShape text;
    text.type = PQO_TEXT;
    text.outshad.enable = 1;
    text.CollectStyles(&list);
    ASSERT_EQ(list.objs.size(), 6u);
    EXPECT_EQ(list.objs[4]->type, PQO_SHAPE);
    EXPECT_EQ(typeid(*list.objs[4]), typeid(PqShape));
    // A clipping-mask shape contributes no style even with emboss enabled.
    PqShape mask;
    mask.blend = PQB_CLIP;
    mask.emboss.enable = 1;
    mask.CollectStyles(&list);
    EXPECT_EQ(list.objs.size(), 6u);
    EXPECT_TRUE(reports.empty());
}

TEST_F(PqShapeTest, CopyStylesTakesTheSevenEffectsFromShapesOnly)
{
    PqShape src, dst;
    src.grad.color = Vec3(1, 2, 3);
    src.emboss.enable = 1;
    src.inglow.choke = 5;
    src.glitter.enable = 1;
    src.opacity = 0.3f;
    dst.cached = 1;
    // CopyStyles copies the style effects, leaves opacity at its default of 1 and clears cached.
    dst.CopyStyles(&src);
    EXPECT_TRUE(dst.StylesEqual(&src));
    EXPECT_EQ(dst.glitter.enable, 1);
    EXPECT_EQ(dst.opacity, 1.0f);  // not part of the style
    EXPECT_EQ(dst.cached, 0);

    PqGroup picture;
    picture.type = PQO_BITMAP;
    // A bitmap-typed source trips the type check, reported with its expression, and dst keeps the
    // style it had.
    dst.CopyStyles(&picture);
    EXPECT_TRUE(Reported("(_src->type==0)||(_src->type==1)"));
    EXPECT_TRUE(dst.StylesEqual(&src));
}

} // namespace
