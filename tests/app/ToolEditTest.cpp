// The edit panel: its buttons and hint, the six menus, the live Scale and Rotate sliders, the
// Colors sliders, and a menu left open while the document changes by another route.
#include "AppFixture.h"
#include "DialogShot.h"

#include "app/commands/AppMsg.h"
#include "app/panels/ToolEdit.h"
#include "controls/MenuButton.h"
#include "controls/StyleDlg.h"
#include "imaging/CuShape.h"
#include "scene/PqScene.h"
#include "scene/PqShape.h"
#include "scene/SceneEdit.h"
#include "scene/StBase.h"

#include <cmath>

TEST(ToolEditMathTest, ScalePercentFollowsTheSliderCurve)
{
    // Slider positions and the percentages they give: position 100 is 100%, below it the curve
    // falls to 1% at 0, and above it the curve climbs to 1000% at 200, so equal slider steps do
    // not give equal changes.
    const int pos[] = {0, 25, 50, 75, 100, 150, 175, 200};
    const int want[] = {1, 9, 50, 92, 100, 200, 409, 1000};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ToolEdit::ScalePercent(pos[i]), want[i]) << pos[i];
}

TEST(ToolEditMathTest, HueWrapsBy239AndTheOthersClamp)
{
    // A hue slider step of 100 shifts the hue by 100 * 1.195 = 119.5, and 200 + 119.5 = 319.5 is
    // past 239, so it wraps down by 239 to 80.5.
    const Vec3 c = ToolEdit::ShiftColor(Vec3(200, 100, 100), 100 * 1.195f, 0, 0);
    EXPECT_FLOAT_EQ(c.x, 80.5f);
    // Below zero the hue wraps upward: 10 - 119.5 = -109.5, plus 239, is 129.5.
    EXPECT_FLOAT_EQ(ToolEdit::ShiftColor(Vec3(10, 100, 100), -100 * 1.195f, 0, 0).x, 10 - 119.5f + 239);
    // Saturation 200 + 240 stops at 240 and luminance 30 - 240 stops at 0; neither wraps as the
    // hue does.
    const Vec3 d = ToolEdit::ShiftColor(Vec3(0, 200, 30), 0, 240, -240);
    EXPECT_EQ(d.y, 240.0f);
    EXPECT_EQ(d.z, 0.0f);
}

class ToolEditTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Every test here needs the main window running, so the fixture stops the test unless
        // Start returns 1.
        ASSERT_EQ(Start(), 1);
    }
    void Pump() { ws->PumpUntilIdle(); }
    ToolEdit& Edit() { return Main().tedit; }
    // A selected square 100 pixels across with a fill of the given colour.
    PqShape* AddShape(Vec3 color = Vec3(200, 100, 100))
    {
        PqScene* doc = StBase::gscene;
        PqShape* s = nullptr;
        {
            // Made as the program makes a shape: one edit.
            SceneEdit edit(*doc);
            s = static_cast<PqShape*>(doc->CreateObj(PQO_SHAPE));
            CuShape sq;
            sq.MakeRoundRect(500, 100);
            s->SetOutline(sq);
            // Scale 100 makes the shape 100 pixels across; the scale and rotate tests read this
            // 100 back from the matrix.
            s->matrix = Mat4::Scale(100);
            doc->SelectOnly(s);
            // The colour travels as the address of the Vec3, packed into an intptr_t, which is the
            // same form that Fill reads back.
            doc->SetParam("styles.gradient.color", reinterpret_cast<intptr_t>(&color));
        }
        // The selection notice and the view update come after the edit's scope ends, and the pump
        // lets the panel show its buttons before the test goes on.
        Main().PostMsg(WMU_SELECTION);
        Main().view.UpdateView(1);
        Pump();
        return s;
    }
    Vec3 Fill(PqObj* o)
    {
        intptr_t v = 0;
        o->GetParam("styles.gradient.color", &v);
        // A null value gives (-1, -1, -1), which no check here expects, so a lost fill fails the
        // test instead of dereferencing null.
        return v ? *reinterpret_cast<Vec3*>(v) : Vec3(-1, -1, -1);
    }
    void Open(int n)
    {
        // Menu n belongs to button IDC_EDITBTN0 + n; clicking the button of the menu that is
        // already open closes that menu.
        Edit().PostMsg(WMU_CLICK, ToolEdit::IDC_EDITBTN0 + n);
        Pump();
    }
    void Slide(int id, int p)
    {
        // Posts the slider move with the item id and a position from 0 to 200, so the panel
        // handles it in order with its other messages.
        Edit().PostMsg(WMU_MENUSLIDER, id, p);
        Pump();
    }
    std::string Label(int id) { return Edit().menu->GetItem(id, 1)->text; }
    int SliderPos(int id) { return Edit().menu->GetItem(id)->spos; }
    // Checks menu for null first, since the panel can have no menu at all.
    bool MenuOpen() { return Edit().menu && Edit().menu->open; }
};

