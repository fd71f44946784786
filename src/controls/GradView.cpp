/*
 * Paints the preview: a button-face background, a checkerboard one pixel inside the client, then
 * the gradient stretched left to right along the middle row over that area, then a shaded frame.
 */
#include "controls/GradView.h"

#include "controls/UiEnv.h"
#include "imaging/GradFill.h"
#include "platform/ui/SysColor.h"

void GradView::Draw(PaintDc& dc, const Rect& client)
{
    SImage si;
    if (!NewImage(si, client, GetSysColor(COLOR_BTNFACE) & 0xFFFFFF)) return;
    Rect inner = client;
    inner.DeflateRect(1, 1);
    si.Checkerboard(inner, UiEnv::T(5));
    if (gd) {
        gd->rct = inner;
        gd->p1 = Point(0, client.Height() / 2);
        gd->p2 = Point(client.Width(), client.Height() / 2);
        FillGradient(si, *gd);
    }
    si.ShadeFrame2(client, 15, 2, 3, 100);
    Present(dc, si);
}
