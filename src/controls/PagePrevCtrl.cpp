/*
 * Stores the six page and image values and repaints at once. The owner-draw paint fills the item
 * with the button face, asks LayOut for the page and image rectangles at the item's size, and
 * draws a dark shadow offset by T(1), T(2), the white page, then the hatched image. Nothing but
 * the face is drawn while LayOut finds no scale.
 */
#include "controls/PagePrevCtrl.h"

#include "controls/UiEnv.h"
#include "platform/ui/Dc.h"

#include <algorithm>
#include <cmath>

int PagePrevCtrl::Redraw(float pageW, float pageH, float imageW, float imageH, float imageX, float imageY)
{
    pagew = pageW;
    pageh = pageH;
    imagew = imageW;
    imageh = imageH;
    imagex = imageX;
    imagey = imageY;
    Wnd::Redraw();
    return 1;
}

PagePrevCtrl::Layout PagePrevCtrl::LayOut(int w, int h) const
{
    Layout out;
    const int margin = 2 * UiEnv::T(10), inset = UiEnv::T(2);
    if (w <= margin || h <= margin) return out;
    // Source units per pixel: the larger ratio makes the page fit both ways. A 2480 by 3508 page
    // in 200 by 300 at scale 1 (margin 20) gives k = max(13.78, 12.53) = 13.78, so a 180 by 254
    // page at (10, 23).
    const float k = std::max(pagew / float(w - margin), pageh / float(h - margin));
    // A page of no size (nothing set yet) or a damaged value has no scale to draw with.
    if (!(k > 0) || !std::isfinite(k)) return out;
    // Truncates toward zero and clamps so that the int conversion stays in range; a non-finite
    // result becomes 0.
    const auto px = [k](float v) {
        const float p = std::trunc(v / k);
        return std::isfinite(p) ? int(std::clamp(p, -1e6f, 1e6f)) : 0;
    };
    const int pw = px(pagew), ph = px(pageh);
    const int left = w / 2 - pw / 2, top = h / 2 - ph / 2;
    out.page = Rect(left, top, left + pw, top + ph);
    const int ix = px(imagex) + inset, iy = px(imagey) + inset;
    // The image is shrunk by T(2) on each side but kept at least 2 pixels wide and high.
    const int iw = std::max(px(imagew) - 2 * inset, 2), ih = std::max(px(imageh) - 2 * inset, 2);
    out.image = Rect(left + ix, top + iy, left + ix + iw, top + iy + ih);
    return out;
}

void PagePrevCtrl::DrawItemNow(DrawItem& item)
{
    Dc& dc = *item.dc;
    dc.FillRect(item.item, COLOR_BTNFACE);
    const Layout lay = LayOut(item.item.Width(), item.item.Height());
    if (lay.page.IsRectEmpty()) return;
    Rect shadow = lay.page;
    shadow.OffsetRect(UiEnv::T(1), UiEnv::T(2));
    dc.FillRect(shadow, 0xFF323232);
    dc.FillRect(lay.page, 0xFFFFFFFF);
    dc.HatchRect(lay.image, 0xFFC8C8C8, 0xFFE6E6E6);
}
