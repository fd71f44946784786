/*
 * Draws the label itself. Split cuts the text; the lead is drawn bold and then measured, so the
 * underlined link part starts right after it. The dc's font and text colour are put back
 * afterwards.
 */
#include "controls/LinkCtrl.h"

#include "platform/ui/Dc.h"
#include "platform/ui/UiFont.h"
#include "platform/window/WindowSystem.h"

std::pair<std::string, std::string> LinkCtrl::Split(const std::string& text)
{
    // "Help: open file" gives "Help: " and "open file"; only the first separator counts.
    const size_t at = text.find(": ");
    if (at == std::string::npos) return {std::string(), text};
    return {text.substr(0, at + 2), text.substr(at + 2)};
}

LResult LinkCtrl::WndProc(unsigned msg, WParam w, LParam l)
{
    // Acts only when the cursor request is for this window; other requests go to the base.
    if (msg == MSG_SETCURSOR && static_cast<WndHandle>(w) == Handle()) {
        if (WindowSystem* ws = WindowSystem::Get()) ws->SetCursor(CURSOR_HAND);
        return 1;
    }
    return Button::WndProc(msg, w, l);
}

void LinkCtrl::DrawItemNow(DrawItem& item)
{
    if (!bold_) {
        FontSpec want;
        want.face = "MS Shell Dlg";
        want.pointSize = 8;
        want.bold = true;
        bold_ = UiFont::Get(want);
        want.bold = false;
        want.underline = true;
        link_ = UiFont::Get(want);
    }
    Dc& dc = *item.dc;
    dc.FillRect(item.item, COLOR_BTNFACE);
    const auto [lead, link] = Split(GetText());
    const std::shared_ptr<const UiFont> old = dc.Font();
    const uint32_t oldColor = dc.TextColor();
    dc.SetBkTransparent(true);
    Rect r = item.item;
    if (!lead.empty()) {
        dc.SetFont(bold_);
        dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
        dc.DrawText(lead, r, DT_LEFT | DT_VCENTER);
        Rect m = r;
        // DT_CALCRECT only measures; the measured right edge is where the link part begins.
        dc.DrawText(lead, m, DT_LEFT | DT_VCENTER | DT_CALCRECT);
        r.left = m.right;
    }
    dc.SetFont(link_);
    dc.SetTextColor(GetSysColor(COLOR_HOTLIGHT));
    dc.DrawText(link, r, DT_LEFT | DT_VCENTER);
    dc.SetFont(old);
    dc.SetTextColor(oldColor);
}
