/*
 * Paints a zoom button into a fresh image. It draws a hover or plain gradient, then either the
 * caption beside an icon (param1 0) or a plus or minus sign. A frame darkens while the button is
 * pressed, and a light gloss covers the top half.
 */
#include "controls/ScaleButton.h"

#include "controls/UiText.h"
#include "platform/window/PaintDc.h"

#include <numbers>

void ScaleButton::Draw(PaintDc& dc, const Rect& client)
{
    constexpr float kDown = std::numbers::pi_v<float> / 2;
    SImage si;
    NewImage(si, client, 0xFFFFFFFF);
    const int w = si.w, h = si.h;
    if (hover) si.GradientRect(0, 0, w, h, 0xFFE0F0F7, 0xFFF9FBFB, kDown, 1.0f);
    else si.GradientRect(0, 0, w, h, 0xFFD6E6ED, 0xFFEFF1F1, kDown, 1.0f);
    const int shade = drawnpressed ? 50 : 20;
    if (param1 == 0) {
        const std::string caption = GetText();
        if (!caption.empty()) {
            UiText ut(0, caption.c_str(), 0);
            ut.SetColor(1.0f, hover ? 0x000000 : 0x3F6C7E);
            ut.Render(si, Rect(20, 0, w, h), PQT_CENTER);
        }
        DrawIcon(si, Point(10, (h - 16) / 2));
        si.ShadeFrame(client, 1 | 2 | 4, 2, shade);
    } else {
        const int down = drawnpressed ? 1 : 0;
        // While pressed, the sign drops one pixel.
        si.HLine(h / 2 + down, 5, w - 5, 0xFF86B4CA);
        if (param1 == 1) si.VLine(w / 2, 5 + down, h - 5 + down, 0xFF86B4CA);
        si.ShadeFrame(client, 15, 2, shade);
    }
    si.GradientRect(1, 1, w - 2, h / 2, 0x96FFFFFF, 0x00FFFFFF, kDown, 2.0f);
    Present(dc, si);
}
