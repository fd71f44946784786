// The link label: how its text splits into the bold lead and the link, its look and cursor.
#include "CtrlFixture.h"

#include "controls/LinkCtrl.h"

namespace {

class LinkCtrlTest : public CtrlTest {};

// The cases pin the split rule: the lead ends after the first colon followed by a blank, so "A: b:
// c" keeps "b: c" as the link, while a colon with no blank after it ("10:30") leaves the lead
// empty.
TEST_F(LinkCtrlTest, SplitsAfterTheFirstColonAndBlank)
{
    const struct {
        const char* text;
        const char* lead;
        const char* link;
    } cases[] = {{"File Format: which is better for a Web logo?", "File Format: ", "which is better for a Web logo?"},
                 {"A: b: c", "A: ", "b: c"},
                 {"no colon here", "", "no colon here"},
                 {"time 10:30", "", "time 10:30"},
                 {"Ends: ", "Ends: ", ""},
                 {"", "", ""}};
    for (const auto& c : cases) {
        const auto [lead, link] = LinkCtrl::Split(c.text);
        EXPECT_EQ(lead, c.lead);
        EXPECT_EQ(link, c.link);
    }
}

TEST_F(LinkCtrlTest, DrawsLeadInTextColourAndLinkUnderlinedInLinkColour)
{
    LinkCtrl link;
    ASSERT_TRUE(link.Create(owner.get(), Rect(10, 10, 330, 30), 1400, "File Format: which is better for a Web logo?"));
    Pump();
    const SImage frame = Frame();
    Keep(frame, "linkctrl");
    // System colours are masked to their low 24 bits so they compare exactly with the pixels read
    // back.
    const uint32_t text = GetSysColor(COLOR_BTNTEXT) & 0xFFFFFF, hot = GetSysColor(COLOR_HOTLIGHT) & 0xFFFFFF;
    // firstBlue starts at 1000, beyond the scanned columns 10..329, and is lowered to the leftmost
    // link-colour pixel found.
    int dark = 0, blue = 0, firstBlue = 1000;
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 330; ++x) {
            const uint32_t p = PixelAt(x, y);
            dark += p == text;
            if (p == hot) {
                ++blue;
                firstBlue = std::min(firstBlue, x);
            }
        }
    EXPECT_GT(dark, 20);
    EXPECT_GT(blue, 60);
    EXPECT_GT(firstBlue, 40);  // the link starts after the lead
    // The underline: a run of the link colour along one row.
    int longest = 0;
    for (int y = 10; y < 30; ++y) {
        int run = 0;
        for (int x = firstBlue; x < 330; ++x) {
            run = PixelAt(x, y) == hot ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    EXPECT_GT(longest, 80);

    // (100, 20) lies inside the control's rectangle (10, 10, 330, 30) and gives the hand cursor;
    // (200, 100) lies below it and gives the arrow.
    Move(100, 20);
    EXPECT_EQ(ws->CurrentCursor(), Cursor(CURSOR_HAND));
    Move(200, 100);
    EXPECT_EQ(ws->CurrentCursor(), Cursor(CURSOR_ARROW));
}

} // namespace
