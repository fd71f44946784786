/*
 * Builds a message box at run time. The constructor wraps the text, places an optional icon beside
 * it and a centred row of buttons below, and writes the layout into the dialog template before the
 * box is shown. Run shows it modally and turns any result outside the answer ids into the
 * request's neutral answer, which is also what OnCancel ends with. PaintBackground draws the icon
 * and the wrapped lines itself, and the icons are drawn pixel by pixel with smoothed edges.
 */
#include "platform/ui/MessageDlg.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/TextWrap.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UiScale.h"
#include "platform/window/WindowSystem.h"

namespace {

constexpr int kMargin = 7, kButtonW = 50, kButtonH = 14, kGap = 6, kMaxTextW = 260;

struct ButtonSpec {
    int id;
    std::string text;
};

std::vector<ButtonSpec> ButtonsFor(const MessageRequest& req)
{
    // Named buttons replace the standard set entirely, in the order given.
    if (!req.named.empty()) {
        std::vector<ButtonSpec> named;
        for (const MessageButton& b : req.named) named.push_back({b.answer, b.label});
        return named;
    }
    switch (req.buttons) {
    case MsgOkCancel: return {{IdOk, "OK"}, {IdCancel, "Cancel"}};
    case MsgYesNo: return {{IdYes, "Yes"}, {IdNo, "No"}};
    case MsgYesNoCancel: return {{IdYes, "Yes"}, {IdNo, "No"}, {IdCancel, "Cancel"}};
    default: return {{IdOk, "OK"}};
    }
}

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

MessageDlg::MessageDlg(const MessageRequest& request) : req_(request)
{
    DlgTemplate& t = Template();
    t.caption = req_.caption.empty() ? "Quillane" : req_.caption;
    t.font.face = "MS Shell Dlg";
    t.font.pointSize = 8;
    auto font = UiFont::Get(t.font);
    const Size base = BaseUnitsOf(*font);
    // Converts dialog units to pixels: a horizontal unit is a quarter of the font's base width and
    // a vertical one an eighth of its base height. With a base width of 6, the 260-unit text limit
    // is 390 pixels.
    auto px = [&](int du, bool vertical) { return du * (vertical ? base.cy : base.cx) / (vertical ? 8 : 4); };

    lines_ = WrapText(*font, req_.text, px(kMaxTextW, false));
    int textW = 0;
    for (const std::string& l : lines_) textW = std::max(textW, font->TextWidth(l));
    const int textH = static_cast<int>(lines_.size()) * font->Height();
    const int icon = req_.icon != MsgIconNone ? UiScaled(32) : 0;
    const int m = px(kMargin, false), mv = px(kMargin, true);
    iconRect_ = {m, mv, m + icon, mv + icon};
    const int textLeft = icon ? iconRect_.right + px(kMargin, false) : m;
    const int bodyH = std::max(icon, textH);
    // When the icon is taller than the text, the text moves down to the icon's middle; a taller
    // text leaves the icon at the top.
    textRect_ = {textLeft, mv + (bodyH - textH) / 2, textLeft + textW, mv + (bodyH - textH) / 2 + textH};

    const std::vector<ButtonSpec> buttons = ButtonsFor(req_);
    const int n = static_cast<int>(buttons.size());
    const int rowW = n * kButtonW + (n - 1) * kGap;
    // The width goes back to dialog units, rounded up, and is the wider of text plus margin and
    // the button row: three buttons need 3*50+2*6 = 162, so at least 176 units.
    t.cx = std::max(CeilDiv((textRect_.right + m) * 4, base.cx), rowW + 2 * kMargin);
    const int bodyDu = CeilDiv((mv + bodyH) * 8, base.cy);
    // 10 units separate the body from the buttons, and a margin follows them.
    t.cy = bodyDu + 10 + kButtonH + kMargin;
    int x = (t.cx - rowW) / 2;
    for (int i = 0; i < n; ++i, x += kButtonW + kGap) {
        DlgItem it;
        it.kind = CtlKind::PushButton;
        it.id = buttons[static_cast<size_t>(i)].id;
        it.text = buttons[static_cast<size_t>(i)].text;
        it.rect = {x, bodyDu + 10, kButtonW, kButtonH};
        it.style = STYLE_TABSTOP | (i == 0 ? BUTTON_DEFAULT : 0u);
        t.items.push_back(it);
    }
}

int MessageDlg::Run()
{
    Wnd* owner = req_.owner ? Wnd::FromHandle(req_.owner) : Wnd::GetActive();
    const int r = DoModal(owner);
    return r >= IdOk && r <= IdNo ? r : NeutralAnswer(req_.buttons);
}

bool MessageDlg::OnCommand(int id, unsigned code, WndHandle)
{
    if (code != BUTTON_CLICKED) return false;
    if (id == ID_CANCEL && !GetItem(IdCancel)) {
        OnCancel();  // Escape in a box without Cancel
        return true;
    }
    if (id >= IdOk && id <= IdNo) EndDialog(id);
    return true;
}

void MessageDlg::OnCancel() { EndDialog(NeutralAnswer(req_.buttons)); }

bool MessageDlg::PreTranslateMsg(Msg& m)
{
    // A plain Y or N, without Ctrl or Alt, as the buttons' own keys.
    if (m.id == MSG_KEYDOWN && !(m.lParam & (MF_CONTROL | MF_ALT))) {
        // Y and N answer only when the box has a button for that answer; otherwise the key goes on
        // to the dialog.
        const int answer = m.wParam == 'Y' ? IdYes : m.wParam == 'N' ? IdNo : 0;
        if (answer && GetItem(answer)) {
            EndDialog(answer);
            return true;
        }
    }
    return Dialog::PreTranslateMsg(m);
}

void MessageDlg::PaintBackground(Dc& dc)
{
    Dialog::PaintBackground(dc);
    if (req_.icon != MsgIconNone) DrawMessageIcon(dc, iconRect_, req_.icon);
    // The font is set after the icon because DrawMessageIcon leaves its own font selected in dc.
    dc.SetFont(Font());
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    int y = textRect_.top;
    for (const std::string& l : lines_) {
        dc.TextOut(textRect_.left, y, l);
        y += Font()->Height();
    }
}

int RunMessageDlg(const MessageRequest& request)
{
    // Without a window system no box is shown and the neutral answer comes back at once.
    if (!WindowSystem::Get()) return NeutralAnswer(request.buttons);
    MessageDlg dlg(request);
    return dlg.Run();
}

namespace {

// Coverage of a disc of radius r centred at (cx, cy) over the pixel (x, y), 4x4 samples.
int DiscCoverage(double cx, double cy, double r, int x, int y)
{
    int n = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            const double dx = x + (sx + 0.5) / 4 - cx, dy = y + (sy + 0.5) / 4 - cy;
            n += dx * dx + dy * dy <= r * r;
        }
    // Counts how many of the 16 sample points lie inside the circle and scales the count to
    // 0..255: 8 inside gives 127.
    return n * 255 / 16;
}

uint32_t Mix(uint32_t over, uint32_t under, int cov)
{
    // Blends each colour channel by cov/255 and makes the result opaque; cov 255 gives over, 0
    // gives under.
    uint32_t out = 0xff000000;
    for (int s = 0; s < 24; s += 8) {
        const int a = (over >> s) & 0xff, b = (under >> s) & 0xff;
        out |= static_cast<uint32_t>((a * cov + b * (255 - cov)) / 255) << s;
    }
    return out;
}

void FillDisc(Dc& dc, const Rect& r, uint32_t color)
{
    // The radius is half the width; the height only places the centre.
    const double cx = r.left + r.Width() / 2.0, cy = r.top + r.Height() / 2.0, rad = r.Width() / 2.0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (const int c = DiscCoverage(cx, cy, rad, x, y)) dc.SetPixel(x, y, Mix(color, dc.Pixel(x, y), c));
}

void FillTriangle(Dc& dc, const Rect& r, uint32_t color)
{
    for (int y = r.top; y < r.bottom; ++y) {
        const double t = (y - r.top + 0.5) / r.Height();
        const double half = t * r.Width() / 2.0, cx = r.left + r.Width() / 2.0;
        for (int x = r.left; x < r.right; ++x) {
            // half is the triangle's half width at this row, growing from 0 at the top to half of
            // r's width at the bottom. d is how far the pixel centre lies inside the edge, so a
            // pixel that is only partly inside gets that fraction of the colour.
            const double d = half - std::fabs(x + 0.5 - cx);
            if (d > 0) dc.SetPixel(x, y, Mix(color, dc.Pixel(x, y), d >= 1 ? 255 : static_cast<int>(d * 255)));
        }
    }
}

}  // namespace

