#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/FontMatcher.h"
#include "platform/ui/UiFont.h"
#include "support/EnvVar.h"
#include "support/TempDir.h"

namespace {

// A desktop whose only installed face is Open Sans: none of the faces the interface prefers
// (Arial, Liberation Sans, DejaVu Sans) is there.
class OnlyOpenSansDesktop : public testing::Test {
protected:
    void SetUp() override
    {
        const char* src = std::getenv("QUILLANE_SOURCE_DIR");
        const std::string fonts = dir_.file("fonts");
        std::filesystem::create_directories(fonts);
        WriteTestFile(fonts + "/OpenSans-Regular.ttf",
                      ReadTestFile(std::string(src ? src : ".") + "/data/fonts/OpenSans-Regular.ttf"));
        const std::string conf = dir_.file("fonts.conf");
        WriteTestFile(conf, "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                            "<fontconfig><dir>" + fonts + "</dir><cachedir>" + dir_.file("cache") +
                            "</cachedir></fontconfig>\n");
        config_.Set(conf);
        ASSERT_TRUE(FcInitReinitialize());
    }
    void TearDown() override
    {
        config_.Set(nullptr);
        ReleaseInstalledFonts();
    }

    TempDir dir_;
    EnvVar config_{"FONTCONFIG_FILE", nullptr};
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
