/*
 * Paints a dialog button: when down, the bar button's hot face; otherwise a vertical gradient,
 * frame and gloss, lighter when hot. Icon and caption come last, over either face.
 */
#include "controls/DlgButton.h"

#include "controls/BarButton.h"
#include "platform/window/PaintDc.h"

#include <numbers>

void DlgButton::Draw(PaintDc& dc, const Rect& client)
{
    SImage si;
    NewImage(si, client, 0xFFFFFFFF);
    if (down) {
        BarButton::DrawHot(si, 1);
    } else {
        si.GradientRect(0, 0, si.w, si.h, drawnhot ? 0xFF8DBDD4 : 0xFF86B4CA, drawnhot ? 0xFFF8F8FD : 0xFFECECF1,
                        std::numbers::pi_v<float> / 2, 1.0f);
        si.ShadeFrame2(client, 15, 2, 3, 100);
        BarButton::DrawGloss(si);
    }
    // The 16-pixel icon gets equal top and left margins: height 28 gives c 6, icon at (6, 6),
    // caption from x 28.
    const int c = (si.h - 16) / 2;
    DrawIcon(si, Point(c, c));
    BarButton::DrawCaption(si, GetText(), Rect(2 * c + 16, 0, si.w, si.h), drawnhot);
    Present(dc, si);
}
