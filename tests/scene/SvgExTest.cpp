/*
 * Tests the SVG writer's output text: number and colour spelling, relative path commands, closing
 * contours, freedom from rounding drift, dropping empty paths, shared gradient and clip
 * definitions, opacity attributes, a whole expected document, saving, locale independence and
 * embedded pictures. A path is built with bpath, moveto, lineto and the curve calls, and closed
 * with epath. It is then used by fill, gfill or bclip. A gradient is described by lingrad or
 * radgrad followed by its stops, and is used by the next gfill.
 */
#include "imaging/PictureFile.h"
#include "imaging/SImage.h"
#include "scene/SvgEx.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

int Count(const std::string& s, const std::string& what)
{
    int n = 0;
    // The search resumes one character after each match, so overlapping matches are counted too.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) n++;
    return n;
}

// Colour components run from 0 to 1, and rgb maps 1 to 255.
const Vec3 kRed(1, 0, 0);
const Vec3 kBlue(0, 0, 1);

void Square(SvgEx& svg, float x, float y, float s)
{
    svg.bpath();
    svg.moveto(x, y);
    svg.lineto(x + s, y);
    svg.lineto(x + s, y + s);
    svg.lineto(x, y + s);
    svg.epath();
}

// A horizontal gradient from 0 to x2, running from opaque red to blue at half opacity. A different
// x2 gives a different definition.
void RedBlueGradient(SvgEx& svg, float x2)
{
    svg.lingrad(0, 0, x2, 0);
    svg.stop(0, kRed, 1);
    svg.stop(1, kBlue, 0.5f);
}

}  // namespace

