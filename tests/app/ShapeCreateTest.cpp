/*
 * Tests the shape-creation dialog and MsgDlg on a headless window system with a 1280 by 800 screen
 * at 96 dpi. Both dialogs open over a parent spanning (100, 50) to (900, 650). Each test builds a
 * dialog and queues an hb->Script that inspects it, acts on it and ends it. That script runs
 * inside DoModal's loop, so the result DoModal returns shows how the dialog closed.
 */
#include "DialogShot.h"

#include <gtest/gtest.h>

#include "app/dialogs/MsgDlg.h"
#include "app/dialogs/ShapeCreate.h"
#include "platform/ui/ComboBox.h"
#include "platform/window/VirtualKey.h"
#include "platform/window/WindowSystem.h"

namespace {

class ShapeCreateTest : public testing::Test {
protected:
    void SetUp() override
    {
        ws = HeadlessBackend::Start(&hb);
        ScreenInfo screen;
        screen.widthPx = 1280;
        screen.heightPx = 800;
        screen.dpi = 96;
        hb->SetScreen(screen);
        ASSERT_TRUE(parent.CreateTopLevel("Parent", {100, 50, 900, 650}, {}, true));
        // Pumping lets the parent finish appearing before any dialog is placed over it.
        ws->PumpUntilIdle();
    }
    void TearDown() override
    {
        parent.Destroy();
        ws.reset();
    }
    // Answers the selected row of the combo box with the given control id.
    int Sel(const ShapeCreate& d, int id) const { return d.Item<ComboBox>(id)->GetCurSel(); }
    bool RadiusShown(const ShapeCreate& d) const
    {
        // Both the radius edit and its label must be visible for the row to count as shown.
        return d.GetItem(ShapeCreate::IDC_RADIUS)->IsVisible() && d.GetItem(ShapeCreate::IDC_RADIUS_LABEL)->IsVisible();
    }

    HeadlessBackend* hb = nullptr;
    std::unique_ptr<WindowSystem> ws;
    Wnd parent;
};

TEST_F(ShapeCreateTest, OpensAtThePointKeptInsideTheParent)
{
    // A point near the parent's right edge (900) or bottom edge (650) would push the dialog past
    // it. The dialog is then shifted back until that edge meets the parent's, while points well
    // inside keep its corner at the point.
    struct Case {
        Point at;
        bool movedLeft, movedUp;
    } cases[] = {{{200, 120}, false, false}, {{880, 120}, true, false}, {{200, 640}, false, true}, {{895, 645}, true, true}};
    for (const Case& c : cases) {
        ShapeCreate d(&parent, c.at, false, 0);
        hb->Script([&] {
            const Rect r = d.GetWindowRect(), p = parent.GetWindowRect();
            EXPECT_EQ(r.left == c.at.x, !c.movedLeft) << c.at.x;
            EXPECT_EQ(r.top == c.at.y, !c.movedUp) << c.at.y;
            if (c.movedLeft) {
                EXPECT_EQ(r.right, p.right) << c.at.x;
            }
            if (c.movedUp) {
                EXPECT_EQ(r.bottom, p.bottom) << c.at.y;
            }
            d.EndDialog(ID_CANCEL);
        });
        EXPECT_EQ(d.DoModal(), ID_CANCEL);
    }
}

TEST_F(ShapeCreateTest, StartsWithTheKindAndTheInitialValues)
{
    struct Case {
        bool fromLibrary;
        int kind, sel;
        bool radius;
    } cases[] = {{false, 0, 0, false}, {false, 1, 1, false}, {false, 2, 2, true},
                 {false, 7, 3, false}, {false, -1, 3, false}, {true, 2, 3, false}};
    for (const Case& c : cases) {
        ShapeCreate d(&parent, {200, 100}, c.fromLibrary, c.kind);
        hb->Script([&] {
            ws->PumpUntilIdle();
            EXPECT_EQ(Sel(d, ShapeCreate::IDC_SHAPE), c.sel) << c.kind;
            EXPECT_EQ(RadiusShown(d), c.radius) << c.kind;
            EXPECT_EQ(Sel(d, ShapeCreate::IDC_POSITION), 0);
            EXPECT_FALSE(d.GetItem(ShapeCreate::IDC_POSITION)->IsEnabled());
            EXPECT_EQ(Sel(d, ShapeCreate::IDC_ACTION), 1);
            EXPECT_EQ(d.GetItemText(ShapeCreate::IDC_RADIUS), "10");
            EXPECT_EQ(d.GetItemText(ShapeCreate::IDC_POSX), "0");
            EXPECT_EQ(d.GetItemText(ShapeCreate::IDC_POSY), "0");
            EXPECT_EQ(d.GetItemText(ShapeCreate::IDC_WIDTH), "100");
            EXPECT_EQ(d.GetItemText(ShapeCreate::IDC_HEIGHT), "100");
            if (c.kind == 2) SaveWindowShot(*hb, d.Handle(), "shape-create");
            d.EndDialog(ID_CANCEL);
        });
        d.DoModal();
    }
}

TEST_F(ShapeCreateTest, TheRadiusRowFollowsTheShapeAndCreateCloses)
{
    ShapeCreate d(&parent, {200, 100}, false, 0);
    std::vector<bool> shown;
    hb->Script([&] {
        auto* shape = d.Item<ComboBox>(ShapeCreate::IDC_SHAPE);
        // The row is shown only while selection 2 is chosen, and leaving 2 hides it again.
        for (int sel : {2, 1, 2, 3}) {
            shape->SetCurSel(sel);
            ws->PumpUntilIdle();
            shown.push_back(RadiusShown(d));
        }
        // Return presses the default button, so the dialog closes with ID_OK.
        hb->KeyDown(VKEY_RETURN);
        hb->KeyUp(VKEY_RETURN);
        ws->PumpUntilIdle();
    });
    EXPECT_EQ(d.DoModal(), ID_OK);
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));
}

TEST_F(ShapeCreateTest, MsgDlgRunsItsTemplateOverTheParent)
{
    DlgTemplate t;
    t.caption = "Note";
    t.cx = 120;
    t.cy = 40;
    // The one push button has the default style, so Return below ends the dialog with ID_OK.
    t.items = {{CtlKind::PushButton, ID_OK, "OK", {35, 20, 50, 14}, STYLE_TABSTOP | BUTTON_DEFAULT}};
    MsgDlg d(t, &parent);
    hb->Script([&] {
        EXPECT_EQ(d.GetOwner(), &parent);
        EXPECT_EQ(ws->Text(d.Handle()), "Note");
        hb->KeyDown(VKEY_RETURN);
        hb->KeyUp(VKEY_RETURN);
        ws->PumpUntilIdle();
    });
    EXPECT_EQ(d.DoModal(), ID_OK);
}

}  // namespace
