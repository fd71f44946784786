/*
 * Runs the colour picker popup, which edits a caller's HSL colour in place. Create records the
 * colour and a saved copy, builds the window under the notifying control, fills every view and
 * starts a timer that polls the two edits. Grid clicks, slider drags and typed text each write the
 * colour and call Update, which posts a notice to the notifying window and refreshes every view
 * but the one the change came from. Cancel or Escape restores the saved colour; Ok, Enter and
 * losing activation only close the popup, keeping the edit.
 */
#include "controls/ColorPick.h"

#include "controls/UiEnv.h"
#include "imaging/SImage.h"
#include "imaging/Veri.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/UiFont.h"
#include "platform/window/PaintDc.h"
#include "platform/window/VirtualKey.h"
#include "platform/window/WindowSystem.h"
#include "scene/IRound.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned kEditStyle = STYLE_TABSTOP | STYLE_BORDER;

// A text of three numbers in the given form.
std::string Format(const char* fmt, int a, int b, int c)
{
    char buf[64];
    // snprintf cuts anything past 63 characters.
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

std::string HexText(int rgb)
{
    char buf[16];
    // Bits above the low 24 are dropped: 0x3366CC gives "#3366CC".
    std::snprintf(buf, sizeof buf, "#%06X", unsigned(rgb) & 0xFFFFFFu);
    return buf;
}

Vec3 HslOfBytes(uint32_t rgb)
{
    // Reads red from bits 16 to 23, the order ParseHexText produces.
    Vec3 in(float(rgb >> 16 & 0xFF), float(rgb >> 8 & 0xFF), float(rgb & 0xFF)), hsl;
    in.RgbToHsl(hsl);
    return hsl;
}

} // namespace

ColorPick::ColorPick() { font = UiFont::Get(FontSpec{"MS Sans Serif", 8}); }

ColorPick::~ColorPick() { Close(); }

// At a scale of 1.5, a value of 10 becomes 15.
int ColorPick::Scaled(int v) { return IROUND(double(v) * UiEnv::Scale()); }

Rect ColorPick::Sc(int l, int t, int r, int b) const { return Rect(Scaled(l), Scaled(t), Scaled(r), Scaled(b)); }

int ColorPick::ParseNumber(std::string& text)
{
    size_t i = 0;
    while (i < text.size() && !(text[i] >= '0' && text[i] <= '9')) ++i;
    // With no digit left the text is emptied and 0 returned, so each later call also gives 0.
    if (i == text.size()) {
        text.clear();
        return 0;
    }
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = std::min<long long>(v * 10 + (text[i] - '0'), INT_MAX);
    text.erase(0, i);
    return int(v);
}

uint32_t ColorPick::ParseRgbText(const std::string& text)
{
    std::string rest = text;
    uint32_t c[3];
    // Each channel is capped at 255 and missing ones are 0: "RGB(12)" gives 12, 0, 0 and "300"
    // gives 255, 0, 0.
    for (uint32_t& v : c) v = uint32_t(std::min(ParseNumber(rest), 255));
    return RGB_MAKE(c[0], c[1], c[2]);
}

uint32_t ColorPick::ParseHexText(const std::string& text)
{
    std::string digits;
    for (const char ch : text)
        if (ch && std::strchr("0123456789AaBbCcDdEeFf", ch)) digits += ch;
    // Three digits become six by putting a zero after each: "F80" reads as "F08000".
    if (digits.size() == 3) digits = std::string{digits[0], '0', digits[1], '0', digits[2], '0'};
    // A 32-bit reading of the number: longer runs stop at its largest value.
    long long n = 0;
    for (const char ch : digits) {
        // ch | 0x20 lowercases a letter, so upper- and lowercase digits give the same value.
        const int d = ch <= '9' ? ch - '0' : (ch | 0x20) - 'a' + 10;
        n = std::min<long long>(n * 16 + d, 0x7FFFFFFF);
    }
    // One or two digits read as a grey level: "A" gives grey 10, "FF" grey 255; no digits at all
    // give black.
    if (digits.size() < 3) {
        const uint32_t g = uint32_t(std::min<long long>(n, 255));
        return RGB_MAKE(g, g, g);
    }
    // Longer runs keep their low 24 bits: "1234567" gives 0x234567.
    return uint32_t(n) & 0xFFFFFF;
}

