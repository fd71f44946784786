/*
 * Checks that each Outcome maker sets success, stop and severity as its name says, and that Text
 * joins the message and the reason with a newline, or gives the message alone. It also checks that
 * ImageKindOf follows only the last extension of the file name, in any case. In the format table,
 * the named rows must read back as their own kind, and the raster rows must hold no SVG.
 */
#include "platform/ImageFormat.h"
#include "platform/Result.h"

#include <gtest/gtest.h>

TEST(Outcome, MakersSayWhatHappened)
{
    struct Case {
        const char* what;
        Outcome o;
        bool ok, stopped, severe;
        const char* text;
    };
    const Case cases[] = {
        {"done", Outcome::Done(), true, false, false, ""},
        {"stopped", Outcome::Stopped(), false, true, false, ""},
        {"failed", Outcome::Failed("File could not be saved: a.ql4", "No space left on device"), false, false, false,
         "File could not be saved: a.ql4\nNo space left on device"},
        {"no reason", Outcome::Failed("Invalid clipboard data"), false, false, false, "Invalid clipboard data"},
        {"severe", Outcome::Severe("Too large", "Use SVG"), false, false, true, "Too large\nUse SVG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only Done converts to true; Stopped is false as well, and IsStopped is what sets it
        // apart from a failure.
        EXPECT_EQ(static_cast<bool>(c.o), c.ok);
        EXPECT_EQ(c.o.IsStopped(), c.stopped);
        EXPECT_EQ(c.o.severe, c.severe);
        EXPECT_EQ(c.o.Text(), c.text);
    }
}

TEST(ImageFormat, KindFollowsTheExtensionInAnyCase)
{
    struct Case { const char* path; ImageKind kind; };
    const Case cases[] = {
        {"a.png", ImageKind::Png},   {"a.JPG", ImageKind::Jpeg}, {"a.jpeg", ImageKind::Jpeg},
        {"a.WebP", ImageKind::Webp}, {"a.svg", ImageKind::Svg},  {"a.gif", ImageKind::None},
        {"a.png.bak", ImageKind::None}, {"png", ImageKind::None}, {"dir.png/a", ImageKind::None},
    };
    for (const Case& c : cases) EXPECT_EQ(ImageKindOf(c.path), c.kind) << c.path;
    // Every named row (the ones the save dialog offers) is read back as its own kind.
    for (int i = 0; i < kNamedFormats; i++) {
        // A named row needs a filter name, and an extension that ImageKindOf maps back to that
        // row's kind.
        ASSERT_NE(kImageFormats[i].filterName, nullptr);
        EXPECT_EQ(ImageKindOf(std::string("x.") + kImageFormats[i].ext), kImageFormats[i].kind);
    }
    for (int i = 0; i < kRasterFormats; i++) EXPECT_NE(kImageFormats[i].kind, ImageKind::Svg);
}
