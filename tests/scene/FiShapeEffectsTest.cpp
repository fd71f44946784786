// The shape effects through the shape object: the order of mask areas, drawing and export,
// checked on whole renders and on the written SVG as outside tools read it.
#include "FiEffectTestKit.h"
#include "ShapeFixture.h"

#include "imaging/PictureFile.h"
#include "scene/SvgEx.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <string>

namespace {

constexpr float kDeg = 3.1415927f / 180.0f;

// Runs a command line of fixed words and temporary paths, its output thrown away.
int RunLine(const std::string& line) { return std::system((line + " >/dev/null 2>&1").c_str()); }
bool Have(const char* tool) { return RunLine(std::string(tool) + " --version") == 0; }

int Ch(const SImage& img, int x, int y, int shift) { return static_cast<int>(At(img, x, y) >> shift & 255); }

class FiShapeEffectsTest : public ShapeTest {};

TEST_F(FiShapeEffectsTest, ShapeOutsideTheWindowCastsItsDropShadowOnly)
{
    // The square lies left of the window; both shadows are moved 100 pixels right, into it.
    std::unique_ptr<PqShape> s = ShapeAt(Rect(-120, 50, -20, 150));
    s->outshad.enable = 1;
    s->outshad.distance = 150;
    s->outshad.angle = 0;
    s->outshad.opacity = 1;
    s->inshad.enable = 1;
    s->inshad.distance = 150;
    s->inshad.angle = 0;
    s->inshad.opacity = 1;
    s->inshad.color = Vec3(0, 0, 240);  // white: any trace of it would show
    ASSERT_EQ(s->Update(id, id, id), 0);
    SImage img;
    ASSERT_TRUE(img.Create(200, 200, 0));
    ASSERT_EQ(s->Render(img, Point()), 0);
    EXPECT_GT(AlphaAt(img, 40, 100), 50u) << "the drop shadow reaches into the window";
    int coloured = 0;
    for (int i = 0; i < img.w * img.h; i++)
        if ((img.buf[i] & 0xFFFFFF) != 0) coloured++;
    EXPECT_EQ(coloured, 0) << "neither the shape nor its inner shadow";
    EXPECT_TRUE(reports.empty());
}

// A square with every effect, its raster render and its SVG side by side.
class FiShapeSvgTest : public ShapeTest {
protected:
    void SetUp() override
    {
        ShapeTest::SetUp();
        s = ShapeAt(Rect(100, 100, 200, 200), Vec3(160, 240, 120));  // blue
        s->stroke.enable = 1;
        s->stroke.style = FiStroke::kCenter;
        s->stroke.size = 20;  // 6.25 pixels at this scale
        s->stroke.fill = 1;
        s->outshad.enable = 1;
        s->outshad.distance = 20;
        s->outshad.angle = 45 * kDeg;
        s->outshad.opacity = 0.8f;
        s->inshad.enable = 1;
        s->inshad.distance = 10;
        s->inshad.opacity = 1;
        s->outglow.enable = 1;
        s->outglow.color = Vec3(40, 240, 120);  // yellow
        s->inglow.enable = 1;
        s->emboss.enable = 1;
        s->glitter.enable = 1;
        s->reflect.enable = 1;
        ASSERT_EQ(s->Update(id, id, id), 0);
    }
    void TearDown() override
    {
        s.reset();
        ShapeTest::TearDown();
    }
    std::unique_ptr<PqShape> s;
};

TEST_F(FiShapeSvgTest, DocumentWithEveryEffectIsWellFormedAndRendersLikeTheRaster)
{
    SImage raster;
    ASSERT_TRUE(raster.Create(300, 340, 0));
    ASSERT_EQ(s->Render(raster, Point()), 0);

    TempDir dir;
    const std::string svgPath = dir.file("effects.svg"), pngPath = dir.file("effects.png");
    SvgEx svg(300, 340);
    ASSERT_EQ(s->Export(&svg), 0);
    ASSERT_TRUE(svg.save(svgPath));
    const std::string text = svg.text();
    EXPECT_EQ(fikit::Count(text, "<image"), 4) << "drop shadow, outer glow, inner effects, the stroke's emboss";
    EXPECT_TRUE(reports.empty());

    if (!Have("xmllint") || !Have("rsvg-convert")) GTEST_SKIP() << "xmllint or rsvg-convert is not installed";
    EXPECT_EQ(RunLine("xmllint --noout '" + svgPath + "'"), 0);
    ASSERT_EQ(RunLine("rsvg-convert -o '" + pngPath + "' '" + svgPath + "'"), 0);
    SImage out;
    ASSERT_EQ(PictureFile::ReadPng(out, pngPath.c_str(), nullptr, 0), 1);
    ASSERT_EQ(out.w, 300);
    ASSERT_EQ(out.h, 340);

    // Probes where one effect dominates and the emboss does not reach: the middle, the inner
    // shadow along the top-left edge, the drop shadow right of the shape, the glow above it.
    struct Probe { const char* what; int x, y; };
    const Probe probes[] = {{"middle", 150, 170}, {"inner shadow", 106, 150}, {"drop shadow", 209, 150},
                            {"outer glow", 150, 94}};
    for (const Probe& p : probes) {
        EXPECT_GT(Ch(raster, p.x, p.y, 24), 0) << p.what << " is drawn";
        for (int shift : {24, 16, 8, 0})
            EXPECT_NEAR(Ch(out, p.x, p.y, shift), Ch(raster, p.x, p.y, shift), 12) << p.what << " channel " << shift;
    }
}

}  // namespace