Rect ColorPick::Place(const Rect& ctl, Size size, const Rect& screen)
{
    // Left-aligned below the control, overlapping its bottom edge by one pixel.
    Rect r(ctl.left, ctl.bottom - 1, ctl.left + size.cx, ctl.bottom - 1 + size.cy);
    // With no known screen the popup stays below the control unchecked.
    if (screen.IsRectEmpty()) return r;
    // It moves above the control only when it fits there; the shifts that follow keep it on
    // screen, and the left and top shifts come last so the top-left stays visible when the popup
    // is larger than the screen.
    if (r.bottom > screen.bottom && ctl.top + 1 - size.cy >= screen.top) r.OffsetRect(0, ctl.top + 1 - size.cy - r.top);
    if (r.right > screen.right) r.OffsetRect(screen.right - r.right, 0);
    if (r.bottom > screen.bottom) r.OffsetRect(0, screen.bottom - r.bottom);
    if (r.left < screen.left) r.OffsetRect(screen.left - r.left, 0);
    if (r.top < screen.top) r.OffsetRect(0, screen.top - r.top);
    return r;
}

int ColorPick::Create(Vec3* c, BaseButton* n)
{
    clr = c;
    if (c) saved = *c;
    // An open picker only takes the new colour and saved copy; its notify target and window stay.
    if (open) return 1;
    notify = n;
    notifyh = n ? n->Handle() : 0;
    if (!Build()) return 1;
    // The silent source fills every view without posting a notice.
    Update(kSilent, 0);
    // The edits are polled by this timer rather than read on each keystroke.
    SetTimer(kTimer, kTimerMs);
    bt2.SetFocus();
    return 1;
}

int ColorPick::Build()
{
    Rect ctl;
    // Without a notifying control the popup is placed from an empty rectangle.
    if (notify) ctl = notify->GetWindowRect();
    Rect screen;
    if (WindowSystem* ws = WindowSystem::Get()) screen = Rect(0, 0, ws->Screen().widthPx, ws->Screen().heightPx);
    const Rect r1 = Place(ctl, Size(Scaled(kWidth), Scaled(kHeight)), screen);
    WndCreate wc;
    wc.kind = WndKind::Popup;
    wc.owner = notifyh;
    wc.rect = r1;
    // Unseen on the window (it has no title bar), but named for the desktop's lists.
    wc.text = "Color Picker";
    if (!VERI_T("CWnd::CreateEx(0,wndcls,\"\",WS_POPUP|WS_VISIBLE|WS_CLIPCHILDREN,r1,p,0)", Wnd::Create(wc))) return 0;
    // Set once the popup exists; a child that fails is reported through VERI and the rest are
    // still made.
    open = 1;

    VERI_T("grid2.Create(this,gr2,IDC_CLR_GRID2)", grid2.Create(this, Sc(10, 10, 32, 142), IDC_CLR_GRID2));
    VERI_T("grid.Create(this,gr,IDC_CLR_GRID1)", grid.Create(this, Sc(37, 10, 209, 142), IDC_CLR_GRID1));
    VERI_T("hue.Create(this,hr,IDC_CLR_HUE,1)", hue.Create(this, Sc(15, 162, 204, 176), IDC_CLR_HUE, 1));
    VERI_T("sat.Create(this,sr,IDC_CLR_SAT,2)", sat.Create(this, Sc(15, 181, 204, 195), IDC_CLR_SAT, 2));
    VERI_T("lit.Create(this,lr,IDC_CLR_LIT,3)", lit.Create(this, Sc(15, 200, 204, 214), IDC_CLR_LIT, 3));
    VERI_T("ed.Create(WS_CHILD|WS_VISIBLE|WS_TABSTOP|ES_LEFT|WS_BORDER,er,this,IDC_CLR_EDIT1)",
           ed.Create(this, Sc(10, 229, 130, 249), IDC_CLR_EDIT1, {}, kEditStyle));
    VERI_T("ed2.Create(WS_CHILD|WS_VISIBLE|WS_TABSTOP|ES_LEFT|WS_BORDER,er2,this,IDC_CLR_EDIT2)",
           ed2.Create(this, Sc(135, 229, 209, 249), IDC_CLR_EDIT2, {}, kEditStyle));
    VERI_T("stat.Create(this,statr,IDC_CLR_STAT)", stat.Create(this, Sc(30, 147, 189, 159), IDC_CLR_STAT));
    VERI_T("bt1.Create(\"Cancel\",WS_CHILD|WS_VISIBLE|WS_TABSTOP,br1,this,IDC_CLR_BTN1)",
           bt1.Create(this, Sc(135, 256, 210, 281), IDC_CLR_BTN1, "Cancel", STYLE_TABSTOP));
    VERI_T("bt2.Create(\"Ok\",WS_CHILD|WS_VISIBLE|WS_TABSTOP,br2,this,IDC_CLR_BTN2)",
           bt2.Create(this, Sc(55, 256, 130, 281), IDC_CLR_BTN2, "Ok", STYLE_TABSTOP));
    // The grids, sliders and status draw themselves; only the edits and standard buttons take the
    // font.
    for (Control* c : {static_cast<Control*>(&ed), static_cast<Control*>(&ed2), static_cast<Control*>(&bt1),
                       static_cast<Control*>(&bt2)})
        c->SetFont(font);
    return 1;
}

