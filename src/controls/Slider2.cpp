#include "controls/Slider2.h"

#include "controls/CtrlMsg.h"
#include "controls/UiEnv.h"
#include "platform/ui/Dc.h"
#include "platform/ui/UiFont.h"
#include "platform/window/VirtualKey.h"

#include <algorithm>

bool Slider2::Create(const std::string& caption, int vmin, int vmax, std::shared_ptr<const UiFont> f, int p1,
                     int p2, const Rect& r, Wnd* parent, int id)
{
    min = vmin;
    max = vmax;
    font = std::move(f);
    param1 = p1;
    param2 = p2;
    step = StepFor(max - min, r.Width() - 2 * Margin());
    return Control::Create(parent, r, id, caption, STYLE_TABSTOP);
}

int Slider2::StepFor(int range, int width)
{
    if (width >= range) return 1;
    // A slider too narrow to have a groove takes the coarsest step.
    if (width <= 0) return 10;
    const float x = float(range) / float(width);
    return x > 5 ? 10 : x > 2 ? 5 : 2;
}

int Slider2::Margin() { return std::max(1, UiEnv::T(5)); }

int Slider2::Line() { return std::max(1, UiEnv::T(1)); }

int Slider2::MaxIndex() const { return max > min ? (max - min) / std::max(step, 1) : 0; }

void Slider2::SetValue(int v)
{
    value = max > min ? std::clamp(v, min, max) : min;
    exact = 1;
    index = std::clamp((value - min) / std::max(step, 1), 0, MaxIndex());
    Redraw();
}

std::string Slider2::ValueText() const
{
    const std::string text = GetText();
    if (text.find("%d") == std::string::npos) return text;
    // The caption is program text, but it is expanded by hand rather than used as a printf
    // format, so a stray conversion can never read a missing argument.
    std::string out;
    bool done = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            if (text[i + 1] == 'd' && !done) {
                out += std::to_string(GetValue());
                done = true;
                ++i;
                continue;
            }
            if (text[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

void Slider2::Report()
{
    Wnd* to = GetOwner() ? GetOwner() : GetParent();
    if (!to) return;
    to->PostMsg(MSG_COMMAND, MakeCommand(GetControlId(), 0), static_cast<LParam>(Handle()));
    to->PostMsg(WMU_CLICK, static_cast<WParam>(GetControlId()), 0);
}

void Slider2::DragTo(int x)
{
    const int m = Margin(), w = GetClientRect().Width(), track = w - 2 * m;
    // Without a groove (a slider 10 pixels wide or less) or a range there is nothing to move.
    if (track > 0 && max > min) {
        const long long pos = std::clamp(x, m, w - m) - m;
        index = int(pos * (max - min) / (static_cast<long long>(track) * std::max(step, 1)));
    }
    exact = 0;
    Redraw();
    Report();
}

void Slider2::TypeDigit(int d, uint64_t now)
{
    const long long n = static_cast<long long>(typed) * 10 + d;
    if (now - lastdigit < kTypingMs && n <= max) {
        typed = int(n);
    } else {
        typed = d;
    }
    lastdigit = now;
    if (typed >= min && typed <= max) {
        SetValue(typed);
        Report();
    }
}

bool Slider2::PreTranslateMsg(Msg& m)
{
    if (m.id != MSG_KEYDOWN || m.wnd != Handle()) return Button::PreTranslateMsg(m);
    const unsigned key = static_cast<unsigned>(m.wParam);
    if (key == VKEY_LEFT || key == VKEY_RIGHT) {
        // From a value between two steps, Left goes to the step below it, Right above it.
        const bool between = exact && value != index * step + min;
        const int to = index + (key == VKEY_LEFT ? (between ? 0 : -1) : 1);
        if (to >= 0 && to <= MaxIndex()) {
            index = to;
            exact = 0;
            Redraw();
            Report();
        }
        return true;
    }
    if (key >= '0' && key <= '9') {
        TypeDigit(int(key - '0'), m.time);
        return true;
    }
    if (key >= VKEY_NUMPAD0 && key <= VKEY_NUMPAD0 + 9) {
        TypeDigit(int(key - VKEY_NUMPAD0), m.time);
        return true;
    }
    return Button::PreTranslateMsg(m);
}

LResult Slider2::WndProc(unsigned msg, WParam w, LParam l)
{
    switch (msg) {
    case MSG_LBUTTONDOWN:
    case MSG_LBUTTONDBLCLK:
        // The press alone does not move the pointer; the drag does.
        dragging = 1;
        SetCapture();
        if (GetFocus() != this) SetFocus();
        Invalidate();
        return 0;
    case MSG_MOUSEMOVE:
        if (dragging) DragTo(ParamX(l));
        return 0;
    case MSG_LBUTTONUP:
        if (dragging) {
            dragging = 0;
            ReleaseCapture();
        }
        return 0;
    case MSG_CAPTURECHANGED:
        if (static_cast<WndHandle>(l) != Handle()) dragging = 0;
        return 0;
    case MSG_KEYDOWN:
        // A key the pre-translation left alone (Space) would click the button; a slider
        // does not click.
        return 0;
    default:
        return Button::WndProc(msg, w, l);
    }
}

int Slider2::GrooveTop(int h) { return h - 2 * Margin() - Line(); }

Rect Slider2::TextRect(int w, int h)
{
    const int m = Margin(), u = Line();
    return Rect(m + 2 * u, 0, w - m - 3 * u, GrooveTop(h));
}

int Slider2::HeightFor(const UiFont& font) { return font.Height() + 2 * Margin() + Line(); }

void Slider2::DrawItemNow(DrawItem& item)
{
    // The paint surface is off-screen already, so drawing straight into it does not flicker.
    Dc& dc = *item.dc;
    const int w = item.item.Width(), h = item.item.Height();
    const int m = Margin(), u = Line();
    const int y0 = h - 2 * m;
    dc.FillRect(item.item, COLOR_BTNFACE);
    if (item.state & ITEM_FOCUS) dc.DrawFocusRect(item.item, GetSysColor(COLOR_GRAYTEXT));
    const bool disabled = item.state & ITEM_DISABLED;
    const uint32_t ink = GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    dc.SetPen(disabled ? PEN_DOTTED : PEN_SOLID, ink);
    dc.Polyline({{m, y0}, {m, y0 + 3 * u}, {w - m - 1, y0 + 3 * u}, {w - m - 1, y0 - u}});
    const int range = max - min;
    const int g = range > 0 ? int(static_cast<long long>(w - 2 * m - 1) * (GetValue() - min) / range) : 0;
    dc.Polyline({{g + m, y0 + 4 * u}, {g, y0 + 2 * m - u}, {g + 2 * m, y0 + 2 * m - u}, {g + m - u, y0 + 3 * u}});
    const std::string text = font ? ValueText() : std::string();
    if (!text.empty()) {
        dc.SetFont(font);
        dc.SetTextColor(ink);
        dc.SetBkTransparent(true);
        dc.DrawText(text, TextRect(w, h), DT_LEFT | DT_VCENTER);
    }
}
