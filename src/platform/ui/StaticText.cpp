/*
 * Sends the click notification and paints the static in one of three forms: an etched two-pixel
 * line, a single DrawText call, or one DrawText call per wrapped line.
 */
#include "platform/ui/StaticText.h"

#include "platform/ui/TextWrap.h"
#include "platform/ui/UiFont.h"

LResult StaticText::WndProc(unsigned msg, WParam w, LParam l)
{
    if (msg == MSG_LBUTTONDOWN && HasStyle(STATIC_NOTIFY)) {
        Notify(STATIC_CLICKED);
        return 0;
    }
    return Control::WndProc(msg, w, l);
}

void StaticText::Paint(Dc& dc)
{
    const Rect r = dc.Bounds();
    dc.FillRect(r, COLOR_BTNFACE);
    if (HasStyle(STATIC_ETCHEDLINE)) {
        dc.FillRect({0, 0, r.right, 1}, GetSysColor(COLOR_BTNSHADOW));
        dc.FillRect({0, 1, r.right, 2}, GetSysColor(COLOR_BTNHILIGHT));
        return;
    }
    unsigned flags = HasStyle(STATIC_VCENTER) ? DT_VCENTER : 0u;
    if (HasStyle(STATIC_RIGHT)) flags |= DT_RIGHT;
    else if (HasStyle(STATIC_CENTER)) flags |= DT_CENTER;
    dc.SetTextColor(TextColorFor(COLOR_BTNTEXT));
    const auto font = Font();
    // Without a font the wrap cannot be measured, so the whole text goes to a single DrawText
    // call.
    if (!HasStyle(STATIC_WORDWRAP) || !font) {
        dc.DrawText(GetText(), r, flags);
        return;
    }
    Rect line = r;
    for (const std::string& text : WrapText(*font, GetText(), r.Width())) {
        line.bottom = line.top + font->Height();
        // Vertical alignment flags are dropped here, because each line's rectangle is exactly one
        // font height and the lines stack downward from the top.
        dc.DrawText(text, line, flags & ~(DT_VCENTER | DT_BOTTOM));
        line.top = line.bottom;
    }
}