int ColorPick::Close()
{
    if (open && IsWindow()) {
        // Cleared before Destroy, so a deactivation during destruction calls Close with open 0 and
        // does not destroy again.
        open = 0;
        VERI_T("DestroyWindow()", (Destroy(), true));
    }
    open = 0;
    return 1;
}

void ColorPick::PostNotice()
{
    // Goes by the stored handle to the button's WndProc, which passes it on to its parent and
    // redraws.
    if (WindowSystem* ws = WindowSystem::Get()) ws->Post(notifyh, WMU_VALUECHANGED, 0, 0);
}

void ColorPick::Update(int source, int value)
{
    if (!VERI_T("clr!=NULL", clr != nullptr)) return;
    if (source != kSilent) PostNotice();
    Vec3 rgb;
    clr->HslToRgb(rgb);
    // The view that produced the change is not rewritten, so typed text and a dragged slider stay
    // as the user left them.
    if (source != IDC_CLR_EDIT1) {
        if (source == IDC_CLR_EDIT2)
            lastrgb = Format("RGB(%d,%d,%d)", value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF);
        else
            lastrgb = Format("RGB(%d,%d,%d)", IROUND(rgb.x * 255.0), IROUND(rgb.y * 255.0), IROUND(rgb.z * 255.0));
        ed.SetText(lastrgb);
    }
    if (source != IDC_CLR_EDIT2) {
        const int packed = source == IDC_CLR_EDIT1 ? value : int(rgb.ToRgb());
        lasthex = HexText(packed);
        ed2.SetText(lasthex);
    }
    // Hue runs 0 to 239 and the others 0 to 240, so each shows as 0 to 100: (120, 240, 120) reads
    // Hue:50 Saturation:100 Lightness:50.
    stat.SetText(Format("Hue:%d Saturation:%d Lightness:%d", IROUND(clr->x / 2.39), IROUND(clr->y / 2.4),
                        IROUND(clr->z / 2.4)));
    stat.RedrawNow();
    // Slider positions run 0 to 1: hue over 239, saturation and lightness over 240, the inverse of
    // OnSlider.
    if (source != IDC_CLR_HUE) hue.SetPos(clr->x / 239.0f);
    if (source != IDC_CLR_SAT) {
        // The saturation and lightness sliders also get the current hue.
        sat.SetHue(clr->x);
        sat.SetPos(clr->y / 240.0f);
    }
    if (source != IDC_CLR_LIT) {
        lit.SetHue(clr->x);
        lit.SetPos(clr->z / 240.0f);
    }
}

void ColorPick::OnPick(int id, const Vec3* c)
{
    // Only the two grids' clicks count; l carries the address of the clicked cell's colour.
    if ((id != IDC_CLR_GRID1 && id != IDC_CLR_GRID2) || !c || !clr) return;
    *clr = *c;
    Update(0, 0);
}

