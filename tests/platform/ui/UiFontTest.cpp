#include <gtest/gtest.h>

#include "platform/FontMatcher.h"
#include "platform/ui/UiFont.h"
#include "support/FontFolder.h"

namespace {

// A desktop whose only installed face is Open Sans: none of the faces the interface prefers
// (Arial, Liberation Sans, DejaVu Sans) is there.
class OnlyOpenSansDesktop : public testing::Test {
protected:
    void SetUp() override
    {
        fonts_.AddProgramFont("OpenSans-Regular.ttf");
        ASSERT_TRUE(fonts_.Use());
    }
    void TearDown() override { ReleaseInstalledFonts(); }

    FontFolder fonts_;
};

TEST_F(OnlyOpenSansDesktop, ALogoFontStaysMissingButTheInterfaceTakesTheFaceThereIs)
{
    MatchedFont m;
    EXPECT_FALSE(MatchInstalledFont({"Arial", 400, false}, m));  // a logo's font is not swapped
    FontRequest any{"sans-serif", 400, false};
    any.anyFamily = true;
    ASSERT_TRUE(MatchInstalledFont(any, m));
    EXPECT_EQ(m.family, "Open Sans");

    // A size no other test asks for, so the font is loaded here and not taken from the cache.
    const auto font = UiFont::Get({"MS Sans Serif", 23, true, false, 96});
    EXPECT_EQ(font->Family(), "Open Sans");
    const UiGlyph& a = font->Glyph('A');
    EXPECT_GT(a.width, 0);
    bool inked = false;
    for (uint8_t c : a.coverage) inked = inked || c > 0x80;
    EXPECT_TRUE(inked);
}

}  // namespace
