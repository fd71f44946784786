// Combo lists: stepping with wrap-around, choosing from the menu, quiet selection, and an
// empty list.
#include "CtrlFixture.h"

#include "controls/ComboList.h"
#include "controls/CtrlIds.h"

namespace {

// The combo is created only after UiEnv has the owner as main window and the built-in resources;
// CtrlTest's TearDown clears both again, so every test starts from the same three strings.
class ComboTest : public CtrlTest {
protected:
    void SetUp() override
    {
        CtrlTest::SetUp();
        UiEnv::SetMainWnd(owner.get());
        UiEnv::SetRes(&BuiltinRes());
        combo.strings = {"Shapes", "Arrows", "Frames"};
        // Create reports success as 1; the rectangle spans owner x 20..219, which is where the
        // arrow and field ranges in the member comment come from.
        ASSERT_EQ(combo.Create(owner.get(), Rect(20, 20, 220, 44), 5), 1);
        Pump();
    }
    ComboList combo;  // left arrow at owner x 20..44, field 45..194, right arrow 195..219
};

TEST_F(ComboTest, ArrowsWrapAroundAndReportEachStep)
{
    EXPECT_EQ(combo.GetControlId(), IDC_COMBO_LIST1);
    struct Case {
        int from, x, to;
    };
    // Each case is the starting index, the x clicked (205 on the right arrow, 30 on the left) and
    // the index expected; from 2 the right arrow wraps to 0, and from 0 the left wraps to 2.
    const Case cases[] = {{2, 205, 0}, {0, 30, 2}, {1, 205, 2}, {1, 30, 0}};
    for (const Case& c : cases) {
        combo.SetCurSel(c.from);
        // Cleared before each click, so exactly one WMU_SELCHANGE with both parameters zero must
        // follow it.
        owner->heard.clear();
        Move(c.x, 30);
        Click(c.x, 30);
        EXPECT_EQ(combo.cur, c.to) << c.from << " " << c.x;
        EXPECT_EQ(combo.edit.cur, c.to);
        ASSERT_EQ(owner->Count(WMU_SELCHANGE), 1u);
        EXPECT_EQ(owner->Of(WMU_SELCHANGE)[0].w, 0u);
        EXPECT_EQ(owner->Of(WMU_SELCHANGE)[0].l, 0);
    }
    // Held, an arrow cycles through the list.
    combo.SetCurSel(0);
    owner->heard.clear();
    Press(205, 30);
    // One step on the press and one for each of the three ticks make four reports; four steps from
    // 0 in three strings end at 4 mod 3 = 1.
    hb->Advance(1300);  // ticks 11 and 12 and 13
    Release(205, 30);
    EXPECT_EQ(owner->Count(WMU_SELCHANGE), 4u);
    EXPECT_EQ(combo.cur, 1);
}

TEST_F(ComboTest, SetCurSelIsQuiet)
{
    owner->heard.clear();
    // SetCurSel returns 0 and moves both the combo and its field, yet reports nothing even after
    // pumping.
    EXPECT_EQ(combo.SetCurSel(2), 0);
    Pump();
    EXPECT_EQ(combo.cur, 2);
    EXPECT_EQ(combo.edit.cur, 2);
    EXPECT_EQ(owner->Count(WMU_SELCHANGE), 0u);
}

TEST_F(ComboTest, ChoosingFromTheMenuReportsAlsoTheCurrentString)
{
    combo.SetCurSel(1);
    // Choosing the string that is already current still reports one change.
    for (int pick : {1, 2}) {  // the current string again, then another
        Move(120, 30);
        Click(120, 30);
        ASSERT_TRUE(combo.edit.menu);
        SMenu& m = *combo.edit.menu;
        ASSERT_EQ(m.open, 1);
        ASSERT_EQ(m.nitm, 3);
        EXPECT_EQ(m.button, &combo.edit);
        EXPECT_EQ(m.joined, 0);
        EXPECT_TRUE(m.items[size_t(combo.cur)]->icon.IsValid());  // the current one is marked
        EXPECT_FALSE(m.items[size_t((combo.cur + 1) % 3)]->icon.IsValid());
        owner->heard.clear();
        const Rect r = m.items[size_t(pick)]->GetWindowRect();
        hb->MoveMouse(Point(r.left + 50, r.top + 5));
        hb->Press(MOUSE_LEFT, Point(r.left + 50, r.top + 5));
        hb->Release(MOUSE_LEFT, Point(r.left + 50, r.top + 5));
        Pump();
        EXPECT_EQ(combo.cur, pick);
        EXPECT_EQ(m.open, 0);
        ASSERT_EQ(owner->Count(WMU_SELCHANGE), 1u) << pick;
        EXPECT_EQ(owner->Of(WMU_SELCHANGE)[0].w, 0u);
    }
    Keep(Frame(), "combo");
}

TEST_F(ComboTest, AnEmptyListIsTolerated)
{
    // With no strings, arrow clicks keep cur at 0 and report nothing, the field still opens a menu
    // with no items, and no fatal-error report is raised.
    combo.strings.clear();
    combo.SetCurSel(0);
    owner->heard.clear();
    Click(30, 30);
    Click(205, 30);
    EXPECT_EQ(combo.cur, 0);
    EXPECT_EQ(owner->Count(WMU_SELCHANGE), 0u);
    Click(120, 30);  // an empty menu opens
    ASSERT_TRUE(combo.edit.menu);
    EXPECT_EQ(combo.edit.menu->nitm, 0);
    combo.edit.menu->Close();
    Pump();
    EXPECT_TRUE(reports.empty());
}

} // namespace
