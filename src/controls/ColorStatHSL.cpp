/*
 * Paints the picker's read-out: the window text, fitted to 10 pixels less than the control's
 * width, centred on a light grey image.
 */
#include "controls/ColorStatHSL.h"

#include "controls/UiText.h"
#include "imaging/Veri.h"
#include "platform/window/PaintDc.h"

void ColorStatHSL::Draw(PaintDc& dc, const Rect& client)
{
    SImage si;
    if (!NewImage(si, client, RGB_MAKE(240, 240, 240))) return;
    const std::string text = GetText();
    UiText ut(0, text.c_str(), 0);
    ut.FitTo(Size(client.Width() - 10, client.Height()));
    VERI_EC_T("ut.Render(si,rect,PQT_CENTER)", ut.Render(si, client, PQT_CENTER));
    Present(dc, si);
}
