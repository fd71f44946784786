// The gradient preset source and the data tool's gradients commands.
#include "DataTool.h"
#include "GradTool.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

// When out is given it receives the standard output followed by the error output, joined into one
// string.
int Tool(const std::vector<std::string>& args, std::string* out = nullptr)
{
    std::ostringstream o, e;
    const int status = RunDataTool(args, o, e);
    if (out) *out = o.str() + e.str();
    return status;
}

TEST(GradTool, SourceReadsColoursOpacitiesAndReportsTheBadLine)
{
    GradPresetList list;
    // The source holds comment and blank lines, "preset NAME" lines, and "color" and "alpha" lines
    // of position/value stops separated by slashes; an empty string returned means the text was
    // read without error.
    ASSERT_EQ(ReadGradSource("# presets\n"
                             "preset Warm Red\n"
                             "color 0 #FF0000 / 1 #800000\n"
                             "\n"
                             "preset Fade\n"
                             "color 0 #FFFFFF / 0.5 #808080 / 1 #000000\n"
                             "alpha 0 1 / 1 0.25\n",
                             list),
              "");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->name, "Warm Red");
    // Colours are stored as HSL, so the expected value is converted from RGB in the same way.
    EXPECT_EQ(list[0]->gd.colors[0].color, HslFromRgb(0xFF0000));
    // A preset without an alpha line still gets two stops, both fully opaque.
    ASSERT_EQ(list[0]->gd.opacs.size(), 2u);  // opaque without an alpha line
    EXPECT_EQ(list[0]->gd.opacs[1].opacity, 1.0f);
    EXPECT_EQ(list[1]->gd.colors.size(), 3u);
    EXPECT_FLOAT_EQ(list[1]->gd.opacs[1].opacity, 0.25f);

    // Each error names the 1-based line where reading stopped. The cases cover a lone colour stop,
    // a four-digit colour, a position past 1, an opacity past 1, a preset left without colours,
    // and a preset line with no name.
    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"color 0 #FF0000 / 1 #000000\n", "line 1: expected preset, color or alpha"},
        {"preset A\ncolor 0 #FF0000\n", "line 2: bad color stops"},
        {"preset A\ncolor 0 #FF00 / 1 #000000\n", "line 2: bad color stops"},
        {"preset A\ncolor 0 #FF0000 / 1.5 #000000\n", "line 2: bad color stops"},
        {"preset A\ncolor 0 #FF0000 / 1 #000000\nalpha 0 1 / 1 2\n", "line 3: bad alpha stops"},
        {"preset A\npreset B\n", "line 2: preset 'A' needs two colour stops"},
        {"preset\n", "line 1: a preset needs a name"},
    };
    for (const auto& c : bad) {
        GradPresetList keep;
        EXPECT_EQ(ReadGradSource(c.text, keep), c.error) << c.text;
        // A failed read leaves the list empty, with no presets kept from the lines before the
        // error.
        EXPECT_TRUE(keep.empty());
    }
}

TEST(GradTool, TheShippedPresetsBuildListAndRender)
{
    const char* src = std::getenv("QUILLANE_SOURCE_DIR");
    // Falls back to the working directory when QUILLANE_SOURCE_DIR is unset.
    const std::string source = std::string(src ? src : ".") + "/data/gradients/gradients.txt";
    TempDir dir("quillane-gradtool");
    std::string out;
    ASSERT_EQ(Tool({"gradients", "build", dir.file("gset.dat"), source}, &out), 0) << out;
    GradPresetList list;
    // Load returns 1 when the built file reads back as presets.
    ASSERT_EQ(GradPresets::Load(dir.file("gset.dat"), list), 1);
    EXPECT_GE(list.size(), 30u);
    EXPECT_LE(list.size(), 45u);
    for (const auto& p : list) {
        EXPECT_FALSE(p->name.empty());
        EXPECT_GE(p->gd.colors.size(), 2u) << p->name;
        EXPECT_GE(p->gd.opacs.size(), 2u) << p->name;
    }
    ASSERT_EQ(Tool({"gradients", "list", dir.file("gset.dat")}, &out), 0);
    // Each list line shows the index, the name and the counts of colour and opacity stops.
    EXPECT_NE(out.find("0 Black to White: 2 colour and 2 opacity stops"), std::string::npos) << out;
    EXPECT_NE(out.find("2 Gold: 5 colour and 2 opacity stops"), std::string::npos) << out;
    EXPECT_EQ(Tool({"gradients", "render", dir.file("gset.dat"), dir.file("strip.png")}), 0);
    // The text source is not a built presets file, so listing it must fail.
    EXPECT_NE(Tool({"gradients", "list", source}), 0);  // the source is no presets file
}

} // namespace
