#include "TemplateBalance.h"
#include "TemplateCheck.h"
#include "TemplateLibsTest.h"

#include "imaging/SImage.h"
#include "platform/Str.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using TemplateCheck = TemplateLibsTest;

std::vector<CheckedTemplate> Checked(OwnedList<TmpScene>& read, const std::vector<TemplateNote>& notes,
                                     const std::string& category = "bst")
{
    std::vector<CheckedTemplate> all;
    for (size_t i = 0; i < read.size(); i++) all.push_back(CheckedTemplate{category, int(i), read[i], &notes[i]});
    return all;
}

// Only the rules of single templates: one layout shared by all of them is fine here.
CheckRules OwnRules()
{
    CheckRules r;
    r.layoutShare = 1;
    r.kindsPerCategory = 0;
    r.kindShare = 1;
    r.balance = false;
    return r;
}

} // namespace

// Flat colours come out at their WCAG ratio; a tagline (at most half as tall as the name) needs
// 4.5:1, a name 3:1. The grey #767676 is 4.54:1 on white, #949494 is 3.03:1, #BBBBBB 1.92:1.
TEST_F(TemplateCheck, ContrastIsTheWcagRatioOfTheLettersAgainstTheirGround)
{
    ASSERT_EQ(Read("template 600 300 background #FFFFFF\n"
                   "text \"Name\" font \"Lato Bold\" at 20 20 580 120 fill #949494\n"
                   "text \"Tag line\" font \"Lato Bold\" at 20 150 580 190 fill #767676\n"
                   "text \"Tag line\" font \"Lato Bold\" at 20 220 580 260 fill #949494\n"
                   "template 600 300 background #FFFFFF\n"
                   "shape square at 0 0 600 300 stretch fill #202020\n"
                   "text \"Pale\" font \"Lato Bold\" at 20 20 580 120 fill #BBBBBB\n"
                   "text \"Dark\" font \"Lato Bold\" at 20 150 580 250 fill #000000\n"),
              "");
    const std::vector<TextContrast> light = MeasureContrast(*read[0]);
    ASSERT_EQ(light.size(), 3u);
    EXPECT_NEAR(light[0].ratio, 3.03f, 0.1f);
    EXPECT_FLOAT_EQ(light[0].needed, 3.0f);
    EXPECT_NEAR(light[1].ratio, 4.54f, 0.15f);
    EXPECT_FLOAT_EQ(light[1].needed, 4.5f);
    EXPECT_FLOAT_EQ(light[2].needed, 4.5f);
    // On the dark panel: what lies behind is the panel, not the page.
    const std::vector<TextContrast> dark = MeasureContrast(*read[1]);
    ASSERT_EQ(dark.size(), 2u);
    EXPECT_NEAR(dark[0].ratio, 8.49f, 0.3f);
    EXPECT_LT(dark[1].ratio, 1.4f);

    std::ostringstream out;
    EXPECT_EQ(CheckTemplates(Checked(read, notes), OwnRules(), out), 2);
    EXPECT_NE(out.str().find("bst 0 (line 4): text \"Tag line\" stands out at 3."), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("bst 1 (line 8): text \"Dark\" stands out at 1."), std::string::npos) << out.str();
}

// Letters straddling a ground of two colours are judged where they read worst; an outline
// of another colour carries a text, on either side of the outline.
TEST_F(TemplateCheck, StraddlingFailsAndAnOutlineCarries)
{
    ASSERT_EQ(Read("template 600 300 background #FFFFFF\n"
                   "shape square at 0 0 300 300 stretch fill #000000\n"
                   "text \"HALF\" font \"Lato Bold\" at 100 100 500 200 fill #FFFFFF\n"
                   "template 600 300 background #FFFFFF\n"
                   "text \"LINED\" font \"Lato Bold\" at 100 100 500 200 fill #FFFFFF stroke #000000 3\n"
                   "template 600 300 background #FFFFFF\n"
                   "text \"PALE\" font \"Lato Bold\" at 100 100 500 200 fill #000000 stroke #FFFFFF 3\n"),
              "");
    EXPECT_LT(MeasureContrast(*read[0])[0].ratio, 1.5f);
    EXPECT_GT(MeasureContrast(*read[1])[0].ratio, 10.0f);
    EXPECT_GT(MeasureContrast(*read[2])[0].ratio, 10.0f);
}

