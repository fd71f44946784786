/*
 * A strip of stop markers that edits a caller-owned vector of gradient stops. With opac set, the
 * boxes are grey by opacity and their tips point down; otherwise they show the stop's colour,
 * point up, and a double click opens a colour picker. A press on a marker selects it, and a press
 * elsewhere in range adds a black stop. While captured, mouse moves slide the selected stop. A
 * blink timer, started on the first paint, flashes the selected marker.
 */
#include "controls/GradSlider.h"

#include "controls/ColorPick.h"
#include "controls/UiEnv.h"
#include "imaging/Veri.h"
#include "platform/ui/SysColor.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <cstdlib>

GradSlider::GradSlider() = default;

GradSlider::~GradSlider() = default;

int GradSlider::Create(Wnd* parent, const Rect& r, std::vector<GradStop>* list, int opacity, int id)
{
    stops = list;
    opac = opacity;
    // m is both the marker's half-width and the strip's side margin, and is kept at least 1 pixel.
    m = std::max(UiEnv::T(5), 1);
    blinking = 0;
    // Only the colour bar opens anything on a double click.
    RegisterWndClass(opac ? 0u : unsigned(CLASS_DBLCLKS), CURSOR_ARROW);
    return BaseButton::Create(parent, r, id);
}

// Maps pos 0..1 onto m..w-m-1. For example, w=110 and m=5 give a span of 99, so pos 0.5 lands on
// int(49.5)+5 = 54.
int GradSlider::StopX(float pos, int w, int m) { return int(float(w - 2 * m - 1) * pos) + m; }

float GradSlider::PosAt(int x, int w, int m)
{
    const int span = w - 2 * m - 1;
    // PosAt inverts StopX: x=54 gives 49/99 ≈ 0.495. It returns 0 when the client is too narrow to
    // have a span.
    return span > 0 ? float(x - m) / float(span) : 0.0f;
}

int GradSlider::StopAt(int x) const
{
    if (!stops) return -1;
    const int w = GetClientRect().Width();
    for (size_t i = 0; i < stops->size(); ++i)
        if (std::abs(x - StopX((*stops)[i].pos, w, m)) < m) return int(i);
    return -1;
}

GradStop* GradSlider::Selected() const
{
    if (!stops || stops->empty()) return nullptr;
    for (GradStop& s : *stops)
        if (s.selected) return &s;
    // When no stop is flagged, the first one counts as selected.
    return &stops->front();
}

void GradSlider::ClosePicker()
{
    if (cbar) cbar->Close();
}

int GradSlider::OnLButtonDown(unsigned, int x, int)
{
    if (!stops) return 0;
    const int hit = StopAt(x);
    if (hit >= 0) {
        for (GradStop& s : *stops) s.selected = 0;
        (*stops)[size_t(hit)].selected = 1;
        return 1;
    }
    const float p = PosAt(x, GetClientRect().Width(), m);
    // A press outside 0..1 is consumed, but no stop is added.
    if (p < 0 || p > 1) return 1;
    // The picker holds a pointer into the stops vector, which push_back can reallocate, so it is
    // closed first.
    ClosePicker();
    for (GradStop& s : *stops) s.selected = 0;
    GradStop add;
    add.pos = p;
    add.opacity = 1;
    add.color = Vec3(0, 0, 0);
    add.selected = 1;
    stops->push_back(add);
    return 1;
}

int GradSlider::OnLButtonDblClk(unsigned flags, int x, int y)
{
    if (opac) return 0;
    // Reuses the press logic to select or add a stop, so the picker edits whichever stop is now
    // selected.
    OnLButtonDown(flags, x, y);
    RedrawNow();
    GradStop* stop = Selected();
    if (!stop) return 0;
    if (!cbar) cbar = std::make_unique<ColorPick>();
    if (!cbar->open) VERI_T("cbar->Create(&stop->color,this)", cbar->Create(&stop->color, this));
    return 0;
}

int GradSlider::OnMouseMove(unsigned, int x, int)
{
    if (!captured || !stops) return 0;
    GradStop* s = Selected();
    if (!s) return 0;
    // Dragging clamps the stop into 0..1, even when the pointer leaves the strip.
    s->pos = std::clamp(PosAt(x, GetClientRect().Width(), m), 0.0f, 1.0f);
    return 1;
}

void GradSlider::OnTimer(unsigned id)
{
    if (id != kBlinkTimer) return;
    blink = !blink;
    RedrawNow();
}

Cursor GradSlider::CursorAt(int x) const
{
    // The hand shows where a press adds a stop.
    if (captured || StopAt(x) >= 0) return CURSOR_ARROW;
    const float p = PosAt(x, GetClientRect().Width(), m);
    return p >= 0 && p <= 1 ? CURSOR_HAND : CURSOR_ARROW;
}

LResult GradSlider::WndProc(unsigned msg, WParam w, LParam l)
{
    if (msg == MSG_SETCURSOR && static_cast<WndHandle>(w) == Handle()) {
        if (WindowSystem* ws = WindowSystem::Get()) ws->SetCursor(CursorAt(ScreenToClient(ws->CursorPos()).x));
        return 1;
    }
    return BaseButton::WndProc(msg, w, l);
}

void GradSlider::DrawStop(SImage& si, const GradStop& s, int delta) const
{
    // x0 is the box's left edge; the box is 2m+1 wide, so its centre x0+m matches StopX.
    const int x0 = int(float(si.w - 2 * m - 1) * s.pos);
    const Rect box = opac ? Rect(x0, 0, x0 + 2 * m + 1, si.h - m) : Rect(x0, m, x0 + 2 * m + 1, si.h);
    Rect inner = box;
    inner.DeflateRect(1, 1);
    if (opac) {
        // Opacity 0..1 becomes a grey of 0..255, rounded; for example, 0.5 gives 128.
        const uint32_t g = uint32_t(std::clamp(int(s.opacity * 255.0f + 0.5f), 0, 255));
        si.FillRect(inner, RGB_MAKE(g, g, g));
    } else {
        si.FillRect(inner, RgbFromHsl(s.color));
    }
    si.ShadeFrame(box, 15, delta < 0 ? 2 : 3, std::abs(delta));
    // The tip points at the preview strip, widest next to the box.
    for (int k = 0; k < m; ++k) {
        // Row k runs from x0+1+k to x0+2m+1-k, so each row narrows by one pixel per side. With
        // m=5, the rows are 10, 8, 6, 4 and 2 pixels wide.
        const int y = opac ? si.h - m + k : m - 1 - k;
        si.ShadeHLine(y, x0 + 1 + k, x0 + 2 * m + 1 - k, delta);
    }
}

void GradSlider::Draw(PaintDc& dc, const Rect& client)
{
    if (!blinking) {
        blinking = 1;
        SetTimer(kBlinkTimer, kBlinkMs);
    }
    const uint32_t face = GetSysColor(COLOR_BTNFACE) & 0xFFFFFF;
    SImage si;
    if (!NewImage(si, client, face)) return;
    if (stops) {
        const int sum = int(face >> 16 & 0xFF) + int(face >> 8 & 0xFF) + int(face & 0xFF);
        // A face whose channel sum is below 387 counts as dark, so markers are lightened by 200; a
        // lighter face darkens them by 200.
        const int delta = sum < 387 ? 200 : -200;
        const GradStop* sel = Selected();
        // The flagged selected stop is drawn at half strength on every other timer tick. A stop
        // that is selected only by the first-stop fallback does not blink.
        for (const GradStop& s : *stops) DrawStop(si, s, &s == sel && s.selected && blink ? delta / 2 : delta);
    }
    Present(dc, si);
}
