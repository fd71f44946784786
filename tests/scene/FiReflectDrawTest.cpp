#include "scene/effects/FiReflect.h"

#include "imaging/SImage.h"
#include "scene/PqObj.h"
#include "scene/SvgEx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// An object 50 x 100 pixels at device (10, 0) whose row y is opaque with red = y, so every
// mirrored row can be told apart.
const Rect kObj(10, 0, 60, 100);

uint32_t RowColor(int y) { return 0xFF000000u | uint32_t(y) << 16 | 0x40u; }

// The object's image over the device rows top..bottom, as the object renders it.
SImage ObjectRows(int top, int bottom)
{
    SImage si;
    si.Create(kObj.Width(), bottom - top, 0);
    for (int y = top; y < bottom; y++) si.FillRect(Rect(0, y - top, si.w, y - top + 1), RowColor(y));
    return si;
}

int Red(const SImage& si, int x, int y) { return (*si.Pixel(x, y) >> 16) & 255; }
int Alpha(const SImage& si, int x, int y) { return *si.Pixel(x, y) >> 24; }

// What an object does with its reflection in one render into a target of w x h whose pixel
// (0, 0) is at device -zpos: widen the window, render the visible rows, mirror, composite.
struct Scene {
    FiReflect rf;
    SImage gimg;
    Rect grect;

    explicit Scene(float opacity = 1.0f, float size = 0.5f, float pos = 0.0f)
    {
        rf.enable = 1;
        rf.opacity = opacity;
        rf.size = size;
        rf.pos = pos;
        rf.Measure(kObj);
    }
    void Render(SImage& img, Point zpos, int blend = PQB_OVERLAY)
    {
        Rect window(-zpos.x, -zpos.y, img.w - zpos.x, img.h - zpos.y);
        rf.ExtendWindow(window);
        grect.IntersectRect(window, kObj);
        gimg = ObjectRows(grect.top, grect.bottom);
        rf.Render(gimg, Point() - grect.TopLeft());
        rf.Composite(img, zpos, blend, gimg, grect.TopLeft());
    }
};

} // namespace

TEST(FiReflectDraw, PlacesTheReflectionBelowTheObject)
{
    const struct { float size, pos; Rect r, want; } cases[] = {
        {0.5f, 0, kObj, {10, 100, 60, 150}},
        {0.5f, -0.25f, kObj, {10, 75, 60, 125}},     // overlapping the object's lower quarter
        {0.5f, 0.1f, kObj, {10, 110, 60, 160}},
        {0.001f, 0, kObj, {10, 100, 60, 101}},       // int(0.1) rows: still one
        {3.0f, 0, kObj, {10, 100, 60, 200}},         // held at the object's height
        {0.5f, -1.0f, kObj, {10, 75, 60, 125}},      // held at a quarter
        {0.5f, 0, {10, 0, 60, 0}, {}},               // no object, no reflection
        // An object a billion rows tall (as far as object bounds go): the reflection's rows
        // are held within what a rectangle can hold.
        {1.0f, 0.25f, {0, 0, 10, 1 << 30}, {0, (1 << 30) + (1 << 28), 10, INT32_MAX}},
    };
    for (const auto& c : cases) {
        FiReflect rf;
        rf.enable = 1;
        rf.size = c.size;
        rf.pos = c.pos;
        rf.Measure(c.r);
        EXPECT_EQ(rf.r2, c.want) << c.size << " " << c.pos;
    }

    // A window over such a reflection mirrors rows of the object.
    {
        FiReflect big;
        big.enable = 1;
        big.size = 1.0f;
        big.pos = 0.25f;
        const Rect obj(0, 0, 10, 1 << 30);
        big.Measure(obj);
        Rect window(0, (1 << 30) + (1 << 29), 10, (1 << 30) + (1 << 29) + 10);
        big.ExtendWindow(window);
        EXPECT_GE(window.top, 0);
        EXPECT_LE(window.bottom, obj.bottom);
        EXPECT_EQ(window.Height(), 10);
    }

    // "pos" -100 from the form is the quarter overlap.
    FiReflect rf;
    rf.enable = 1;
    rf.SetParam("pos", -100);
    rf.Measure(kObj);
    EXPECT_EQ(rf.r2.top, 75);
}

TEST(FiReflectDraw, MirrorsTheLastRowsAndFadesOut)
{
    Scene s(0.25f);
    SImage img;
    img.Create(80, 200, 0);
    s.Render(img, Point());
    ASSERT_EQ(s.rf.rimg.h, 50);
    // The first reflected row copies the object's last row at the reflection opacity, a
    // quarter: red 99 gives 24.75 and alpha 255 gives 63.75, both truncated.
    EXPECT_EQ(Red(img, 30, 100), 24);
    EXPECT_EQ(Alpha(img, 30, 100), 63);
    // Row 20 mirrors row 79, faded by 1 - 20/50 to 0.15 of full: 11.85 and 38.25.
    EXPECT_EQ(Red(img, 30, 120), 11);
    EXPECT_EQ(Alpha(img, 30, 120), 38);
    EXPECT_EQ(Alpha(img, 30, 149), 1);  // nearly gone at the far end
    EXPECT_EQ(*img.Pixel(5, 120), 0u);  // nothing beside the object
    EXPECT_EQ(*img.Pixel(30, 150), 0u);
    EXPECT_EQ(Red(img, 30, 50), 50);    // the object itself over it
}

