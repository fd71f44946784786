/*
 * Paints one category tab into an off-screen image that Present copies to the window. The image is
 * built from the tab's part of the shared background, a one-pixel top line, and then either the
 * selected body, the hot body or nothing. Last comes the caption, right-aligned with a shadow that
 * is stronger while hot.
 */
#include "controls/TmcButton.h"

#include "controls/UiText.h"
#include "imaging/FontNames.h"
#include "imaging/GradFill.h"
#include "imaging/Veri.h"
#include "platform/window/PaintDc.h"

#include <numbers>


void TmcButton::Draw(PaintDc& dc, const Rect& client)
{
    SImage si;
    NewImage(si, client, 0xFFFFFFFF);
    const int w = si.w, h = si.h;
    // Without its background the tab is drawn on white.
    if (VERI_T("bgi!=NULL", bgi != nullptr)) bgi->Copy(si, Point(x0, y0));
    // The top row fades along the tab's width.
    FillLinear(si, Rect(0, 0, w, 1), Point(0, 0), Point(w, 0),
               {{0, 0, 0x86B4CA}, {0.5f, 1, 0x86B4CA}, {0.8f, 0.9f, 0x435A65}, {1, 0, 0xECECF1}});
    if (selected) {
        const Rect body(0, 1, w, h);
        // The selected body's main gradient runs between the owner's points in tab coordinates, so
        // neighbouring tabs continue one gradient. The second fill shades it across the tab's own
        // width.
        FillLinear(si, body, Point(x0, y0), Point(x1, y1), {{0, 1, 0xE0E8EE}, {0.25f, 1, 0xECECF1}, {1, 1, 0xBDD4E0}});
        FillLinear(si, body, Point(0, 0), Point(w, 0), {{0, 0, 0xECECF1}, {0.25f, 1, 0xFFFFFF}, {1, 0, 0xFFFFFF}});
    } else if (drawnhot) {
        constexpr float kDown = std::numbers::pi_v<float> / 2;
        // The hot body stops 5 pixels short of the right edge.
        si.GradientRect(0, 1, w - 5, h, 0xFF8DBDD4, 0xFFF8F8FD, kDown, 1.0f);
        si.ShadeFrame(Rect(0, 1, w - 5, h + 1), 4 | 8, 2, 50);
        si.GradientRect(0, 1, w - 5, h / 2, 0xFFFFFFFF, 0x00FFFFFF, kDown, 0.5f);
    }
    const std::string caption = GetText();
    if (!caption.empty()) {
        UiText ut(0, caption.c_str(), -1);
        ut.SetFont(FontNames::kCaptionFont);
        ut.SetColor(1.0f, 0x435A65);
        ut.SetShadow(drawnhot ? 0.2f : 0.1f);
        // The caption ends 10 pixels inside the right edge.
        ut.Render(si, Rect(0, 0, w - 10, h), PQT_RIGHT);
    }
    Present(dc, si);
}
