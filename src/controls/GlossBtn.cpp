#include "controls/GlossBtn.h"

#include "controls/UiEnv.h"
#include "imaging/CuShape.h"
#include "imaging/GradData.h"
#include "imaging/GradFill.h"
#include "imaging/Mat4.h"
#include "imaging/PqAlpha.h"
#include "imaging/Veri.h"
#include "platform/ui/SysColor.h"
#include "platform/window/PaintDc.h"
#include "platform/window/WindowSystem.h"
#include "scene/IRound.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

namespace {

// The pixels across which the units spread; at least one so that tiny clients stay defined.
int Span(int size) { return std::max(size - GlossBtn::kMargin, 1); }

// lo..hi, or lo alone when the range is empty (a client too small for it).
int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

uint32_t Face() { return GetSysColor(COLOR_BTNFACE) & 0xFFFFFF; }

const Vec3 kWhite(0, 0, 240);

} // namespace

Point GlossBtn::ToPixels(const Vec3& p, int w, int h)
{
    return Point(IROUND(Span(w) * (p.x / 2000.0 + 0.5) + kOffset), IROUND(Span(h) * (p.y / 2000.0 + 0.5) + kOffset));
}

Vec3 GlossBtn::ToUnits(Point px, int w, int h)
{
    return Vec3(float(double(px.x - kOffset) / Span(w) * 2000.0 - 1000.0),
                float(double(px.y - kOffset) / Span(h) * 2000.0 - 1000.0), 0);
}

void GlossBtn::SetPoints(const Vec3* p)
{
    if (!p) return;
    std::copy(p, p + 4, pts);
    swapped = 0;
    const Rect c = GetClientRect();
    for (int i = 0; i < 4; ++i) handles[i] = ToPixels(pts[i], c.Width(), c.Height());
    RedrawNow();
}

int GlossBtn::OnLButtonDown(unsigned, int x, int y)
{
    dragged = -1;
    const int grab = std::max(UiEnv::T(kGrab), kGrab);
    for (int i = 0; i < 4; ++i) {
        if (std::abs(handles[i].x - x) < grab && std::abs(handles[i].y - y) < grab) {
            dragged = i;
            return 1;
        }
    }
    return 0;
}

void GlossBtn::MoveHandle(int x, int y)
{
    const Rect c = GetClientRect();
    const int w = c.Width(), h = c.Height(), m = kOffset;
    const bool end = dragged == 0 || dragged == 3;
    // The inner points stay one pixel inside the columns the ends sit on.
    const int inset = end ? 0 : 1;
    handles[dragged] = Point(Clamp(x, m + inset, w - m - 1 - inset), Clamp(y, m, h - m - 1));
    if (end) {
        const int yy = handles[dragged].y;
        handles[0] = Point(m, yy);
        handles[3] = Point(w - m - 1, yy);
    }
}

void GlossBtn::PointsFromHandles()
{
    const Rect c = GetClientRect();
    for (int i = 0; i < 4; ++i) pts[i] = ToUnits(handles[i], c.Width(), c.Height());
    if (swapped) std::swap(pts[1], pts[2]);
    // A first segment crossing the last would make the curve loop: the stored inner points
    // change places instead, while the user keeps holding the same handle.
    if (SegmentsCross(pts[0], pts[1], pts[2], pts[3]) == 1) {
        std::swap(pts[1], pts[2]);
        swapped = !swapped;
    }
}

void GlossBtn::OnDrag(int, int)
{
    // A press that took no handle moves nothing and reports nothing: re-reading the points
    // from whole pixels would change them slightly and turn a preset into a custom shape.
    if (dragged < 0 || dragged > 3) return;
    WindowSystem* ws = WindowSystem::Get();
    if (!ws) return;
    const Point p = ScreenToClient(ws->MessagePos());
    MoveHandle(p.x, p.y);
    PointsFromHandles();
    Notify(WMU_VALUECHANGED, 0);
    RedrawNow();
}

void GlossBtn::DrawGrid(SImage& si, const Rect& r0, int delta) const
{
    for (int i = 1; i < 8; ++i) si.ShadeVLine(r0.left + r0.Width() * i / 8, r0.top, r0.bottom, delta);
    for (int j = 1; j < 4; ++j) si.ShadeHLine(r0.top + r0.Height() * j / 4, r0.left, r0.right, delta);
}