void DrawMessageIcon(Dc& dc, const Rect& r, int icon)
{
    const int s = r.Width();
    FontSpec fs;
    fs.face = "Arial";
    fs.pointSize = 16;
    fs.bold = true;
    // 16 points at this dpi is 16*s/28 pixels, about 0.57 of the icon: for a 32-pixel icon the dpi
    // is 82 and the glyph size 18 pixels.
    fs.dpi = s * 72 / 28;  // a glyph about two thirds of the icon high
    dc.SetFont(UiFont::Get(fs));
    dc.SetTextColor(0xffffffff);
    switch (icon) {
    case MsgIconError: {
        FillDisc(dc, r, 0xffc42b1c);
        // A white cross of two thick diagonals.
        const int k = s / 4, t = std::max(2, s / 10);
        for (int i = 0; i <= s - 2 * k; ++i)
            for (int j = -t / 2; j <= t / 2; ++j) {
                dc.SetPixel(r.left + k + i + j, r.top + k + i, 0xffffffff);
                dc.SetPixel(r.right - 1 - k - i + j, r.top + k + i, 0xffffffff);
            }
        break;
    }
    case MsgIconWarning:
        FillTriangle(dc, r, 0xfff0c020);
        dc.SetTextColor(0xff000000);
        // The "!" is centred in a box moved down by s/8, which puts it lower, where the triangle
        // is wider.
        dc.DrawText("!", Rect{r.left, r.top + s / 8, r.right, r.bottom}, DT_CENTER | DT_VCENTER);
        break;
    default:
        FillDisc(dc, r, 0xff2a62b8);
        // Every icon other than error and warning is a disc, with "?" for a question and "i" for
        // any other icon.
        dc.DrawText(icon == MsgIconQuestion ? "?" : "i", r, DT_CENTER | DT_VCENTER);
        break;
    }
}
