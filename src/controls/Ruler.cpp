/*
 * Turns a zoom and an origin into tick spacing, then paints the ticks, their labels and a mouse
 * marker. SetScale derives the label step, the pixel step between ticks (a fifth of a label step),
 * and the first tick's index and offset, then repaints. Ticks walks from that first tick across
 * the client, and DrawTicks draws what it returns. Draw paints into the member image si and puts
 * the marker only on a copy, so si keeps the ruler without it.
 */
#include "controls/Ruler.h"

#include "controls/UiText.h"
#include "imaging/Veri.h"
#include "platform/window/PaintDc.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

float Ruler::LabelStep(float z)
{
    // Powers of ten are counted as an exponent and made once, so that no decade drifts
    // (ten times 0.1 in floats is not 1).
    double c = 60.0 / double(z);
    // c is how many document units 60 pixels show, scaled into [1, 10] while exp10 counts the
    // shifts. For zoom 2, c = 30; one division gives 3 and exp10 = 1, so the result is 2 × 10 =
    // 20.
    int exp10 = 0;
    while (c < 1 || c > 10) {
        if (c < 1) {
            c *= 10;
            --exp10;
        } else {
            c /= 10;
            ++exp10;
        }
    }
    int m = 10;
    // Picks the nearest of 1, 2, 5 and 10, and a tie goes to the smaller one (c = 1.5 gives 1, c =
    // 3.5 gives 2).
    if (std::fabs(2 - c) >= std::fabs(1 - c)) m = 1;
    else if (std::fabs(2 - c) <= std::fabs(5 - c)) m = 2;
    else if (std::fabs(5 - c) <= std::fabs(10 - c)) m = 5;
    // Powers of ten up to 10^22 are exact doubles; dividing keeps 0.1 and 0.01 exact too.
    const double e = std::pow(10.0, std::abs(exp10));
    return float(exp10 >= 0 ? m * e : m / e);
}

void Ruler::SetScale(float z, float o)
{
    // The checks return before any field changes, so a bad zoom keeps the previous scale and an
    // unchanged one skips the repaint.
    if (!std::isfinite(z) || z <= 0 || !std::isfinite(o)) return;
    if (z == zoom && o == origin) return;
    zoom = z;
    origin = o;
    labelstep = LabelStep(z);
    pixstep = labelstep * z / 5;
    // With zoom 2 and origin -13, pixstep is 8, firstidx is floor(-1.625) = -2 and firstoff is -13
    // + 16 = 3.
    firstidx = std::floor(o / pixstep);
    firstoff = o - firstidx * pixstep;
    RedrawNow();
}

void Ruler::SetMarker(int position)
{
    if (position == marker) return;
    marker = position;
    RedrawNow();
}

int Ruler::OnMouseMove(unsigned, int x, int y)
{
    // Taking off the ruler's own width turns its y into a canvas y; Draw adds dx back.
    SetMarker(Vertical() ? y - GetClientRect().Width() : x);
    return 0;
}

int Ruler::OnMouseLeave()
{
    SetMarker(-1);
    return 0;
}

std::string Ruler::Label(float v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", double(v));
    std::string s = buf;
    // The C locale's point: labels do not follow the user's locale for numbers.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    // -0.001 prints as "-0.00" and trims to "-0", which is shown as "0"; 2.50 gives "2.5".
    if (s.empty() || s == "-0") return "0";
    return s;
}

std::vector<Ruler::Tick> Ruler::Ticks(int w, int h) const
{
    std::vector<Tick> out;
    // Before the first SetScale, pixstep is 0, and the loop below would never advance.
    if (!(pixstep > 0)) return out;
    const bool vert = Vertical();
    // The vertical ruler starts its own width above the canvas; its labels grow upward, the
    // horizontal ones to the right.
    float p = vert ? float(w) + firstoff : firstoff;
    const int len = vert ? h : w;
    // k counts fifths of a label step at p. Horizontally it runs up from -firstidx (in the
    // example, 2 at p = 3, which is 8 units). Vertically it counts down as p moves down, so values
    // grow upward.
    long long k = vert ? static_cast<long long>(firstidx) : -static_cast<long long>(firstidx);
    for (; p < float(len); p += pixstep, k += vert ? -1 : 1) {
        // Division truncates toward zero, so this holds exactly for multiples of five, negative
        // ones included (-7 / 5 * 5 is -5).
        const bool major = k / 5 * 5 == k;
        out.push_back({p, major ? 1 : 0, major ? Label(labelstep * float(k / 5)) : std::string()});
    }
    return out;
}

void Ruler::DrawTicks()
{
    const bool vert = Vertical();
    const int w = si.w, h = si.h, far = vert ? w : h;
    for (const Tick& t : Ticks(w, h)) {
        const int P = int(t.p + 0.5f);
        const int from = t.major ? 14 : 17;
        if (vert) si.ShadeHLine(P, from, far - 1, -50);
        else si.ShadeVLine(P, from, far - 1, -50);
        if (!t.major) continue;
        UiText ut(1.5f, t.label.c_str(), -6);
        ut.SetColor(1.0f, 0x86B4CA);
        if (vert) {
            // Turned a quarter, reading upward as the values grow.
            Mat4 turn;
            turn.m[0][0] = 0;
            turn.m[0][1] = -1;
            turn.m[1][0] = 1;
            turn.m[1][1] = 0;
            ut.matrix = turn * ut.matrix;
            ut.Render(si, Rect(0, int(t.p - 1.5f), w - 3, int(t.p + 2.5f)), PQT_CENTER);
        } else {
            ut.Render(si, Rect(int(t.p - 1.5f), 0, int(t.p + 2.5f), h - 3), PQT_CENTER);
        }
    }
}

void Ruler::Draw(PaintDc& dc, const Rect& client)
{
    const int dx = client.Width(), dy = client.Height();
    width = dx;
    height = dy;
    if (!VERI_T("si.Create(dx,dy,0,0)", si.Create(dx, dy, 0, 0))) return;
    const bool vert = Vertical();
    const float across = vert ? 0.0f : std::numbers::pi_v<float> / 2;
    si.GradientRect(0, 0, dx, dy, 0xFFEFEFF1, 0xFF3F6C7E, across, 1.0f);
    si.GradientRect(0, 0, dx, dy, 0x64FFFFFF, 0xFFFFFFFF, across, 1.0f);
    if (pixstep > 0) DrawTicks();
    si.ShadeFrame(client, 15, 2, 50);
    SImage si2;
    if (!VERI_T("si.Copy(&si2)", si.Copy(&si2))) return;
    if (marker >= 0) {
        // A marker of -1 draws nothing.
        if (vert) si2.HLine(dx + marker, 1, dx - 3, 0xFF86B4CA);
        else si2.VLine(marker, 1, dy - 3, 0xFF86B4CA);
    }
    VERI_T("si2.ToDevice(dc.GetSafeHdc(),0,0)", si2.ToDevice(dc, 0, 0));
}