TEST_F(TemplateCheck, TextsOffThePageOrOverEachOtherAndStretchedShapesAreReported)
{
    ASSERT_EQ(Read("template 600 300\n"
                   "text \"Away\" font \"Lato Bold\" at -40 20 200 80 align left\n"
                   "text \"Over\" font \"Lato Bold\" at 300 100 500 200\n"
                   "text \"Under\" font \"Lato Bold\" at 300 120 500 220 fill #000000\n"
                   "shape hexagon at 20 150 120 250\n"
                   "shape hexagon at 150 150 265 250\n"
                   "shape square at 20 270 580 280 stretch\n"
                   "shape heart at 300 240 330 290\n"
                   "shape heart at 400 240 430 290 stretch\n"
                   "shape heart at 450 230 508 280 stretch\n"
                   "shape wave-tapered at 20 285 580 292 stretch\n"),
              "");
    std::ostringstream out;
    EXPECT_EQ(CheckTemplates(Checked(read, notes), OwnRules(), out), 5) << out.str();
    const std::string r = out.str();
    EXPECT_NE(r.find("bst 0 (line 2): text \"Away\" leaves the page"), std::string::npos) << r;
    EXPECT_NE(r.find("bst 0 (line 4): text \"Under\" overlaps text \"Over\""), std::string::npos) << r;
    EXPECT_NE(r.find("bst 0 (line 5): shape hexagon placed at 1.00:1, its own is 1.15:1"), std::string::npos) << r;
    EXPECT_NE(r.find("(line 8): shape heart placed at 0.60:1"), std::string::npos) << r;
    // A drawing marked as stretched still keeps close to its own aspect; a plain figure or a
    // drawing set as a thin rule takes any.
    EXPECT_NE(r.find("(line 9): shape heart placed at 0.60:1"), std::string::npos) << r;
    EXPECT_EQ(r.find("line 10"), std::string::npos) << r;
    EXPECT_EQ(r.find("line 11"), std::string::npos) << r;
    EXPECT_EQ(r.find("line 6"), std::string::npos) << r;
    EXPECT_EQ(r.find("line 7"), std::string::npos) << r;
}

