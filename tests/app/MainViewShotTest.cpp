// Renders of the canvas to look at (written when QUILLANE_UI_SHOTS names a folder): an empty
// page, a selected text with its frame and caret, and a rubber band; each with the pixels
// that make it what it is.
#include "MainViewFixture.h"

#include <cmath>

#include "../app/DialogShot.h"
#include "scene/PqText.h"

namespace {

class ShotTest : public ViewTest {
protected:
    bool IsDash(uint32_t c) const { return c == 0x000000u || c == 0xFFFFFFu; }
};

TEST_F(ShotTest, EmptyPage)
{
    SaveWindowShot(*hb, owner->Handle(), "canvas_empty_page");
    const Rect page = view->PageRect();
    EXPECT_EQ(page, Rect(100, 80, 500, 380));
    EXPECT_EQ(Shown(page.CenterPoint() + Point(5, 5)), 0xFFFFFFu);
    // Outside the page: the glow is bluer than the light band above it.
    const uint32_t glow = Shown(Point(300, page.top - 5)), above = Shown(Point(300, 5));
    EXPECT_LT((glow >> 16) & 0xFF, (above >> 16) & 0xFF);
}

TEST_F(ShotTest, SelectedText)
{
    PqText* t = doc->objs.push_back(std::make_unique<PqText>());
    t->font = kLabel;
    t->text = "Quillane";
    t->matrix = Mat4::Scale(80);
    t->grad.color = Vec3(140, 200, 100);
    doc->SelectOnly(t);
    view->SetFocus();
    Redraw();
    // On a phase that shows the caret.
    hb->Advance(MainView::kFramePeriodMs * 7);
    SaveWindowShot(*hb, owner->Handle(), "canvas_selected_text");
    Rect r = t->GetRect(1);
    r.OffsetRect(Origin());
    ASSERT_FALSE(r.IsRectEmpty());
    // The frame runs along the object's rectangle in black and white dashes; the caret, as
    // tall as the font, crosses it.
    const float caretX = t->caret0.x + float(doc->zpos.x);
    int black = 0;
    for (int x = r.left; x < r.right; x++) {
        if (std::fabs(float(x) + 0.5f - caretX) < 3) continue;
        const uint32_t c = Shown(Point(x, r.top));
        EXPECT_TRUE(IsDash(c)) << x;
        black += c == 0 ? 1 : 0;
    }
    EXPECT_NEAR(black, r.Width() * 4 / 10, 4);
}

TEST_F(ShotTest, RubberBand)
{
    AddShape(Rect(250, 180, 350, 280), Vec3(20, 240, 120));
    Down(Point(120, 100));
    // The first move decides: it starts on empty space, so this is a band.
    MoveTo(Point(130, 110));
    MoveTo(Point(300, 250));
    SaveWindowShot(*hb, owner->Handle(), "canvas_rubber_band");
    EXPECT_EQ(view->Mode(), MainView::MODE_BAND);
    // The band's corners: its left edge at the press, its bottom edge a pixel above the move.
    for (Point p : {Point(120, 100), Point(120, 249), Point(299, 100), Point(200, 249)})
        EXPECT_TRUE(IsDash(Shown(p))) << p.x << "," << p.y;
    Up(Point(300, 250));
}

}  // namespace
