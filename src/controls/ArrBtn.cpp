/*
 * Paints the arrow button into an offscreen image: a face coloured by hover, the arrow for the
 * direction in param1, and a frame on the sides SetSides chose, lighter or darker when pressed. A
 * disabled button shows only a flat light face.
 */
#include "controls/ArrBtn.h"

#include "platform/window/PaintDc.h"

void ArrBtn::SetSides(int mask)
{
    sides = mask;
    // Only stored before the window exists; its first paint then uses the mask.
    if (IsWindow()) RedrawNow();
}

void ArrBtn::DrawArrow(SImage& si, int dir, int press, uint32_t color)
{
    const bool vertical = dir == ARR_UP || dir == ARR_DOWN;
    // Six lines, seven when the length along the arrow is odd, centred across it.
    const int along = vertical ? si.h : si.w;
    const int first = along / 2 - 3;
    const int n = along - 2 * first;
    const int grows = dir == ARR_UP || dir == ARR_LEFT;
    const int cx = si.w / 2, cy = si.h / 2;
    for (int k = 0; k < n; ++k) {
        // Up and left arrows start at a half of 0 and widen toward the far end; down and right
        // start wide and narrow.
        const int half = grows ? k : n - 1 - k;
        if (vertical) {
            // Pressed moves vertical arrows one pixel up and horizontal ones one pixel right.
            const int y = first + k - (press ? 1 : 0);
            si.HLine(y, cx - half, cx + half + 1, color);
        } else {
            const int x = first + k + (press ? 1 : 0);
            si.VLine(x, cy - half, cy + half + 1, color);
        }
    }
}

void ArrBtn::Draw(PaintDc& dc, const Rect& client)
{
    SImage si;
    if (!enabled) {
        NewImage(si, client, 0xFFFAFAFA);
    } else {
        NewImage(si, client, hover ? 0xFFF6F6FB : 0xFFEAEAEF);
        DrawArrow(si, param1, drawnpressed, hover ? 0xFF5093B3 : 0xFFB4B4B4);
        si.ShadeFrame(client, sides, 2, drawnpressed ? -10 : 20);
    }
    Present(dc, si);
}
