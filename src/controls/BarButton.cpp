/*
 * Paints a bar button into an offscreen image: either the hot look or the resting gradient with
 * its gloss, then the caption from x 35 and the icon at x 10, and presents it in one blit. It also
 * refuses mouse activation and leaves every other message to BaseButton.
 */
#include "controls/BarButton.h"

#include "controls/UiText.h"
#include "platform/window/PaintDc.h"

#include <numbers>

namespace {
constexpr float kDown = std::numbers::pi_v<float> / 2;  // gradients from top to bottom
}

LResult BarButton::WndProc(unsigned msg, WParam w, LParam l)
{
    // Only activation is refused; the press itself still reaches BaseButton, which posts
    // WMU_CLICK.
    if (msg == MSG_MOUSEACTIVATE) return MOUSEACT_NOACTIVATE;
    return BaseButton::WndProc(msg, w, l);
}

void BarButton::DrawHot(SImage& si, int fullframe)
{
    si.GradientRect(0, 0, si.w, si.h, 0xFF86B4CA, 0xFFFFFFFF, kDown, -0.1f);
    // A mask of 13 is top, left and right (1 + 4 + 8); only the bottom (2) is left unshaded.
    si.ShadeFrame(Rect(0, 0, si.w, si.h), fullframe ? 15 : 13, 2, 100);
}

void BarButton::DrawGloss(SImage& si)
{
    si.GradientRect(0, 0, si.w, si.h / 2, 0xFFFFFFFF, 0x00FFFFFF, kDown, 0.5f);
}

void BarButton::DrawCaption(SImage& si, const std::string& text, const Rect& r, int hot)
{
    if (text.empty()) return;
    UiText ut(0, text.c_str(), -1);
    ut.SetShadow(hot ? 0.5f : 0.1f);
    ut.Render(si, r, PQT_LEFT);
}

void BarButton::Draw(PaintDc& dc, const Rect& client)
{
    SImage si;
    NewImage(si, client, 0xFFFFFFFF);
    if (drawnhot) {
        // param1 is passed as fullframe, so a button created with param1 0 shows the open-menu
        // look when hot.
        DrawHot(si, param1);
    } else {
        si.GradientRect(0, 0, si.w, si.h, 0xFF86B4CA, 0xFFECECF1, kDown, 1.0f);
        si.ShadeFrame2(client, 15, 2, 3, 50);
        DrawGloss(si);
    }
    DrawCaption(si, GetText(), Rect(35, 0, si.w, si.h), drawnhot);
    // Centres a 16-pixel icon: a 24-pixel-high button puts it at y 4.
    DrawIcon(si, Point(10, (si.h - 16) / 2));
    Present(dc, si);
}