TEST(FiReflectDraw, OverlappingReflectionStartsFromTheLastRow)
{
    Scene s(1.0f, 0.5f, -0.25f);
    Rect window(0, 0, 80, 200);
    s.rf.ExtendWindow(window);
    s.rf.Render(ObjectRows(0, 100), Point(-10, 0));
    ASSERT_EQ(s.rf.rimg.h, 50);
    EXPECT_EQ(Red(s.rf.rimg, 0, 0), 99);  // device row 75 shows row 99
    EXPECT_EQ(Red(s.rf.rimg, 0, 10), 71);  // row 89 faded by 1 - 10/50: 71.2
}

// Only the lower half of the reflection is in the window: the object lies wholly above it
// and renders the mirrored rows alone (not the rows between them and the window), and the
// result is the same rows of a full render.
TEST(FiReflectDraw, PartialWindowMatchesTheFullRender)
{
    for (int blend : {PQB_OVERLAY, PQB_KNOCKOUT, PQB_CLIP, PQB_INTERSECT, PQB_ADD}) {
        SImage full, part;
        full.Create(80, 200, 0xFF204060u);
        part.Create(80, 75, 0xFF204060u);  // device rows 125..200
        Scene a(0.6f), b(0.6f);
        a.Render(full, Point(), blend);
        b.Render(part, Point(0, -125), blend);
        EXPECT_EQ(b.grect, Rect(10, 50, 60, 75)) << "rendered: the mirrored rows";
        for (int y = 0; y < part.h; y++)
            for (int x = 0; x < part.w; x++)
                ASSERT_EQ(*part.Pixel(x, y), *full.Pixel(x, y + 125)) << blend << " at " << x << "," << y;
    }
}

TEST(FiReflectDraw, OffOrOutOfSightChangesNothing)
{
    for (int enable : {0, 1}) {
        Scene s;
        s.rf.enable = enable;
        // A window far right of the object for the enabled case: nothing of it is visible.
        Rect window = enable ? Rect(500, 0, 600, 300) : Rect(0, 120, 80, 200);
        const Rect before = window;
        s.rf.ExtendWindow(window);
        EXPECT_EQ(window, before);
        SImage img;
        img.Create(80, 200, 0xFF102030u);
        EXPECT_EQ(s.rf.Overlay(img, Point(), PQB_OVERLAY), 1);
        EXPECT_EQ(*img.Pixel(30, 120), 0xFF102030u);
    }
}

// A backdrop of opaque colour with the object and its reflection composited by blend.
constexpr uint32_t kBackdrop = 0xFF204060u;
SImage OverBackdrop(int blend, int enable = 1)
{
    Scene s;
    s.rf.enable = enable;
    SImage img;
    img.Create(80, 200, kBackdrop);
    s.Render(img, Point(), blend);
    return img;
}

TEST(FiReflectDraw, KnockoutReflectionKnocksOut)
{
    const SImage img = OverBackdrop(PQB_KNOCKOUT);
    EXPECT_EQ(Alpha(img, 30, 50), 0);    // under the object
    EXPECT_EQ(Alpha(img, 30, 100), 0);   // under the reflection's opaque first row
    EXPECT_GT(Alpha(img, 30, 140), 100); // partly where it has faded
    EXPECT_LT(Alpha(img, 30, 140), 255);
    EXPECT_EQ(*img.Pixel(30, 160), kBackdrop);
    EXPECT_EQ(*img.Pixel(5, 120), kBackdrop);
}

TEST(FiReflectDraw, ClippingMaskKeepsWhatObjectAndReflectionCover)
{
    SImage img = OverBackdrop(PQB_CLIP);
    EXPECT_EQ(*img.Pixel(30, 50), kBackdrop);  // inside the object
    EXPECT_GT(Alpha(img, 30, 101), 240);      // inside the reflection's first rows
    EXPECT_EQ(*img.Pixel(30, 170), 0u);        // below both
    EXPECT_EQ(*img.Pixel(5, 50), 0u);          // beside both

    // Without a reflection the object alone clips.
    img = OverBackdrop(PQB_CLIP, 0);
    EXPECT_EQ(*img.Pixel(30, 50), kBackdrop);
    EXPECT_EQ(*img.Pixel(30, 101), 0u);
}

TEST(FiReflectDraw, StaleImageIsRebuiltForTheNewWindow)
{
    // First only the reflection's top 30 rows are in the window.
    Scene s;
    SImage shortImg;
    shortImg.Create(80, 130, 0);
    s.Render(shortImg, Point());
    ASSERT_EQ(s.rf.rimg.h, 30);
    // The window grows; the object stays wholly inside, so its image is kept as it is, but
    // more of the reflection is now visible.
    SImage img;
    img.Create(80, 200, 0);
    Rect window(0, 0, 80, 200);
    s.rf.ExtendWindow(window);
    s.rf.Composite(img, Point(), PQB_OVERLAY, s.gimg, s.grect.TopLeft());
    Scene fresh;
    SImage want;
    want.Create(80, 200, 0);
    fresh.Render(want, Point());
    for (int y = 0; y < 200; y++) ASSERT_EQ(*img.Pixel(30, y), *want.Pixel(30, y)) << y;
}

TEST(FiReflectDraw, ExportsTheMirroredObjectAsAPicture)
{
    Scene s(0.5f);
    const SImage si = ObjectRows(0, 100);
    SvgEx svg(100, 200);
    EXPECT_EQ(s.rf.Export(&svg, si), 0);
    const std::string t = svg.text();
    EXPECT_NE(t.find("<image x=\"10\" y=\"100\" width=\"50\" height=\"50\""), std::string::npos) << t.substr(0, 400);

    // Off, or an image that does not cover the object, writes nothing.
    SvgEx none(100, 200);
    const std::string empty = none.text();
    s.rf.Export(&none, ObjectRows(0, 30));
    s.rf.enable = 0;
    s.rf.Export(&none, si);
    EXPECT_EQ(none.text(), empty);
}
