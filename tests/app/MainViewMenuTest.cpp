// The canvas's context menu: its rows with and without a selection, the objects under the
// pointer (as many as the menu holds), and what its commands do.
#include "MainViewFixture.h"

#include "../app/DialogShot.h"
#include "controls/MenuButton.h"
#include "support/NoticeLog.h"

#include <vector>

namespace {

class MenuTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        UiEnv::SetRes(&BuiltinRes());
        UiEnv::SetMainWnd(owner.get());
    }
    std::vector<int> Rows() const
    {
        std::vector<int> ids;
        if (SMenu* m = view->Menu())
            for (const auto& b : m->items) ids.push_back(b->id);
        return ids;
    }
    void RightClick(Point p)
    {
        hb->Press(MOUSE_RIGHT, Screen(p));
        hb->Release(MOUSE_RIGHT, Screen(p));
        Pump();
    }
};

TEST_F(MenuTest, RowsWithoutASelection)
{
    RightClick(Point(300, 350));
    ASSERT_NE(view->Menu(), nullptr);
    EXPECT_TRUE(view->Menu()->IsVisible());
    EXPECT_EQ(Rows(), (std::vector<int>{1, 2, 3, -1, 7, -1, 4}));
    for (const std::string& r : reports) ADD_FAILURE() << r;
}

TEST_F(MenuTest, RowsForASelectionEndWithTheObjectsUnderThePointer)
{
    PqShape* low = AddShape(Rect(100, 100, 200, 200));
    AddShape(Rect(150, 150, 250, 250));
    doc->SelectOnly(low);
    Redraw();
    RightClick(Point(170, 170));
    ASSERT_NE(view->Menu(), nullptr);
    SaveWindowShot(*hb, view->Menu()->Handle(), "canvas_context_menu");
    // Styles; duplicate, remove; to the front (it is at the bottom already); centre; its style;
    // background; both objects under the pointer, bottom first.
    EXPECT_EQ(Rows(), (std::vector<int>{20, -1, 10, 11, 14, 16, -1, 22, -1, 7, -1, 100, 101}));
    ASSERT_EQ(view->HitList().size(), 2u);
    EXPECT_EQ(view->HitList()[0], low);
    EXPECT_EQ(view->Menu()->GetItem(100)->text, low->GetDisplayName());
}

TEST_F(MenuTest, ADeepStackIsCutToTheRowsAMenuHolds)
{
    for (int i = 0; i < 1100; i++) doc->objs.push_back(ShapeAt(Rect(-10, -10, 10, 10)));
    Redraw();
    view->ShowContextMenu(Origin());
    Pump();
    SMenu* m = view->Menu();
    ASSERT_NE(m, nullptr);
    EXPECT_LE(m->nitm, SMenu::kMaxItems);
    // The last rows survive: the separator and "Select All...".
    EXPECT_EQ(m->items.back()->id, MainView::CM_SELECTALL);
    const size_t hits = view->HitList().size();
    EXPECT_EQ(static_cast<int>(hits), SMenu::kMaxItems - 5 - 3);
    // The last row of the list picks the object it names.
    view->OnMenuCommand(MainView::CM_HIT0 + static_cast<int>(hits) - 1);
    EXPECT_EQ(doc->objs[hits - 1]->selected, 1);
    EXPECT_EQ(doc->SelCount(), 1);
    // A row past the list does nothing.
    view->OnMenuCommand(MainView::CM_HIT0 + static_cast<int>(hits));
    EXPECT_EQ(doc->SelCount(), 1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(MenuTest, CommandsPostedToTheMainWindow)
{
    struct Case {
        int row;
        unsigned msg;
        WParam w;
    };
    const Case cases[] = {
        {MainView::CM_NEWTEXT, WMU_MENUEDIT, 1}, {MainView::CM_NEWSHAPE, WMU_MENUEDIT, 2},
        {MainView::CM_IMPORT, WMU_MENUEDIT, 3},  {MainView::CM_BACKGROUND, WMU_MENUEDIT, 7},
        {MainView::CM_STYLES, WMU_EDITSTYLES, 1}, {MainView::CM_TEXT, WMU_EDITSTYLES, 11},
        {MainView::CM_SAVESTYLE, WMU_SAVESTYLE, 0},
    };
    NoticeLog notices;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        owner->heard.clear();
        view->OnMenuCommand(c.row);
        Pump();
        ASSERT_EQ(owner->Count(c.msg), 1u);
        EXPECT_EQ(owner->Of(c.msg)[0].w, c.w);
        // Nothing else: no edit to tell.
        EXPECT_EQ(notices.Take(), 0u);
    }
}

TEST_F(MenuTest, EditingCommandsChangeTheDocumentAndTellTheSelection)
{
    PqShape* s = AddShape(Rect(100, 100, 200, 160));
    doc->SelectOnly(s);
    Redraw();
    NoticeLog notices;
    // Centre: the selection's box centred on the document origin, one undo step.
    const int undo0 = doc->pundo;
    view->OnMenuCommand(MainView::CM_CENTER);
    Pump();
    EXPECT_EQ(doc->pundo, undo0 + 1);
    doc->Update();
    const Point c = doc->GetSelRect().CenterPoint();
    EXPECT_LE(std::abs(c.x) + std::abs(c.y), 1);
    EXPECT_EQ(notices.Take(), 1u);
    view->OnMenuCommand(MainView::CM_DUPLICATE);
    EXPECT_EQ(doc->GetCount(), 2);
    view->OnMenuCommand(MainView::CM_REMOVE);
    EXPECT_EQ(doc->GetCount(), 1);
    EXPECT_FALSE(doc->IsSel());
    view->OnMenuCommand(MainView::CM_SELECTALL);
    EXPECT_EQ(doc->SelCount(), 1);
    Pump();
    EXPECT_EQ(notices.Take(), 3u);
}

// The press that closes the menu only closes it: it starts no gesture on the canvas.
TEST_F(MenuTest, ALeftPressClosesTheMenu)
{
    RightClick(Point(300, 350));
    ASSERT_NE(view->Menu(), nullptr);
    // Left of and above the menu, which opens at the pointer.
    Down(Point(100, 100));
    EXPECT_EQ(view->Menu(), nullptr);
    EXPECT_EQ(view->Mode(), MainView::MODE_IDLE);
    Up(Point(100, 100));
    // The next press is the canvas's again.
    Down(Point(100, 100));
    EXPECT_EQ(view->Mode(), MainView::MODE_PRESSED);
    Up(Point(100, 100));
}

}  // namespace
