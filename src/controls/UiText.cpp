/*
 * Builds a control label as a PqText. The constructor sets a scale matrix, the label font and an
 * opaque black fill, and each setter marks the text for a new layout. Measuring, fitting and
 * rendering each call Layout first, so they always work on a fresh layout rather than a kept one.
 */
#include "controls/UiText.h"

#include "controls/UiEnv.h"
#include "imaging/FontNames.h"
#include "imaging/Veri.h"

#include <algorithm>
#include <numbers>

UiText::UiText(float scale, const char* t, int size)
{
    text = t ? t : "";
    font = FontNames::kLabelFont;
    // Examples: a negative scale gives 1 and 0 gives the interface scale. Any other scale is
    // capped at the interface scale, so scale 2 on an interface of 1.5 gives 1.5, and size 8 then
    // makes a matrix of 24 × 1.5 = 36.
    const float k = scale < 0 ? 1.0f : scale == 0 ? UiEnv::Scale() : std::min(scale, UiEnv::Scale());
    matrix = Mat4::Scale(float(size + 16) * k);
    SetColor(1.0f, 0);
}

void UiText::SetFont(const char* face)
{
    font = face ? face : "";
    Invalidate();
}

void UiText::SetColor(float o, uint32_t rgb)
{
    grad.fill = FiGradient::kSolid;
    grad.color = HslFromRgb(rgb);
    grad.opacity = o;
    Invalidate();
}

void UiText::SetShadow(float o)
{
    outshad.enable = 1;
    // The shadow copies the fill colour at the time of the call, so a later SetColor leaves the
    // shadow at the old colour.
    outshad.color = grad.color;
    outshad.opacity = o;
    outshad.size = 1.0f;
    outshad.distance = 1.0f;
    outshad.angle = std::numbers::pi_v<float> / 6.0f;
    Invalidate();
}

int UiText::Layout()
{
    const Mat4 id;
    Invalidate();
    return VERI_EC_T("Update(m0,m0,m0)", Update(id, id, id));
}

int UiText::GetExtent(int sz[2])
{
    Layout();
    const Rect r = GetRect(1);
    // A layout that came out empty measures 0 × 0, whatever GetRect returns.
    sz[0] = empty ? 0 : r.Width();
    sz[1] = empty ? 0 : r.Height();
    return 0;
}

int UiText::FitTo(const Size& box)
{
    int sz[2];
    VERI_EC(GetExtent(sz));
    if (sz[0] <= 0 || sz[1] <= 0 || box.cx <= 0 || box.cy <= 0) return 0;
    // The smaller ratio keeps the proportions: a 100 × 20 text in a 50 × 20 box gives min(0.5, 1)
    // = 0.5.
    const float r = std::min(float(box.cx) / float(sz[0]), float(box.cy) / float(sz[1]));
    matrix = Mat4::Scale(r) * matrix;
    Invalidate();
    return 0;
}

Point UiText::Anchor(const Rect& r, int a)
{
    Point p = r.CenterPoint();
    if (a & PQT_LEFT) p.x = r.left;
    if (a & PQT_RIGHT) p.x = r.right;
    if (a & PQT_TOP) p.y = r.top;
    if (a & PQT_BOTTOM) p.y = r.bottom;
    return p;
}

int UiText::Render(SImage& img, const Rect& r, int a)
{
    // Only the four edge bits reach the layout's alignment; Anchor still receives the whole of a.
    align = a & (PQT_LEFT | PQT_RIGHT | PQT_TOP | PQT_BOTTOM);
    Layout();
    VERI_EC_T("Render(img,pt)", PqText::Render(img, Anchor(r, a)));
    return 0;
}
