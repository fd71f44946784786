#include "platform/FontMatcher.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>


// DejaVu and Liberation are among the program's packages, so fontconfig always knows them.
TEST(FontMatcher, AcceptsTheFamilyAskedForOrItsMetricTwin)
{
    const struct {
        const char* family;
        int weight;
        const char* found;  // the family matched, null for none
    } cases[] = {
        {"DejaVu Sans", 400, "DejaVu Sans"},
        {"dejavu sans", 700, "DejaVu Sans"},  // case is ignored
        {"Arial", 400, "Liberation Sans"},
        {"Times New Roman", 700, "Liberation Serif"},
        {"Courier New", 400, "Liberation Mono"},
        {"No Such Family Anywhere", 400, nullptr},  // no plain fallback to some other face
        {"", 400, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        MatchedFont m;
        ASSERT_EQ(MatchInstalledFont({c.family, c.weight, false}, m), c.found != nullptr);
        if (!c.found) continue;
        EXPECT_EQ(m.family, c.found);
        ASSERT_GE(m.bytes.size(), 12u);
        EXPECT_EQ(m.index, 0);
    }
    ReleaseInstalledFonts();
    MatchedFont again;  // fontconfig starts afresh after its release
    EXPECT_TRUE(MatchInstalledFont({"DejaVu Sans", 400, false}, again));
    ReleaseInstalledFonts();
}

TEST(MessageBox, DefaultAnswerChangesNothingAndPresenterIsReplaceable)
{
    const struct {
        int buttons, answer;
    } cases[] = {{MsgOk, IdOk}, {MsgOkCancel, IdCancel}, {MsgYesNo, IdNo}, {MsgYesNoCancel, IdCancel}};
    for (const auto& c : cases) EXPECT_EQ(ShowMessage("question", c.buttons), c.answer) << c.buttons;

    std::string seen;
    SetMessagePresenter([&](const std::string& text, int) { seen = text; return IdYes; });
    EXPECT_EQ(ShowMessage("Save?", MsgYesNoCancel), IdYes);
    EXPECT_EQ(seen, "Save?");
    SetMessagePresenter(nullptr);
    EXPECT_EQ(ShowMessage("again", MsgYesNo), IdNo);
}
