/*
 * Paints the colour swatch and sends a click to the hook for its mode. The constructor fills both
 * hooks; LayOut splits the inset client into swatch and box; Draw frames the client, paints the
 * swatch (only when enabled) and the box (only when LayOut kept one), and presents the image.
 */
#include "controls/ColorBtn2.h"

#include "controls/ColorPick.h"
#include "controls/GradientBar.h"
#include "controls/UiEnv.h"
#include "imaging/GradFill.h"
#include "imaging/Veri.h"
#include "platform/ui/SysColor.h"
#include "platform/window/PaintDc.h"

#include <memory>
#include <numbers>

namespace {

// Keeps only the 24 colour bits of a system colour.
uint32_t Sys(SysColor c) { return GetSysColor(c) & 0xFFFFFF; }

} // namespace

ColorBtn2::ColorBtn2()
{
    // The picker is made on the first click and lives as long as the hook, that is the swatch.
    pickColor = [cbar = std::shared_ptr<ColorPick>()](ColorBtn2& btn, Vec3& c) mutable {
        if (!cbar) cbar = std::make_shared<ColorPick>();
        if (!cbar->open) VERI_T("cbar->Create(&clr,this)", cbar->Create(&c, &btn));
    };
    editGradient = &GradientBar::EditHook;
}

ColorBtn2::Parts ColorBtn2::LayOut(int dx, int dy)
{
    const int in = UiEnv::T(3);
    const Rect r(in, in, dx - in, dy - in);
    Parts p;
    p.swatch = r;
    // The square box takes the inset height at the right when the swatch keeps some width.
    const int sq = r.right - r.Height();
    if (sq > UiEnv::T(10)) {
        // A narrow control keeps the whole inset area as swatch and an empty box.
        p.swatch.right = sq - 1;
        p.box = Rect(sq + 1, r.top, r.right, r.bottom);
    }
    return p;
}

int ColorBtn2::OnLButtonDown(unsigned, int, int)
{
    if (!gradmode) {
        if (pickColor) pickColor(*this, clr);
    } else if (gradient.colors.size() > 1 && gradient.opacs.size() > 1) {
        // The editor interpolates between stops: with fewer than two of either kind there is
        // nothing it could edit.
        if (editGradient) editGradient(*this, gradient);
    }
    // No redraw on the press: the hook's WMU_VALUECHANGED notice makes BaseButton redraw once the
    // colour has changed.
    return 0;
}

void ColorBtn2::DrawSwatch(SImage& si, const Rect& swatch)
{
    Rect inner = swatch;
    inner.DeflateRect(1, 1);
    if (gradmode) {
        // The gradient's rectangle and end points are rewritten on each paint to run left to right
        // across the swatch at mid-height, which is why DrawSwatch is not const.
        gradient.rct = inner;
        gradient.p1 = Point(inner.left, si.h / 2);
        gradient.p2 = Point(inner.right, si.h / 2);
        // The checkerboard shows through the gradient's transparent parts.
        si.Checkerboard(inner, UiEnv::T(3));
        FillGradient(si, gradient);
    } else {
        si.FillRect(inner, RgbFromHsl(clr));
    }
    si.ShadeFrame2(swatch, 15, 2, 3, 100);
}

void ColorBtn2::DrawBox(SImage& si, const Rect& box) const
{
    si.FillRect(box, Sys(enabled ? COLOR_GRADIENTINACTIVECAPTION : COLOR_BTNFACE));
    if (drawnhot && enabled)
        si.GradientRect(box.left, box.top, box.Width(), box.Height(), 0x96FFFFFF, 0x32FFFFFF,
                        std::numbers::pi_v<float> / 2, 5);
    si.ShadeFrame2(box, 15, 2, 3, 50);
    const uint32_t ink = Sys(enabled ? COLOR_ACTIVECAPTION : COLOR_GRAYTEXT);
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    // Four rows narrowing by one pixel on each side per row, from cy - 1 downward: a triangle
    // pointing down.
    for (int row = 0; row < 4; ++row) si.HLine(cy - 1 + row, cx - 3 + row, cx + 4 - row, ink);
}

void ColorBtn2::Draw(PaintDc& dc, const Rect& client)
{
    SImage si;
    // The disabled face takes the button colour, and no swatch is drawn on it.
    if (!NewImage(si, client, enabled ? 0xFFFFFF : Sys(COLOR_BTNFACE))) return;
    si.ShadeFrame(client, 15, 2, 100);
    const Parts parts = LayOut(client.Width(), client.Height());
    if (enabled) DrawSwatch(si, parts.swatch);
    if (!parts.box.IsRectEmpty()) DrawBox(si, parts.box);
    Present(dc, si);
}