TEST_F(ToolEditTest, PanelSitsAtTheTopCentreAndShowsButtonsOnlyForASelection)
{
    EXPECT_EQ(Edit().GetWindowRect(), Rect(465, 20, 815, 115));
    EXPECT_EQ(Edit().GetText(), "Edit Selected Object(s)");
    EXPECT_EQ(Edit().btn[0].GetPlacement(), Rect(10, 25, 120, 55));
    EXPECT_EQ(Edit().btn[5].GetPlacement(), Rect(230, 55, 340, 85));
    EXPECT_EQ(Edit().btn[4].GetText(), "Styles");
    // With nothing selected the buttons are hidden and only the hint shows.
    EXPECT_FALSE(Edit().btn[0].IsVisible());
    SaveWindowShot(*hb, Edit().Handle(), "edit_panel_hint");
    // The hint's red title on the light background.
    const uint32_t bg = hb->PixelAt(Edit().Handle(), Point(300, 40)) & 0xFFFFFF;
    EXPECT_GT(bg & 0xFF, 0xE0u);
    AddShape();
    EXPECT_TRUE(Edit().btn[0].IsVisible());
    SaveWindowShot(*hb, Edit().Handle(), "edit_panel_buttons");
    EXPECT_TRUE(reports.empty());
}

TEST_F(ToolEditTest, ScaleSliderWithKeptProportionsMovesBothAxes)
{
    AddShape();
    Open(ToolEdit::MENU_SCALE);
    ASSERT_TRUE(MenuOpen());
    SaveWindowShot(*hb, Edit().menu->Handle(), "edit_menu_scale");
    const int pos[] = {0, 25, 50, 75, 100, 150, 175, 200};
    const int want[] = {1, 9, 50, 92, 100, 200, 409, 1000};
    for (int i = 0; i < 8; ++i) {
        // Slider 2 is the width; with proportions kept, the height's label, its factor and slider
        // 3's position all follow it.
        Slide(2, pos[i]);
        EXPECT_EQ(Label(2), "Width " + std::to_string(want[i]) + "%");
        EXPECT_EQ(Label(3), "Height " + std::to_string(want[i]) + "%");
        EXPECT_FLOAT_EQ(Edit().wfactor, want[i] / 100.0f);
        EXPECT_FLOAT_EQ(Edit().hfactor, want[i] / 100.0f);
        EXPECT_EQ(SliderPos(3), pos[i]);
    }
    // While the menu is open, the scale is a live transform that is not yet folded into the shape.
    EXPECT_EQ(StBase::gscene->transforming, 1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ToolEditTest, LockOffAndOnAgainResetsTheSliders)
{
    AddShape();
    Open(ToolEdit::MENU_SCALE);
    // Item 1 toggles keepprop; this first call turns it off.
    Edit().ClickMenuScale(1);
    EXPECT_EQ(Edit().keepprop, 0);
    // Position 150 is 200% by the curve, and with the lock off only the width moves.
    Slide(2, 150);
    EXPECT_EQ(Label(2), "Width 200%");
    EXPECT_EQ(Label(3), "Height 100%");
    EXPECT_FLOAT_EQ(Edit().hfactor, 1.0f);
    // Turning the lock back on resets both sliders to 100 and both factors to 1, rather than
    // copying the width into the height.
    Edit().ClickMenuScale(1);
    EXPECT_EQ(Edit().keepprop, 1);
    EXPECT_EQ(SliderPos(2), 100);
    EXPECT_EQ(SliderPos(3), 100);
    EXPECT_EQ(Label(2), "Width 100%");
    EXPECT_FLOAT_EQ(Edit().wfactor, 1.0f);
    EXPECT_FLOAT_EQ(Edit().hfactor, 1.0f);
}

TEST_F(ToolEditTest, RotateSliderTurnsTheSelectionAboutItsCentre)
{
    PqShape* s = AddShape();
    Open(ToolEdit::MENU_ROTATE);
    SaveWindowShot(*hb, Edit().menu->Handle(), "edit_menu_rotate");
    // The rotate slider is linear: position 0 is -180 and 150 is 90, so 100 is no turn; 90 degrees
    // is stored in rotangle as pi/2 radians.
    Slide(1, 0);
    EXPECT_EQ(Label(1), "Rotate -180");
    Slide(1, 150);
    EXPECT_EQ(Label(1), "Rotate 90");
    EXPECT_NEAR(Edit().rotangle, 3.1415927f / 2, 1e-6);
    // Position 200 of slider 2 gives a flip of 180, and moving it back to 100 clears the flip, so
    // only the quarter turn is folded in.
    Slide(2, 200);
    EXPECT_EQ(Label(2), "Flip (Horizontal) 180");
    Slide(2, 100);
    // Closing the menu folds the quarter turn into the shape.
    Edit().CloseMenu();
    Pump();
    EXPECT_EQ(StBase::gscene->transforming, 0);
    // A quarter turn of a scale of 100 moves the x column into m[0][1] and leaves m[0][0] near 0;
    // fabs keeps the check free of the turn's sign.
    EXPECT_NEAR(std::fabs(s->matrix.m[0][1]), 100.0f, 0.01f);
    EXPECT_NEAR(s->matrix.m[0][0], 0.0f, 0.01f);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ToolEditTest, ColourSlidersShiftFromTheColoursTakenAtOpening)
{
    PqShape* s = AddShape(Vec3(200, 100, 100));
    Open(ToolEdit::MENU_COLORS);
    SaveWindowShot(*hb, Edit().menu->Handle(), "edit_menu_colors");
    // The undo position before any colour move, to count the steps the sliders add.
    const int undo = StBase::gscene->pundo;
    // Position 200 is a hue of +100, the same shift that the math test traces to 80.5.
    Slide(1, 200);
    EXPECT_EQ(Label(1), "Hue: 100");
    EXPECT_FLOAT_EQ(Fill(s).x, 80.5f);
    // At position 0 the saturation slider takes the fill's 100 down to 0.
    Slide(2, 0);
    EXPECT_EQ(Fill(s).y, 0.0f);
    // Putting both sliders back at 100 restores the exact first colour, so each move starts from
    // the colours taken at opening, not from the last shifted ones.
    Slide(2, 100);
    Slide(1, 100);
    EXPECT_FLOAT_EQ(Fill(s).x, 200.0f);
    EXPECT_FLOAT_EQ(Fill(s).y, 100.0f);
    // The whole change is one step, taken by the first move.
    EXPECT_EQ(StBase::gscene->pundo, undo + 1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ToolEditTest, ASecondClickClosesAndAnotherButtonCommitsTheLiveScale)
{
    PqShape* s = AddShape();
    Open(ToolEdit::MENU_SCALE);
    ASSERT_TRUE(MenuOpen());
    // A second click on the open menu's button closes the menu and sets menuindex to -1.
    Open(ToolEdit::MENU_SCALE);
    EXPECT_FALSE(MenuOpen());
    EXPECT_EQ(Edit().menuindex, -1);
    Open(ToolEdit::MENU_SCALE);
    // Position 150 is 200%, so the live scale doubles the square.
    Slide(2, 150);
    ASSERT_EQ(StBase::gscene->transforming, 1);
    // Opening another menu commits the live scale first: transforming drops to 0 and the matrix
    // holds 100 * 2 = 200.
    Open(ToolEdit::MENU_COLORS);
    EXPECT_EQ(StBase::gscene->transforming, 0);
    EXPECT_NEAR(s->matrix.m[0][0], 200.0f, 0.01f);
    ASSERT_TRUE(MenuOpen());
    EXPECT_EQ(Edit().menuindex, ToolEdit::MENU_COLORS);
    EXPECT_EQ(Edit().menu->GetItem(1, 1)->text, "Hue: 0");
    // The scale and the colours are two undo steps.
    Slide(1, 150);
    // Undo takes back only the colour step: the fill is 200 again while the committed scale stays
    // at 200.
    ASSERT_TRUE(StBase::gscene->Undo());
    EXPECT_FLOAT_EQ(Fill(StBase::gscene->objs[0]).x, 200.0f);
    EXPECT_NEAR(StBase::gscene->objs[0]->matrix.m[0][0], 200.0f, 0.01f);
}

TEST_F(ToolEditTest, StylesMenuWithNothingSelectedOffersOnlyGlossAndReflection)
{
    // No AddShape here, so nothing is selected.
    Open(ToolEdit::MENU_STYLES);
    ASSERT_TRUE(MenuOpen());
    SaveWindowShot(*hb, Edit().menu->Handle(), "edit_menu_styles_none");
    SMenu& m = *Edit().menu;
    EXPECT_EQ(m.GetItem(1)->text, "General...#Ctrl S");
    EXPECT_EQ(m.GetItem(1)->flags, MenuButton::kNormal);
    // Rows 2 to 6 and row 8 need a selection; rows 9 and 10 stay usable without one.
    for (int id : {2, 3, 4, 5, 6, 8}) EXPECT_EQ(m.GetItem(id)->flags, MenuButton::kDisabled) << id;
    for (int id : {9, 10}) EXPECT_EQ(m.GetItem(id)->flags, MenuButton::kNormal) << id;
    // No fill tick while nothing is selected.
    EXPECT_FALSE(m.GetItem(2)->icon.IsValid());
    // Row 7 has no item at all, rather than a disabled one.
    EXPECT_EQ(m.GetItem(7), nullptr);
    // Closed first, because Open on the menu that is already open would close it instead.
    Edit().CloseMenu();
    Pump();
    // With a shape selected every row is offered and the fill is ticked.
    AddShape();
    Open(ToolEdit::MENU_STYLES);
    SaveWindowShot(*hb, Edit().menu->Handle(), "edit_menu_styles");
    EXPECT_EQ(Edit().menu->GetItem(3)->flags, MenuButton::kNormal);
    EXPECT_TRUE(Edit().menu->GetItem(2)->icon.IsValid());
}

TEST_F(ToolEditTest, StyleRowsOpenTheStyleDialogOnTheirPage)
{
    AddShape();
    Open(ToolEdit::MENU_STYLES);
    // Row 11 opens no dialog.
    Edit().ClickMenuStyles(11);
    EXPECT_EQ(StyleDlg::Current(), nullptr);
    // Other rows carry the dialog page to open as their id.
    Edit().ClickMenuStyles(PqScene::kPageOutShad);
    Pump();
    ASSERT_NE(StyleDlg::Current(), nullptr);
    EXPECT_EQ(StyleDlg::Current()->CurrentPage(), PqScene::kPageOutShad);
    // The dialog belongs to the main window, not to the panel.
    EXPECT_EQ(StyleDlg::Current()->GetOwner(), &Main());
    // The Colors menu's Advanced row opens the fill page.
    Open(ToolEdit::MENU_COLORS);
    Edit().ClickMenuColors(4);
    Pump();
    EXPECT_EQ(StyleDlg::Current()->CurrentPage(), PqScene::kPageFill);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ToolEditTest, ComposeAndTextMenus)
{
    AddShape();
    Open(ToolEdit::MENU_COMPOSE);
    SaveWindowShot(*hb, Edit().menu->Handle(), "edit_menu_compose");
    SMenu& m = *Edit().menu;
    EXPECT_EQ(m.GetItem(5)->flags, MenuButton::kDisabled);  // one object cannot be grouped
    EXPECT_EQ(m.GetItem(6)->text, "Ungroup");
    EXPECT_EQ(m.GetItem(8)->flags, MenuButton::kNormal);
    // Row 8 adds a second object to the scene.
    Edit().ClickMenuCompose(8);
    Pump();
    EXPECT_EQ(StBase::gscene->GetCount(), 2);
    Open(ToolEdit::MENU_TEXT);
    ASSERT_TRUE(MenuOpen());
    SaveWindowShot(*hb, Edit().menu->Handle(), "edit_menu_text");
    EXPECT_EQ(Edit().menu->GetItem(1)->text, "New Line");
    // New Line adds a text object at the end of objs and selects it.
    Edit().ClickMenuText(1);
    Pump();
    EXPECT_EQ(StBase::gscene->GetCount(), 3);
    EXPECT_EQ(StBase::gscene->objs[2]->type, PQO_TEXT);
    EXPECT_EQ(StBase::gscene->objs[2]->selected, 1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ToolEditTest, UndoWhileTheColoursMenuIsOpenClosesItAndTouchesNothingGone)
{
    AddShape(Vec3(200, 100, 100));
    Open(ToolEdit::MENU_COLORS);
    Slide(1, 150);
    // The menu took one colour per object at opening; the two lists must match before the undo
    // replaces those objects.
    ASSERT_EQ(Edit().clrs.size(), Edit().clrs0.size());
    // Undo replaces the objects whose colours the menu took; a slider step that was already
    // on its way arrives before the notice of the change.
    Main().MenuEdit(4);
    // These are a hue step and a step on item 3 that would change the fill if applied; the checks
    // below show that the restored 200 and 100 survive them.
    Edit().Colors(1, 200);
    Edit().Colors(3, 0);
    // The undo itself closes the menu, before any message is pumped.
    EXPECT_FALSE(MenuOpen());
    Pump();
    EXPECT_FLOAT_EQ(Fill(StBase::gscene->objs[0]).x, 200.0f);
    EXPECT_FLOAT_EQ(Fill(StBase::gscene->objs[0]).z, 100.0f);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ToolEditTest, UndoWhileTheScaleMenuIsOpenClosesItWithoutATrace)
{
    // An undo step is saved before the shape exists, so the undo has something to take back.
    StBase::gscene->SaveUndo();
    AddShape();
    Open(ToolEdit::MENU_SCALE);
    Slide(2, 150);
    // The undo is posted through the queue, as the Edit menu sends it, rather than called.
    Main().PostMsg(WMU_MENUEDIT, 4);
    Pump();
    EXPECT_FALSE(MenuOpen());
    // A slider message after the menu has closed must be dropped without a report.
    Slide(2, 50);
    EXPECT_TRUE(reports.empty());
}