void ColorPick::OnSlider(int id)
{
    if (!clr) return;
    switch (id) {
    case IDC_CLR_HUE: clr->x = hue.GetPos() * 239.0f; break;
    case IDC_CLR_SAT: clr->y = sat.GetPos() * 240.0f; break;
    case IDC_CLR_LIT: clr->z = lit.GetPos() * 240.0f; break;
    default: return;
    }
    // Passing the slider's id keeps it from being repositioned under the pointer.
    Update(id, 0);
}

void ColorPick::ReadEdits()
{
    if (!clr) return;
    const std::string t1 = ed.GetText();
    // Update sets lastrgb and lasthex itself, so only text that differs from what was last shown
    // is read and the picker's own writes are not taken as typing.
    if (t1 != lastrgb) {
        lastrgb = t1;
        const uint32_t rgb = ParseRgbText(t1);
        *clr = HslOfBytes(rgb);
        Update(IDC_CLR_EDIT1, int(rgb));
    }
    const std::string t2 = ed2.GetText();
    if (t2 != lasthex) {
        lasthex = t2;
        // The packed channels go on, not the number typed: a grey typed as one or two digits
        // then shows as that grey in the other edit too.
        const uint32_t rgb = ParseHexText(t2);
        *clr = HslOfBytes(rgb);
        Update(IDC_CLR_EDIT2, int(rgb));
    }
}

void ColorPick::OnCancelBtn()
{
    // The owner is notified of the restored colour before the popup closes.
    if (clr) *clr = saved;
    PostNotice();
    Close();
}

void ColorPick::Paint()
{
    PaintDc dc(this);
    const Rect c = dc.Client();
    if (c.IsRectEmpty()) return;
    SImage bgi;
    if (!VERI_T("bgi.Create(dx,dy,RGB_MAKE(240,240,240))", bgi.Create(c.Width(), c.Height(), RGB_MAKE(240, 240, 240))))
        return;
    bgi.ShadeFrame2(c, 15, 2, 3, 100);
    // A frame around the status line and the three sliders.
    bgi.ShadeFrame(Sc(10, 152, 209, 221), 15, 2, 200);
    VERI_T("bgi.ToDevice((HDC)wParam,0,0)", bgi.ToDevice(dc, 0, 0));
}

bool ColorPick::PreTranslateMsg(Msg& m)
{
    // Tab moves the focus between the controls before any other key handling.
    if (HandleTabKey(this, m)) return true;
    if (m.id != MSG_KEYDOWN) return Wnd::PreTranslateMsg(m);
    // The keys of a dialog: Escape cancels, Enter presses the focused button or Ok.
    if (m.wParam == VKEY_ESCAPE) {
        OnCancelBtn();
        return true;
    }
    if (m.wParam == VKEY_RETURN) {
        // Enter on Cancel cancels; anywhere else it closes and keeps the colour.
        if (GetFocus() == &bt1) OnCancelBtn();
        else Close();
        return true;
    }
    return Wnd::PreTranslateMsg(m);
}

LResult ColorPick::WndProc(unsigned msg, WParam w, LParam l)
{
    switch (msg) {
    case WMU_CLICK:
        OnPick(int(w), reinterpret_cast<const Vec3*>(l));
        return 0;
    case WMU_DRAG:
        OnSlider(int(w));
        return 0;
    case MSG_TIMER:
        if (w == kTimer) ReadEdits();
        return 0;
    case MSG_ACTIVATE: {
        // Default handling runs first; deactivation, such as a click outside the popup, then
        // closes it and keeps the colour.
        const LResult r = DefWndProc(msg, w, l);
        if (w == ACTIVATE_INACTIVE) VERI_T("Close()", Close());
        return r;
    }
    case MSG_ERASEBKGND:
        return 1;
    case MSG_PAINT:
        Paint();
        return 0;
    case MSG_COMMAND:
        if (CommandCode(w) == BUTTON_CLICKED) {
            if (CommandId(w) == IDC_CLR_BTN2) {
                // Ok closes and keeps the edited colour; the owner was already notified of each
                // change.
                Close();
                return 0;
            }
            if (CommandId(w) == IDC_CLR_BTN1) {
                OnCancelBtn();
                return 0;
            }
        }
        return DefWndProc(msg, w, l);
    default:
        return DefWndProc(msg, w, l);
    }
}