Mat4 GlossBtn::ToBox(const Rect& r0)
{
    return Mat4::Scale(r0.Width() / 2000.0f, r0.Height() / 2000.0f) * Mat4::Translate(1000, 1000);
}

void GlossBtn::Axis(const Vec3 p[4], int angle, const Rect& r0, Point& a, Point& b)
{
    // At angle 0 the axis runs from the curve's lowest point up to the box's top edge.
    float low = p[0].y;
    for (int i = 1; i < 4; ++i) low = std::max(low, p[i].y);
    const float mid = (low + 1000.0f) / 2.0f;
    const float k = float(angle) * std::numbers::pi_v<float> / 180.0f + std::numbers::pi_v<float> / 2.0f;
    const Mat4 toBox = ToBox(r0);
    const Vec3 ua = toBox.Apply(Vec3(std::cos(k) * 1000.0f, mid - 1000.0f + std::sin(k) * mid, 0));
    const Vec3 ub = toBox.Apply(Vec3(-std::cos(k) * 1000.0f, mid - 1000.0f - std::sin(k) * mid, 0));
    a = Point(IROUND(ua.x + kOffset), IROUND(ua.y + kOffset));
    b = Point(IROUND(ub.x + kOffset), IROUND(ub.y + kOffset));
}

void GlossBtn::DrawGloss(SImage& si, const Rect& r0) const
{
    CuShape shp1;
    shp1.MakeHalfPlane(pts);
    shp1.Transform(ToBox(r0));
    PqAlpha ai;
    if (!VERI_T("ai.Init(r0.Width(),r0.Height())!=NULL", ai.Init(r0.Width(), r0.Height()) != nullptr)) return;
    if (VERI_EC_T("shp1.Render(ai,CPoint(0,0))", shp1.Render(ai, Point(0, 0))) != 0) return;

    GradData gd;
    gd.Clear();
    const float o = float(opacity) / 100.0f;
    gd.AddStop(0, o, kWhite);
    gd.AddStop(1, o * float(100 - grad) / 100.0f, kWhite);
    gd.rct = r0;
    Axis(pts, grada, r0, gd.p1, gd.p2);
    if (!VERI_T("(gd.rct.Width()==ai.w)&&(gd.rct.Height()==ai.h)", gd.rct.Width() == ai.w && gd.rct.Height() == ai.h))
        return;
    GlossGradient(si, ai.buf, gd);
}

void GlossBtn::DrawHandles(SImage& si) const
{
    // Nine pixels square at scale 1, growing with the interface.
    const int half = std::max(UiEnv::T(4), 4);
    for (const Point& p : handles) {
        const Rect r(p.x - half, p.y - half, p.x + half + 1, p.y + half + 1);
        si.FillRect(r, 0x646464);
        si.ShadeFrame(r, 15, 3, 100);
    }
}

void GlossBtn::Draw(PaintDc& dc, const Rect& client)
{
    SImage si;
    if (!NewImage(si, client, Face())) return;
    const int w = client.Width(), h = client.Height();
    const Rect r0(kOffset, kOffset, w - kOffset, h - kOffset);
    if (!r0.IsRectEmpty()) {
        GradData bg;
        bg.Clear();
        bg.AddStop(0, 1, Vec3(0, 0, 50));
        bg.AddStop(1, 1, Vec3(0, 0, 150));
        bg.rct = r0;
        bg.p1 = Point(0, 0);
        bg.p2 = Point(0, h);
        FillGradient(si, bg);
        DrawGrid(si, r0, 40);
        DrawGloss(si, r0);
        si.ShadeFrame2(r0, 15, 2, 3, 50);
        if ((dragged == 0 || dragged == 3) && captured) si.ShadeHLine(handles[0].y, r0.left, r0.right, -30);
        DrawHandles(si);
        DrawGrid(si, r0, -20);
    }
    if (!enabled) si.TintRect(client, 0xB4000000u | Face(), 1);
    Present(dc, si);
}
