// The two library galleries of the floating panels: the Objects grid (layout, scrolling,
// picks) and the Styles grid (cached thumbnails, applying a style, the menu shown when
// nothing is selected).
#include "CtrlFixture.h"

#include "controls/MenuButton.h"
#include "controls/ObjLibCtrl.h"
#include "controls/StyleLibCtrl.h"
#include "imaging/CuShape.h"
#include "imaging/Mat4.h"
#include "scene/PqScene.h"
#include "scene/PqShape.h"
#include "scene/PqStyleLib.h"
#include "scene/SceneEdit.h"
#include "scene/ShapeLib.h"
#include "scene/StBase.h"

namespace {

CuShape Square()
{
    CuShape s;
    s.MakeRoundRect(500, 100);
    return s;
}

// Category 0 with three shapes, category 1 with ten.
void FillShapeLib()
{
    StBase::slib.DeleteAll();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(StBase::slib.AddShape(Square(), 0));
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(StBase::slib.AddShape(Square(), 1));
}

// Entry 0 (recent styles) and entry 1, a red fill.
void FillStyleLib()
{
    StBase::stlib.DeleteAll();
    for (const char* name : {PqStyleLib::kRecentName, "Red"}) {
        PqShape* s = StBase::stlib.objs.push_back(std::make_unique<PqShape>());
        s->objname = name;
    }
    Vec3 red(0, 240, 120);
    StBase::stlib.objs[1]->SetSelected(1);
    StBase::stlib.objs[1]->SetParam("styles.gradient.color", reinterpret_cast<intptr_t>(&red));
    StBase::stlib.objs[1]->SetSelected(0);
}

Vec3 FillColor(PqObj* o)
{
    intptr_t v = 0;
    const int was = o->selected;
    o->SetSelected(1);
    o->GetParam("styles.gradient.color", &v);
    o->SetSelected(was);
    return v ? *reinterpret_cast<Vec3*>(v) : Vec3(-1, -1, -1);
}

class GalleryTest : public CtrlTest {
protected:
    void SetUp() override
    {
        CtrlTest::SetUp();
        UiEnv::SetRes(&BuiltinRes());
        UiEnv::SetMainWnd(owner.get());
        FillShapeLib();
        FillStyleLib();
        StBase::gscene = &doc;
    }
    void TearDown() override
    {
        StBase::gscene = nullptr;
        StBase::slib.DeleteAll();
        StBase::stlib.DeleteAll();
        CtrlTest::TearDown();
    }
    // Screen point of a client point of a control.
    static Point In(const Wnd& w, int x, int y) { return w.ClientToScreen(Point(x, y)); }
    void PressOn(const Wnd& w, int x, int y, MouseButton b = MOUSE_LEFT)
    {
        // Choosing a menu row closes the menu and the row with it: the point outlives w.
        const Point at = In(w, x, y);
        hb->Press(b, at);
        Pump();
        hb->Release(b, at);
        Pump();
    }

    PqScene doc;
};

} // namespace

TEST_F(GalleryTest, ObjectsGridHoldsFourCellsPerRowIn200Pixels)
{
    ObjLibCtrl g;
    ASSERT_TRUE(g.Create(owner.get(), Rect(10, 10, 210, 310), 1011));
    g.SetCategory(1);
    Pump();
    ASSERT_EQ(g.items.size(), 10u);
    EXPECT_EQ(g.items[3].rc, Rect(129, 0, 172, 43));
    EXPECT_EQ(g.items[4].rc, Rect(0, 43, 43, 86));
    EXPECT_EQ(g.items[9].rc, Rect(43, 86, 86, 129));
    // The grey background, and a shape drawn at the centre of its cell.
    EXPECT_EQ(PixelAt(10 + 2, 10 + 30), 0xE0E8EEu);
    EXPECT_NE(PixelAt(10 + 43 + 21, 10 + 21), 0xE0E8EEu);
    Keep(Frame(), "objlib");
    EXPECT_TRUE(reports.empty());
}

TEST_F(GalleryTest, ScrolledFirstRowIsNeitherDrawnNorPickable)
{
    ObjLibCtrl g;
    ASSERT_TRUE(g.Create(owner.get(), Rect(10, 10, 210, 310), 1011));
    g.SetCategory(1);
    g.SetScrollPos(-43);
    Pump();
    ASSERT_EQ(g.items.size(), 6u);
    EXPECT_EQ(g.items[0].index, 4);
    EXPECT_EQ(g.items[0].rc.top, 0);
    owner->heard.clear();
    PressOn(g, 20, 20);
    ASSERT_EQ(owner->Count(WMU_LIBPICK), 1u);
    EXPECT_EQ(owner->Of(WMU_LIBPICK)[0].w, WParam((4 << 16) | 1));
    EXPECT_EQ(owner->Of(WMU_LIBPICK)[0].l, 0);
    EXPECT_EQ(g.pickeditem, 4);
    EXPECT_EQ(g.pickedcat, 1);
}

