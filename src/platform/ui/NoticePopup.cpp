/*
 * Shows and removes the notice popup. ShowAt first hides any notice still up, wraps the text,
 * sizes a window around the icon and the lines, moves it back onto the screen, and creates a popup
 * owned by the top-level window. It then shows the popup without activation. The hide timer, a
 * click on the popup, or the next ShowAt destroys it through Hide, which also clears text_ so that
 * Text() reads empty. Paint draws from the lines_ kept by ShowAt.
 */
#include "platform/ui/NoticePopup.h"

#include <algorithm>

#include "platform/ui/Dc.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/SysColor.h"
#include "platform/ui/TextWrap.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UiScale.h"
#include "platform/window/PaintDc.h"
#include "platform/window/WindowSystem.h"

namespace {

// Id of the timer that removes the notice after kShowMs; WndProc matches it in MSG_TIMER.
constexpr unsigned kHideTimer = 1;
// Widest a text line may be before scaling; lines are wrapped at UiScaled of this.
constexpr int kMaxTextW = 360;

std::shared_ptr<const UiFont> NoticeFont() { return UiFont::Get(FontSpec{}); }

int Pad() { return UiScaled(6); }
int IconSide() { return UiScaled(16); }

}  // namespace

NoticePopup::~NoticePopup() { Destroy(); }

void NoticePopup::ShowAt(Wnd* owner, Point pt, const std::string& text)
{
    Hide();
    if (!owner || !owner->IsWindow()) return;
    const auto font = NoticeFont();
    lines_ = WrapText(*font, text, UiScaled(kMaxTextW));
    int textW = 0;
    for (const std::string& l : lines_) textW = std::max(textW, font->TextWidth(l));
    const int textH = static_cast<int>(lines_.size()) * font->Height();
    // Across: pad, icon, pad, text, pad; down: the taller of icon and text, with a pad above and
    // below. With pad 6, icon 16 and text 200 wide, w = 18 + 16 + 200 = 234.
    const int w = 3 * Pad() + IconSide() + textW, h = 2 * Pad() + std::max(IconSide(), textH);
    Rect r{pt.x, pt.y, pt.x + w, pt.y + h};
    const ScreenInfo sc = WindowSystem::Get()->Screen();
    // Shifts left just far enough to end at the screen edge, but never past x = 0: left 900 and
    // right 1134 on a 1024-wide screen move by max(-900, -110) = -110. A width of 0 leaves the
    // rectangle where it is.
    if (sc.widthPx > 0 && r.right > sc.widthPx) r.OffsetRect(std::max(-r.left, sc.widthPx - r.right), 0);
    if (sc.heightPx > 0 && r.bottom > sc.heightPx) r.OffsetRect(0, std::max(-r.top, sc.heightPx - r.bottom));
    WndCreate c;
    c.kind = WndKind::Popup;
    c.owner = owner->GetTopLevel()->Handle();
    c.rect = r;
    // Created hidden and then shown with SHOW_NOACTIVATE, so the window being typed into keeps the
    // keyboard.
    c.visible = false;
    if (!Create(c)) return;
    // text_ is set only after Create succeeds, so a failed creation leaves Text() empty, as Hide
    // left it.
    text_ = text;
    SetTimer(kHideTimer, kShowMs);
    Show(SHOW_NOACTIVATE);
}

void NoticePopup::Hide()
{
    text_.clear();
    Destroy();
}

void NoticePopup::Paint()
{
    PaintDc pdc(this);
    if (pdc.Surface().Empty()) return;
    Dc dc(pdc.Surface());
    dc.FillRect(dc.Bounds(), GetSysColor(COLOR_WINDOW));
    dc.FrameRect(dc.Bounds(), GetSysColor(COLOR_WINDOWTEXT));
    const int p = Pad(), side = IconSide();
    DrawMessageIcon(dc, Rect{p, p, p + side, p + side}, MsgIconWarning);
    const auto font = NoticeFont();
    dc.SetFont(font);
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    int y = p;
    for (const std::string& l : lines_) {
        dc.TextOut(2 * p + side, y, l);
        y += font->Height();
    }
}

LResult NoticePopup::WndProc(unsigned msg, WParam w, LParam l)
{
    switch (msg) {
    case MSG_MOUSEACTIVATE: return MOUSEACT_NOACTIVATE;
    case MSG_PAINT: Paint(); return 0;
    // Paint fills the whole client area, so the background erase is skipped.
    case MSG_ERASEBKGND: return 1;
    case MSG_LBUTTONDOWN: Hide(); return 0;
    case MSG_TIMER:
        if (w == kHideTimer) {
            Hide();
            return 0;
        }
        break;
    }
    return DefWndProc(msg, w, l);
}