// A shape a text is set on stands out from what lies under it, by its fill or its outline;
// a banner barely lighter than a dark page does not, however well the text reads on it.
TEST_F(TemplateCheck, ShapesUnderTextsStandOutFromWhatTheyLieOn)
{
    const struct {
        const char* ground;
        const char* banner;
        bool reported;
    } cases[] = {
        {"#1B1B2F", "fill #263238", true},
        {"#1A0A05", "fill #263238", true},
        {"#1B1B2F", "fill #4361EE", false},
        {"#FFFFFF", "fill #FFFFFF stroke #212121 4", false},
        {"#FFFFFF", "fill #FFFFFF", true},
        // A see-through fill (the style's own) is judged by what shows where it lies.
        {"#FFFFFF", "style \"Green Glass\"", false},
        {"#1B1B2F", "style \"Green Glass\" fill #1B1B2F stroke #1B1B2F 2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ground) + " " + c.banner);
        read.clear();
        notes.clear();
        ASSERT_EQ(Read(std::string("template 600 300 background ") + c.ground + "\nshape banner-folded at 40 90 560 210 stretch " +
                       c.banner + "\ntext \"Night\" font \"Lato Bold\" at 200 110 400 170 fill #FFFFFF stroke #000000 2\n"),
                  "");
        std::ostringstream out;
        CheckTemplates(Checked(read, notes), OwnRules(), out);
        EXPECT_EQ(out.str().find("shape banner-folded under text \"Night\" stands out") != std::string::npos, c.reported) << out.str();
    }
    // A shape no text is set on may be as quiet as the designer likes.
    read.clear();
    notes.clear();
    ASSERT_EQ(Read("template 600 300 background #1B1B2F\nshape circle at 40 90 160 210 fill #263238\n"
                   "text \"Night\" font \"Lato Bold\" at 200 110 400 170 fill #FFFFFF\n"),
              "");
    std::ostringstream out;
    EXPECT_EQ(CheckTemplates(Checked(read, notes), OwnRules(), out), 0) << out.str();
}

// What a category offers: one kind per template, told apart by where the name stands.
TEST_F(TemplateCheck, LayoutKindsAreToldApart)
{
    ASSERT_EQ(Read("template 600 300\n"
                   "text \"Wordmark\" font \"Lato Bold\" at 50 100 550 200\n"
                   "template 600 300\n"
                   "shape circle at 40 90 160 210\n"
                   "text \"Beside\" font \"Lato Bold\" at 200 120 560 180\n"
                   "template 400 400\n"
                   "shape circle at 140 40 260 160\n"
                   "text \"Above\" font \"Lato Bold\" at 50 220 350 280\n"
                   "template 400 400\n"
                   "shape circle at 50 50 350 350 fill #1E3A5F\n"
                   "text \"Badge\" font \"Lato Bold\" at 100 170 300 230 fill #FFFFFF\n"
                   "template 600 300\n"
                   "shape banner-folded at 50 93 550 208 stretch fill #1E3A5F\n"
                   "text \"Banner\" font \"Lato Bold\" at 150 130 450 170 fill #FFFFFF\n"
                   "template 400 400\n"
                   "text \"ROUND AND ROUND\" font \"Lato Bold\" ring 200 200 120 warp circle-inside 160\n"
                   "template 400 400\n"
                   "shape square at 0 0 400 400 fill #1E3A5F\n"
                   "text \"AB\" font \"Lato Bold\" at 100 100 300 300 fill #FFFFFF\n"
                   "template 600 300\n"
                   "shape circle at 40 90 160 210\n"
                   "shape square at 179 100 181 200 stretch\n"
                   "text \"Divided\" font \"Lato Bold\" at 200 120 560 180\n"
                   "template 600 300\n"
                   "text \"Left\" font \"Lato Bold\" at 40 120 250 180 align right\n"
                   "shape circle at 270 120 330 180\n"
                   "text \"Right\" font \"Lato Bold\" at 350 120 560 180 align left\n"),
              "");
    const LayoutKind want[] = {LayoutKind::kWordmark, LayoutKind::kBeside,   LayoutKind::kAbove,
                               LayoutKind::kBadge,    LayoutKind::kBanner,   LayoutKind::kRing,
                               LayoutKind::kMonogram, LayoutKind::kDivider, LayoutKind::kBetween};
    ASSERT_EQ(read.size(), std::size(want));
    for (size_t i = 0; i < read.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(LayoutKindName(KindOf(*read[i], notes[i])), LayoutKindName(want[i]));
    }
    // Nine kinds meet the rule of four; a category of emblems without ring text, or with a
    // layout most templates share, does not.
    CheckRules rules;
    rules.layoutShare = 1;
    rules.balance = false;
    std::ostringstream out;
    EXPECT_EQ(CheckTemplates(Checked(read, notes), rules, out), 0) << out.str();
    CheckRules strict = rules;
    strict.kindsPerCategory = 10;
    std::ostringstream emb;
    EXPECT_EQ(CheckTemplates(Checked(read, notes, "emb"), strict, emb), 2) << emb.str();
    EXPECT_NE(emb.str().find("the category offers 9 layout kinds"), std::string::npos);
    EXPECT_NE(emb.str().find("only 1 emblems set text round a ring"), std::string::npos);
}

TEST_F(TemplateCheck, OneLayoutSharedByTooManyTemplatesIsReported)
{
    const std::string one = "template 600 300\nshape circle at 40 90 160 210\ntext \"Name\" font \"Lato Bold\" at 200 120 560 180\n";
    const std::string near = "template 600 300\nshape circle at 45 95 165 215\ntext \"Other\" font \"Lato Bold\" at 205 115 555 185\n";
    const std::string apart = "template 600 300\ntext \"Alone\" font \"Lato Bold\" at 50 50 550 250\n";
    ASSERT_EQ(Read(one + near + apart + apart), "");
    CheckRules rules = OwnRules();
    rules.layoutShare = 0.5f;
    std::ostringstream fine;
    EXPECT_EQ(CheckTemplates(Checked(read, notes), rules, fine), 0) << fine.str();
    EXPECT_NE(fine.str().find("4 templates in 2 layouts"), std::string::npos) << fine.str();
    rules.layoutShare = 0.4f;
    std::ostringstream shared;
    EXPECT_EQ(CheckTemplates(Checked(read, notes), rules, shared), 2) << shared.str();
    EXPECT_NE(shared.str().find("bst 0 (line 1): its layout is shared by 2 templates: bst 0 bst 1"), std::string::npos);
}

// No one layout kind makes up more than its share of the whole collection.
TEST_F(TemplateCheck, OneKindOverItsShareIsReported)
{
    const std::string beside = "template 600 300\nshape circle at 40 90 160 210\ntext \"Name\" font \"Lato Bold\" at 200 120 560 180\n";
    const std::string above = "template 400 400\nshape circle at 140 40 260 160\ntext \"Above\" font \"Lato Bold\" at 50 220 350 280\n";
    const std::string alone = "template 600 300\ntext \"Alone\" font \"Lato Bold\" at 50 50 550 250\n";
    ASSERT_EQ(Read(above + beside + alone + "template 600 300\nshape star-5 at 30 60 210 240\ntext \"Other\" font \"Lato Bold\" at 250 100 570 200\n"), "");
    CheckRules rules = OwnRules();
    rules.kindShare = 0.5f;
    std::ostringstream fine;
    EXPECT_EQ(CheckTemplates(Checked(read, notes), rules, fine), 0) << fine.str();
    rules.kindShare = 0.3f;
    std::ostringstream over;
    EXPECT_EQ(CheckTemplates(Checked(read, notes), rules, over), 1) << over.str();
    EXPECT_NE(over.str().find("bst 1 (line 4): 2 templates (50 %) are laid out beside"), std::string::npos) << over.str();
}

// Where the content sits is measured from its pixels, without a backdrop or page frame: a
// little above the middle (45:55 of the free height) and midway across passes, a lockup
// pushed to the top, the bottom or one side does not.
TEST_F(TemplateCheck, ContentSitsAtTheOpticalCentre)
{
    const struct {
        const char* objects;
        const char* report;  // empty when the place is fine
    } cases[] = {
        {"shape square at 100 90 300 290 stretch fill #202020\n", ""},
        {"shape square at 0 0 400 400 stretch fill #FFEEDD\nshape ring at 4 4 396 396 fill #202020\n"
         "shape circle at 100 90 300 290 fill #202020\n", ""},
        {"shape square at 100 40 300 240 stretch fill #202020\n", "sits high: top margin 40 px, bottom 160 px"},
        {"shape square at 100 120 300 320 stretch fill #202020\n", "sits low: top margin 120 px, bottom 80 px"},
        {"shape square at 30 90 230 290 stretch fill #202020\n", "sits to the left: left margin 30 px, right 170 px"},
        {"text \"Name\" font \"Lato Bold\" at 40 130 380 230 align right fill #202020\n", "sits to the right"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.objects);
        read.clear();
        notes.clear();
        ASSERT_EQ(Read(std::string("template 400 400 background #FFFFFF\n") + c.objects), "");
        CheckRules rules = OwnRules();
        rules.balance = true;
        std::ostringstream out;
        EXPECT_EQ(CheckTemplates(Checked(read, notes), rules, out), *c.report ? 1 : 0) << out.str();
        if (*c.report) {
            EXPECT_NE(out.str().find(c.report), std::string::npos) << out.str();
        }
    }
    // The margins are the drawn square's to the pixel, the frame and backdrop left out.
    read.clear();
    notes.clear();
    ASSERT_EQ(Read("template 400 400\nshape square at 0 0 400 400 stretch\nshape square at 100 90 300 290 stretch\n"), "");
    const Margins m = MeasureMargins(*read[0], notes[0]);
    EXPECT_EQ(m.top, 90);
    EXPECT_EQ(m.bottom, 110);
    EXPECT_EQ(m.left, 100);
    EXPECT_EQ(m.right, 100);
}

// Every built-in style on a tile, as the styles gallery shows it: it stands out from a white
// page and from a dark one (by its fill or its outline), and no two look alike.
TEST_F(TemplateCheck, BuiltInStylesReadOnLightAndDarkAndDifferFromEachOther)
{
    StrArray names;
    styles->GetNames(names);
    ASSERT_GT(names.GetSize(), 30);
    // A style as drawn on each page, over its tile and the room its outline, shadow and glow take.
    struct Tile {
        std::string name;
        std::vector<uint32_t> pixels[2];
    };
    std::vector<Tile> tiles;
    for (int n = 1; n < names.GetSize(); n++) {
        Tile tile{names[n], {}};
        for (int p = 0; p < 2; p++) {
            const char* page = p ? "#1E1E24" : "#FFFFFF";
            read.clear();
            notes.clear();
            ASSERT_EQ(Read(std::string("template 300 200 background ") + page +
                           "\nshape rounded-square at 50 50 250 150 stretch style \"" + tile.name + "\"\n"),
                      "");
            EXPECT_GE(GroundContrast(*read[0], 0), 1.5f) << tile.name << " on " << page;
            SImage img;
            ASSERT_EQ(RenderTemplate(*read[0], img, false), 0);
            for (int y = 34; y < 166; y++)
                for (int x = 34; x < 266; x++) tile.pixels[p].push_back(img.buf[y * img.w + x]);
        }
        tiles.push_back(std::move(tile));
    }
    // The mean difference of the colour channels, 0..255, on the page where two styles differ
    // most: a look-alike looks alike on both.
    const auto apart = [](const Tile& a, const Tile& b) {
        double most = 0;
        for (int p = 0; p < 2; p++) {
            double sum = 0;
            for (size_t i = 0; i < a.pixels[p].size(); i++)
                for (int shift : {0, 8, 16})
                    sum += std::abs(int((a.pixels[p][i] >> shift) & 0xFF) - int((b.pixels[p][i] >> shift) & 0xFF));
            most = std::max(most, sum / double(3 * a.pixels[p].size()));
        }
        return most;
    };
    for (size_t a = 0; a < tiles.size(); a++)
        for (size_t b = a + 1; b < tiles.size(); b++)
            EXPECT_GE(apart(tiles[a], tiles[b]), 16) << tiles[a].name << " and " << tiles[b].name;
}

// The shipped templates keep every rule; the command reads descriptions and names the line.
TEST_F(TemplateCheck, TheBuiltInTemplatesPass)
{
    std::vector<std::string> args = {"templates", "check", dir->path(), SourceFile("data/fonts")};
    for (const char* code : {"bst", "bsa", "ent", "ena", "3d", "clr", "mon", "min", "crt", "let", "emb"})
        args.push_back(SourceFile(std::string("data/templates/") + code + ".txt"));
    std::string err, out;
    EXPECT_EQ(RunTool(args, &err, &out), 0) << err;
    EXPECT_NE(out.find("0 problems"), std::string::npos) << out;

    TempDir work;
    WriteTestFile(work.file("grey.txt"), "template 300 100\ntext \"Name\" font \"Lato Bold\" at 10 10 290 90 fill #EEEEEE\n");
    EXPECT_EQ(RunTool({"templates", "check", dir->path(), SourceFile("data/fonts"), work.file("grey.txt")}, &err), 1);
    EXPECT_NE(err.find("grey 0 (line 2): text \"Name\" stands out at 1.1"), std::string::npos) << err;
}