TEST_F(GalleryTest, PressesOnShapesAndBesideThem)
{
    ObjLibCtrl g;
    ASSERT_TRUE(g.Create(owner.get(), Rect(10, 10, 210, 310), 1011));
    g.SetCategory(0);
    Pump();
    owner->heard.clear();
    // A right press on shape 2 carries 1; a press on the empty cell after the last shape
    // posts nothing.
    PressOn(g, 2 * 43 + 20, 20, MOUSE_RIGHT);
    PressOn(g, 3 * 43 + 20, 20);
    ASSERT_EQ(owner->Count(WMU_LIBPICK), 1u);
    EXPECT_EQ(owner->Of(WMU_LIBPICK)[0].w, WParam(2 << 16));
    EXPECT_EQ(owner->Of(WMU_LIBPICK)[0].l, 1);
    // The hovered shape's cell is lit white.
    hb->MoveMouse(In(g, 43 + 20, 20));
    Pump();
    EXPECT_EQ(g.hovered, 1);
    EXPECT_EQ(PixelAt(10 + 43 + 1, 10 + 1), 0xFFFFFFu);
    Keep(Frame(), "objlib_hover");
}

// A cell is lit only while the pointer is known to be over the gallery: one under a pointer
// that arrived while the gallery took no input (a modal dialog was up) stays plain, as its
// leave would never come; the first move over it lights it.
TEST_F(GalleryTest, NoCellIsLitUnderAPointerTheGalleryHasNotSeen)
{
    ObjLibCtrl g;
    ASSERT_TRUE(g.Create(owner.get(), Rect(10, 10, 210, 310), 1011));
    g.SetCategory(0);
    Pump();
    ws->Enable(owner->Handle(), false);
    hb->MoveMouse(In(g, 43 + 20, 20));
    Pump();
    ws->Enable(owner->Handle(), true);
    g.RedrawNow();
    Pump();
    EXPECT_EQ(g.hovered, -1);
    EXPECT_NE(PixelAt(10 + 43 + 1, 10 + 1), 0xFFFFFFu);
    hb->MoveMouse(In(g, 43 + 21, 20));
    Pump();
    EXPECT_EQ(g.hovered, 1);
    EXPECT_EQ(PixelAt(10 + 43 + 1, 10 + 1), 0xFFFFFFu);
}

