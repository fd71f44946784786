#include <gtest/gtest.h>

#include "platform/FontMatcher.h"
#include "platform/ui/Dc.h"
#include "platform/ui/UiFont.h"
#include "platform/window/PixelBuffer.h"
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

// A desktop with a Latin face and a CJK face: the interface face lacks the CJK characters.
class LatinAndCjkDesktop : public testing::Test {
protected:
    void SetUp() override
    {
        fonts_.AddProgramFont("OpenSans-Regular.ttf");
        ASSERT_TRUE(fonts_.AddInstalledFont("WenQuanYi Micro Hei", "Hei.ttc")) << "the Debian package fonts-wqy-microhei";
        ASSERT_TRUE(fonts_.Use());
    }
    void TearDown() override { ReleaseInstalledFonts(); }

    FontFolder fonts_;
};

bool SameGlyph(const UiGlyph& a, const UiGlyph& b)
{
    return a.width == b.width && a.height == b.height && a.left == b.left && a.top == b.top &&
           a.advance == b.advance && a.coverage == b.coverage;
}

// Dark pixels of the text drawn black on white in a 120 by 40 label.
int InkOf(const std::shared_ptr<const UiFont>& font, const std::string& text)
{
    PixelBuffer pb(120, 40, 0xFFFFFFFF);
    Dc dc(pb);
    dc.SetFont(font);
    dc.SetTextColor(0xFF000000);
    dc.SetBkTransparent(true);
    dc.DrawText(text, Rect(0, 0, 120, 40), DT_LEFT | DT_VCENTER);
    int ink = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) ink += (dc.Pixel(x, y) & 0xFF) < 0x80;
    return ink;
}

TEST_F(LatinAndCjkDesktop, CharactersTheInterfaceFaceLacksComeFromAFaceThatHasThem)
{
    // Sizes no other test asks for, so the fonts are loaded here and not taken from the cache.
    const auto ui = UiFont::Get({"Open Sans", 19, false, false, 96});
    const auto cjk = UiFont::Get({"WenQuanYi Micro Hei", 19, false, false, 96});
    ASSERT_EQ(ui->Family(), "Open Sans");
    ASSERT_EQ(cjk->Family(), "WenQuanYi Micro Hei");
    // 中, 日本 and あ are drawn as the CJK face draws them; Latin letters stay Open Sans's.
    for (uint32_t cp : {0x4E2Du, 0x65E5u, 0x672Cu, 0x3042u}) {
        SCOPED_TRACE(cp);
        const UiGlyph& g = ui->Glyph(cp);
        EXPECT_GT(g.width, 0);
        EXPECT_TRUE(SameGlyph(g, cjk->Glyph(cp)));
    }
    EXPECT_FALSE(SameGlyph(ui->Glyph('A'), cjk->Glyph('A')));
    // A label mixing both shows every character: as much ink as each part drawn alone, near
    // enough for the anti-aliased edges.
    const std::string mixed = "Logo \xE4\xB8\xAD";  // Logo 中
    const int both = InkOf(ui, mixed), latin = InkOf(ui, "Logo "), han = InkOf(cjk, "\xE4\xB8\xAD");
    EXPECT_GT(han, 20);
    EXPECT_NEAR(both, latin + han, (latin + han) / 10);
}

TEST_F(OnlyOpenSansDesktop, ACharacterNoInstalledFaceHasIsTheFacesOwnMissingGlyph)
{
    const auto ui = UiFont::Get({"MS Sans Serif", 17, false, false, 96});
    ASSERT_EQ(ui->Family(), "Open Sans");
    const UiGlyph& han = ui->Glyph(0x4E2D);
    const UiGlyph& none = ui->Glyph(0x10FFFD);  // a private code no face has
    EXPECT_TRUE(SameGlyph(han, none));
}

}  // namespace
