/*
 * Checks the pictures from DrawBuiltinPicture by counting pixels. The about picture must have the
 * expected size, an opaque ground matching in opposite corners, ink on the left and right and a
 * clear top margin. The banner, badge and appicon pictures must have a transparent corner while
 * more than a tenth of their pixels are fully opaque. A font that cannot be used must make drawing
 * fail.
 */
#include "BuiltinArt.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

std::string NameFont()
{
    const char* src = std::getenv("QUILLANE_SOURCE_DIR");
    return std::string(src ? src : ".") + "/data/fonts/Righteous-Regular.ttf";
}

// Alpha is the top byte of each pixel, with rows of width pixels laid one after another.
int Alpha(const BuiltinPicture& p, int x, int y) { return int(p.pixels[size_t(y) * p.width + x] >> 24); }

// Opaque pixels that differ from the ground colour inside the rectangle.
int Inked(const BuiltinPicture& p, int x0, int y0, int x1, int y1)
{
    // The top-left pixel is taken as the ground; a pixel counts when it differs from it in any
    // channel, alpha included.
    const uint32_t ground = p.pixels[0];
    int n = 0;
    // The rectangle includes x0 and y0 but excludes x1 and y1.
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) n += p.pixels[size_t(y) * p.width + x] != ground;
    return n;
}

}  // namespace

TEST(SceneArt, TheAboutPictureShowsTheQuillAndTheNameOnItsGround)
{
    BuiltinPicture p;
    ASSERT_TRUE(DrawBuiltinPicture("about", NameFont(), p));
    ASSERT_EQ(p.width, 751);
    ASSERT_EQ(p.height, 501);
    ASSERT_EQ(p.pixels.size(), size_t(751) * 501);
    EXPECT_EQ(Alpha(p, 0, 0), 255);
    EXPECT_EQ(p.pixels[0], p.pixels.back());  // the plain ground in opposite corners
    // The quill stands on the left, the name's letters on the right; the margins stay clear.
    EXPECT_GT(Inked(p, 60, 100, 250, 400), 8000);
    EXPECT_GT(Inked(p, 290, 180, 720, 320), 15000);
    // The top 40 rows across the full width hold nothing but ground.
    EXPECT_EQ(Inked(p, 0, 0, 751, 40), 0);
}

TEST(SceneArt, LogosOverABandLeaveTheirGroundTransparent)
{
    for (const char* name : {"banner", "badge", "appicon"}) {
        SCOPED_TRACE(name);
        BuiltinPicture p;
        ASSERT_TRUE(DrawBuiltinPicture(name, NameFont(), p));
        ASSERT_EQ(p.pixels.size(), size_t(p.width) * p.height);
        int opaque = 0;
        for (uint32_t c : p.pixels) opaque += (c >> 24) == 255;
        EXPECT_EQ(Alpha(p, 0, 0), 0);
        // More than a tenth of all pixels must be fully opaque, so a picture that is nearly all
        // transparent fails.
        EXPECT_GT(opaque, int(p.pixels.size()) / 10);
    }
}

TEST(SceneArt, AnUnusableFontDrawsNothing)
{
    BuiltinPicture p;
    EXPECT_FALSE(DrawBuiltinPicture("about", "missing-font.ttf", p));
}