TEST_F(GalleryTest, GalleryNarrowerThanACellDrawsNoShapes)
{
    ObjLibCtrl g;
    ASSERT_TRUE(g.Create(owner.get(), Rect(10, 10, 50, 310), 1011));
    g.SetCategory(1);
    Pump();
    EXPECT_TRUE(g.items.empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(GalleryTest, StyleThumbnailsAreRebuiltOnResizeNotOnHover)
{
    StyleLibCtrl g;
    ASSERT_TRUE(g.Create(owner.get(), Rect(10, 10, 170, 130)));
    g.category = 1;
    Pump();
    const int builds = g.builds;
    EXPECT_EQ(g.cols, 4);
    EXPECT_EQ(g.rows, 3);
    hb->MoveMouse(In(g, 50, 50));
    Pump();
    hb->MoveMouse(In(g, 90, 90));
    Pump();
    EXPECT_EQ(g.builds, builds);
    EXPECT_EQ(g.hovcol, 2);
    EXPECT_EQ(g.hovrow, 2);
    g.Move(Rect(10, 10, 210, 130));
    Pump();
    EXPECT_EQ(g.builds, builds + 1);
    EXPECT_EQ(g.cols, 5);
    Keep(Frame(), "stylelib");
    // Leaving clears the lit cell.
    hb->MoveMouse(At(390, 290));
    Pump();
    EXPECT_EQ(g.hovcol, -1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(GalleryTest, StylesGalleryNarrowerThanACellHasNoGrid)
{
    StyleLibCtrl g;
    ASSERT_TRUE(g.Create(owner.get(), Rect(10, 10, 40, 130)));
    g.category = 1;
    Pump();
    EXPECT_EQ(g.cols, 0);
    owner->heard.clear();
    PressOn(g, 10, 10);
    EXPECT_EQ(owner->Count(WMU_LIBPICK), 0u);
    EXPECT_TRUE(reports.empty());
}

TEST_F(GalleryTest, StyleGoesToTheSelectedShapesAsOneUndoStep)
{
    PqObj* s = doc.CreateObj(PQO_SHAPE);
    s->SetSelected(1);
    doc.SetSelFlag(1);
    StyleLibCtrl g;
    ASSERT_TRUE(g.Create(owner.get(), Rect(10, 10, 170, 130)));
    g.category = 1;
    Pump();
    owner->heard.clear();
    PressOn(g, 20, 20);
    EXPECT_EQ(FillColor(s).y, 240.0f);
    EXPECT_EQ(doc.pundo, 0);
    ASSERT_EQ(owner->Count(WMU_LIBPICK), 1u);
    EXPECT_EQ(owner->Of(WMU_LIBPICK)[0].w, 0u);
    EXPECT_FALSE(g.pending);
}

namespace {

// What the window owning the gallery hands it for the rows that make a new object, as the
// application's commands do: the library's shape 1 of category 0 at scale 100, or a text.
int AddNewRow(SMenu& m, int row)
{
    return row == StyleLibCtrl::ROW_NEWSHAPE ? m.AddText(row, "Apply to New Shape", "shape_square_key.png")
                                             : m.AddText(row, "Apply to New Text", "shape_square_edit.png");
}
void RunNewRow(int row)
{
    PqScene& doc = *StBase::gscene;
    PqObj* shape = row == StyleLibCtrl::ROW_NEWSHAPE ? StBase::slib.GetShape(0, 1) : nullptr;
    if (row == StyleLibCtrl::ROW_NEWSHAPE && !shape) return;
    SceneEdit edit(doc);
    PqObj* o = doc.CreateObj(shape ? PQO_SHAPE : PQO_TEXT);
    if (shape) shape->CopyTo(o);
    doc.SelectOnly(o);
    if (shape) o->matrix = Mat4::Scale(100);
}

}  // namespace

class StyleMenuTest : public GalleryTest {
protected:
    void SetUp() override
    {
        GalleryTest::SetUp();
        g.newrows = {&AddNewRow, &RunNewRow};
        ASSERT_TRUE(g.Create(owner.get(), Rect(10, 10, 170, 130)));
        g.category = 1;
        Pump();
        PressOn(g, 20, 20);
        ASSERT_TRUE(g.menu);
        ASSERT_TRUE(g.menu->open);
        owner->heard.clear();
    }
    void Choose(int row)
    {
        MenuButton* b = g.menu->GetItem(row);
        ASSERT_NE(b, nullptr);
        PressOn(*b, 20, 5);
    }
    StyleLibCtrl g;
};

TEST_F(StyleMenuTest, MenuOffersANewShapeOrText)
{
    ASSERT_EQ(g.menu->nitm, 6);
    EXPECT_EQ(g.menu->items[0]->text, "No Shapes Selected");
    EXPECT_EQ(g.menu->items[0]->flags, MenuButton::kCaption);
    EXPECT_EQ(g.menu->GetItem(1)->text, "Apply to New Shape");
    EXPECT_EQ(g.menu->GetItem(2)->text, "Apply to New Text");
    EXPECT_EQ(g.menu->GetItem(3)->text, "Cancel");
    Keep(FrameOf(*g.menu), "stylelib_menu");
}

TEST_F(StyleMenuTest, CancelChangesNothing)
{
    Choose(StyleLibCtrl::ROW_CANCEL);
    EXPECT_EQ(doc.GetCount(), 0);
    EXPECT_EQ(doc.pundo, -1);
    ASSERT_EQ(owner->Count(WMU_LIBPICK), 1u);
    EXPECT_EQ(owner->Of(WMU_LIBPICK)[0].w, 0u);
    EXPECT_EQ(owner->Of(WMU_LIBPICK)[0].l, 0);
    EXPECT_FALSE(g.pending);
}

TEST_F(StyleMenuTest, NewShapeTakesTheStyleInOneUndoStep)
{
    Choose(StyleLibCtrl::ROW_NEWSHAPE);
    ASSERT_EQ(doc.GetCount(), 1);
    PqObj* o = doc.objs[0];
    EXPECT_EQ(o->type, PQO_SHAPE);
    EXPECT_EQ(o->selected, 1);
    EXPECT_FLOAT_EQ(o->matrix.m[0][0], 100.0f);
    EXPECT_EQ(FillColor(o).y, 240.0f);
    EXPECT_EQ(doc.pundo, 0);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.GetCount(), 0);
    EXPECT_EQ(owner->Count(WMU_LIBPICK), 1u);
}

TEST_F(StyleMenuTest, NewTextTakesTheStyle)
{
    Choose(StyleLibCtrl::ROW_NEWTEXT);
    ASSERT_EQ(doc.GetCount(), 1);
    EXPECT_EQ(doc.objs[0]->type, PQO_TEXT);
    EXPECT_EQ(FillColor(doc.objs[0]).y, 240.0f);
}

TEST_F(StyleMenuTest, NewShapeWithoutItsLibraryShapeCreatesNothing)
{
    StBase::slib.DeleteAll();
    Choose(StyleLibCtrl::ROW_NEWSHAPE);
    EXPECT_EQ(doc.GetCount(), 0);
    EXPECT_EQ(doc.pundo, -1);
    EXPECT_EQ(owner->Count(WMU_LIBPICK), 1u);
}