TEST(SvgEx, NumbersKeepTwoDecimalsWithoutTrailingZeros)
{
    struct Case { float v; const char* text; };
    // Values round to two decimals and lose trailing zeros: 0.999 becomes "1", and -0.004 rounds
    // to zero but keeps its sign as "-0".
    const Case cases[] = {
        {3, "3"},         {0.126f, "0.13"}, {-2.5f, "-2.5"}, {1.5f, "1.5"},     {2, "2"},
        {10, "10"},       {100, "100"},     {-0.004f, "-0"}, {0, "0"},          {0.1f, "0.1"},
        {1234.567f, "1234.57"}, {-10.05f, "-10.05"}, {0.999f, "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(SvgEx::num(c.v), c.text) << c.v;
}

TEST(SvgEx, ColoursRoundAndClamp)
{
    // 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(SvgEx::rgb(Vec3(1, 0, 0.5f)), "255,0,128");
    // 1.5 clamps to 255 and -0.2 to 0, while 0.002 * 255 = 0.51 rounds to 1.
    EXPECT_EQ(SvgEx::rgb(Vec3(1.5f, -0.2f, 0.002f)), "255,0,1");
    EXPECT_EQ(SvgEx::fillattr(kRed, 1), " fill=\"rgb(255,0,0)\"");
    // An opacity attribute is added only below 1.
    EXPECT_EQ(SvgEx::fillattr(kRed, 0.25f), " fill=\"rgb(255,0,0)\" opacity=\"0.25\"");
}

TEST(SvgEx, RelativeSegmentsSeparateBySpaceOnlyBeforeNonNegativeValues)
{
    SvgEx svg(10, 10);
    svg.moveto(0, 0);
    svg.lineto(1, -2);
    svg.lineto(2, 0);
    svg.conicto(3, 1, 4, -1);
    svg.cubicto(4.5f, -1, 5, -1.5f, 6, 2);
    svg.epath();
    // After the opening M, each segment is relative to the last point. From (2, 0) the conic to
    // (3, 1) and (4, -1) becomes q1 1 2-1. A minus sign separates numbers on its own, so no space
    // goes before a negative value.
    EXPECT_EQ(svg.pathText(), "M0 0l1-2l1 2q1 1 2-1c0.5 0 1-0.5 2 3Z");
}

TEST(SvgEx, TwoContoursAreEachClosed)
{
    SvgEx svg(10, 10);
    svg.bpath();
    svg.moveto(1, 1);
    svg.lineto(2, 1);
    svg.moveto(5, 5);
    svg.lineto(5, 6);
    svg.epath();
    // The first contour gets its Z before the second M starts.
    EXPECT_EQ(svg.pathText(), "M1 1l1 0ZM5 5l0 1Z");
}

TEST(SvgEx, LongContoursDoNotDriftThroughRounding)
{
    // 1000 steps of 0.004 pixels: each step alone rounds to 0, but the written deltas must
    // still add up to where the outline really ends.
    SvgEx svg(10, 10);
    svg.moveto(0, 0);
    for (int i = 1; i <= 1000; i++) svg.lineto(0.004f * i, 0);
    svg.epath();
    const std::string& d = svg.pathText();
    double sum = 0;
    // Each 'l' is followed by its x delta. strtod reads only that first number, so the y value is
    // ignored.
    for (size_t at = d.find('l'); at != std::string::npos; at = d.find('l', at + 1))
        sum += std::strtod(d.c_str() + at + 1, nullptr);
    // Rounding to hundredths errs by at most 0.005, so the sum stays near 4 only if each delta is
    // taken from the rounded position already written.
    EXPECT_NEAR(sum, 4.0, 0.006);
}

TEST(SvgEx, EmptyOutlineWritesNoPathElement)
{
    SvgEx svg(10, 10);
    svg.bpath();
    svg.epath();
    // With a null rectangle, fill and gfill use the path just built, which here is empty.
    svg.fill(nullptr, kRed, 1);
    RedBlueGradient(svg, 10);
    svg.gfill(nullptr);
    const std::string t = svg.text();
    EXPECT_EQ(Count(t, "<path"), 0);
    EXPECT_EQ(Count(t, "d=\"Z\""), 0);
    // The gradient was never used, so there is no defs element at all.
    EXPECT_EQ(Count(t, "<defs>"), 0) << "an unused gradient is not kept";
}

TEST(SvgEx, EqualGradientsShareOneDefinition)
{
    SvgEx svg(100, 100);
    for (int i = 0; i < 2; i++) {
        Square(svg, 10.0f * i, 0, 5);
        RedBlueGradient(svg, 10);
        svg.gfill(nullptr);
    }
    const Rect r(0, 0, 20, 20);
    RedBlueGradient(svg, 20);
    svg.gfill(&r);
    const std::string t = svg.text();
    // The two path fills share the gradient to 10 as grd0. The gradient to 20 differs and gets
    // grd1.
    EXPECT_EQ(Count(t, "fill=\"url(#grd0)\""), 2);
    EXPECT_EQ(Count(t, "fill=\"url(#grd1)\""), 1);
    EXPECT_EQ(Count(t, "<linearGradient id=\"grd0\""), 1);
    EXPECT_EQ(Count(t, "<linearGradient id=\"grd1\""), 1);
    EXPECT_EQ(Count(t, "id=0"), 0);
    // With a rectangle, gfill writes a rect element in place of a path.
    EXPECT_NE(t.find("<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"url(#grd1)\"/>"), std::string::npos);
}

TEST(SvgEx, EqualClipPathsShareOneDefinition)
{
    SvgEx svg(100, 100);
    // The first two squares are the same, so they share clp0. The square at 30 gets clp1.
    for (float x : {0.0f, 0.0f, 30.0f}) {
        Square(svg, x, 0, 5);
        svg.bclip();
        svg.rect(0, 0, 100, 100, kBlue, 1);
        svg.eclip();
    }
    const std::string t = svg.text();
    EXPECT_EQ(Count(t, "<g clip-path=\"url(#clp0)\">"), 2);
    EXPECT_EQ(Count(t, "<g clip-path=\"url(#clp1)\">"), 1);
    EXPECT_EQ(Count(t, "<clipPath id="), 2);
    // Each clip group is closed on its own line, three in all.
    EXPECT_EQ(Count(t, "</g>\n"), 3);
}

TEST(SvgEx, OpacityAttributesOnlyBelowOne)
{
    SvgEx svg(10, 10);
    svg.radgrad(5, 5, 4);
    svg.stop(0, kRed, 1);
    svg.stop(1, kRed, 0.3f);
    svg.gfill(nullptr);  // no path: dropped, but the stops were built the same way below
    svg.radgrad(5, 5, 4);
    svg.stop(0, kRed, 1);
    svg.stop(1, kRed, 0.3f);
    const Rect r(0, 0, 10, 10);
    svg.gfill(&r);
    svg.rect(0, 0, 1, 1, kBlue, 1);
    svg.rect(0, 0, 1, 1, kBlue, 0.5f);
    const std::string t = svg.text();
    // Only one of the two gradients is written, and only its stop below opacity 1 carries
    // stop-opacity.
    EXPECT_EQ(Count(t, "stop-opacity="), 1);
    EXPECT_NE(t.find("<stop offset=\"1\" stop-color=\"rgb(255,0,0)\" stop-opacity=\"0.3\"/>"), std::string::npos);
    EXPECT_NE(t.find("<stop offset=\"0\" stop-color=\"rgb(255,0,0)\"/>"), std::string::npos);
    // Only the rectangle at 0.5 carries an opacity attribute.
    EXPECT_EQ(Count(t, " opacity="), 1);
}

TEST(SvgEx, SmallDocumentMatchesItsExpectedText)
{
    SvgEx svg(40, 30);
    svg.rect(0, 0, 40, 30, Vec3(1, 1, 1), 1);
    Square(svg, 2, 3, 10.5f);
    svg.bclip();
    RedBlueGradient(svg, 40);
    const Rect r(0, 0, 40, 30);
    svg.gfill(&r);
    svg.eclip();
    Square(svg, 20, 10, 5);
    svg.fill(nullptr, kBlue, 0.5f);
    // Definitions are gathered ahead of the body, though they were made after the first rect. The
    // clip path holds the first square's path.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "width=\"40px\" height=\"30px\" viewBox=\"0 0 40 30\" version=\"1.1\">\n"
        "<defs><clipPath id=\"clp0\"><path d=\"M2 3l10.5 0l0 10.5l-10.5 0Z\"/></clipPath>\n"
        "<linearGradient id=\"grd0\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"40\" y2=\"0\">"
        "<stop offset=\"0\" stop-color=\"rgb(255,0,0)\"/>"
        "<stop offset=\"1\" stop-color=\"rgb(0,0,255)\" stop-opacity=\"0.5\"/></linearGradient>\n"
        "</defs>\n"
        "<rect x=\"0\" y=\"0\" width=\"40\" height=\"30\" fill=\"rgb(255,255,255)\"/>\n"
        "<g clip-path=\"url(#clp0)\"><rect x=\"0\" y=\"0\" width=\"40\" height=\"30\" fill=\"url(#grd0)\"/>\n"
        "</g>\n"
        "<path d=\"M20 10l5 0l0 5l-5 0Z\" fill=\"rgb(0,0,255)\" opacity=\"0.5\"/>\n"
        "</svg>";
    EXPECT_EQ(svg.text(), expected);
    // A document with nothing in it has no defs element.
    EXPECT_EQ(SvgEx(1, 1).text().find("<defs>"), std::string::npos);
}

TEST(SvgEx, SavedFileHasCrLfLineEnds)
{
    TempDir dir;
    SvgEx svg(5, 5);
    svg.rect(0, 0, 5, 5, kRed, 1);
    ASSERT_TRUE(svg.save(dir.file("a.svg")));
    std::string expected;
    // Every line feed of the text is written as a carriage return followed by a line feed.
    for (char c : svg.text()) {
        if (c == '\n') expected += '\r';
        expected += c;
    }
    EXPECT_EQ(ReadTestFile(dir.file("a.svg")), expected);
}

TEST(SvgEx, UnwritablePathReportsFailure)
{
    TempDir dir;
    SvgEx svg(5, 5);
    // Both a path in a folder that does not exist and the folder itself fail to save.
    for (const std::string& path : {dir.file("missing/folder/a.svg"), dir.path()}) {
        const Outcome saved = svg.save(path);
        EXPECT_FALSE(saved) << path;
        EXPECT_EQ(saved.message, "File could not be saved: " + path);
        EXPECT_FALSE(saved.reason.empty()) << "the reason is given beside the message";
    }
}

TEST(SvgEx, NumbersIgnoreADecimalCommaLocale)
{
    // The first of these locales that is installed is used.
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8"};
    const char* found = nullptr;
    for (const char* n : names)
        if (std::setlocale(LC_ALL, n)) { found = n; break; }
    if (!found) GTEST_SKIP() << "no locale with a decimal comma is installed";
    SvgEx svg(10, 10);
    svg.moveto(1.25f, 2.5f);
    svg.lineto(3.75f, 2.5f);
    svg.epath();
    svg.fill(nullptr, kRed, 0.75f);
    const std::string t = svg.text();
    // The C locale is restored before the checks, so a failed check cannot leave it changed for
    // later tests.
    std::setlocale(LC_ALL, "C");
    EXPECT_NE(t.find("<path d=\"M1.25 2.5l2.5 0Z\" fill=\"rgb(255,0,0)\" opacity=\"0.75\"/>"), std::string::npos) << t;
    EXPECT_EQ(SvgEx::num(-0.5f), "-0.5");
}

TEST(SvgEx, ImagesAreEmbeddedAsPngAtWholePixels)
{
    SvgEx svg(10, 10);
    SImage si;
    // A 3 by 2 picture of red 0x7F at alpha 0x80.
    si.Create(3, 2, 0x807F0000);
    // The position and size are written as whole pixels, and a negative y is kept.
    svg.image(si, 4, -1);
    SImage empty;
    svg.image(empty, 0, 0);
    const std::string t = svg.text();
    const std::string head = "<image x=\"4\" y=\"-1\" width=\"3\" height=\"2\" xlink:href=\"data:image/png;base64,";
    const size_t at = t.find(head);
    ASSERT_NE(at, std::string::npos) << t;
    EXPECT_EQ(Count(t, "<image"), 1) << "an empty image adds nothing";
    const size_t start = at + head.size(), end = t.find('"', start);
    // The data runs straight to the closing quote, followed by the end of the element and a line
    // feed.
    EXPECT_EQ(t.compare(end, 4, "\"/>\n"), 0);
    EXPECT_EQ(t.compare(start, 4, "iVBO"), 0) << "base64 of the PNG signature";
    // The writer changes the caller's picture: red 0x7F at alpha 0x80 becomes 0xFE.
    EXPECT_EQ(*si.Pixel(0, 0), 0x80FE0000u) << "the picture was turned into straight alpha";
}
