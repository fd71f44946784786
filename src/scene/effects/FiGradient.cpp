/*
 * Keeps the fill's settings, copies and compares them, reads and writes them by key or from a JSON
 * colour, and turns them into device drawing. Measure places the gradient axis ga and gb in device
 * space, and Render and Export read it. ClipRect sets rcont, and Render draws nothing while rcont
 * is empty. Opacity is clamped to 0..1 wherever it comes in, in both Load and SetParam.
 */
#include "scene/effects/FiGradient.h"

#include "imaging/GradFill.h"
#include "imaging/Mat4.h"
#include "imaging/PqAlpha.h"
#include "imaging/SImage.h"
#include "platform/Archive.h"
#include "scene/SvgEx.h"
#include "scene/effects/FiCommon.h"
#include "scene/effects/FiParams.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A damaged opacity (out of range or NaN) reads as the nearest legal one.
float ClampOpacity(float v) { return v >= 0.0f ? std::min(v, 1.0f) : 0.0f; }

// Shifts a device point by the whole-pixel offset p and leaves z as it is.
Vec3 Moved(const Vec3& v, Point p) { return {v.x + float(p.x), v.y + float(p.y), v.z}; }

} // namespace

FiGradient::FiGradient()
{
    // gd is first emptied and then given exactly two stops, both of opacity 1, at positions 0 and
    // 1.
    gd.Clear();
    gd.AddStop(0.0f, 1.0f, Vec3(0.0f, 0.0f, 240.0f));
    gd.AddStop(1.0f, 1.0f, Vec3(0.0f, 0.0f, 0.0f));
}

int FiGradient::Load(Archive& ar)
{
    // When the version check fails, no field is read and the object keeps its earlier values.
    if (!FiReadVersion(ar, kVersion)) return 0;
    // This field order must match Store exactly, or every later field reads shifted.
    ar >> fill >> color >> gd >> opacity >> angle >> scale >> horg >> vorg;
    // A stored 1.7 reads as 1, and a NaN or a negative value reads as 0.
    opacity = ClampOpacity(opacity);
    return 1;
}

void FiGradient::Store(Archive& ar) const
{
    ar << kVersion << fill << color << gd << opacity << angle << scale << horg << vorg;
}

// Only the settings are copied, so dst keeps its own ga, gb and rcont until its next Measure and
// ClipRect.
void FiGradient::CopyTo(FiGradient& dst) const
{
    dst.fill = fill;
    dst.color = color;
    dst.opacity = opacity;
    dst.angle = angle;
    dst.scale = scale;
    dst.horg = horg;
    dst.vorg = vorg;
    dst.gd = gd;
}

bool FiGradient::IsEqual(const FiGradient& o) const
{
    // A solid fill compares only the colour, through FiColorsNear. A gradient ignores the colour
    // and needs angle, scale, both origins and the stops to match exactly.
    return FiEqualWhenVisible(opacity, o.opacity, [&] {
        if (fill != o.fill) return false;
        if (fill == kSolid) return FiColorsNear(color, o.color);
        return angle == o.angle && scale == o.scale && horg == o.horg && vorg == o.vorg && gd == o.gd;
    });
}

template <class Self, class K>
void FiGradient::Keys(Self& s, K& k)
{
    // GetParam drives this list with FiGetKeys and SetParam with FiSetKeys, so a key added here
    // reaches both.
    k.Int("fill", s.fill)
        .Ref("color", s.color)
        .Num("opacity", s.opacity, FiUnit::Percent)
        .Num("angle", s.angle, FiUnit::Degrees)
        .Ref("gd", s.gd)
        .Num("scale", s.scale, FiUnit::Percent)
        .Num("vorg", s.vorg, FiUnit::Percent)
        .Num("horg", s.horg, FiUnit::Percent);
}

int FiGradient::GetParam(const std::string& key, intptr_t* value) const
{
    FiGetKeys k(key, value);
    Keys(*this, k);
    return 1;
}

void FiGradient::SetParam(const std::string& key, intptr_t value)
{
    FiSetKeys k(key, value);
    Keys(*this, k);
    // The clamp runs after every set, whichever key was written.
    opacity = ClampOpacity(opacity);
}

int FiGradient::LoadJson(const Json::Value& value)
{
    if (!value.isObject()) return 0;
    const Json::Value& clr = value["clr"];
    if (!clr.isObject()) return 0;
    Vec3 rgb;
    const char* keys[3] = {"b", "c", "d"};
    for (int i = 0; i < 3; i++) {
        const Json::Value& c = clr[keys[i]];
        // Any missing or non-numeric channel returns 0 before fill or color is touched.
        if (!c.isNumeric()) return 0;
        rgb[i] = static_cast<float>(c.asDouble());
    }
    // Only a complete colour switches the fill to solid and converts the RGB into the stored HSL
    // colour.
    fill = kSolid;
    rgb.RgbToHsl(color);
    return 1;
}

void FiGradient::Measure(float boxw, float boxh, const Mat4& p)
{
    if (fill == kLinear) {
        // For a linear fill, h is the box's half size projected on the direction, times scale. At
        // angle π/2 (c about 0, s = 1), h = boxh·scale and the axis runs from (horg, vorg−h) to
        // (horg, vorg+h).
        const float c = std::cos(angle), s = std::sin(angle);
        const float h = (std::fabs(c) * boxw + std::fabs(s) * boxh) * scale;
        ga = Vec3(horg - h * c, vorg - h * s, 0.0f);
        gb = Vec3(horg + h * c, vorg + h * s, 0.0f);
    } else {
        ga = Vec3(horg, vorg, 0.0f);
        // Any fill other than linear is placed as radial. The rim point lies the half diagonal
        // times scale to the right of the centre, so half sizes 3 and 4 give a radius of 5·scale.
        gb = Vec3(horg + std::sqrt(boxw * boxw + boxh * boxh) * scale, vorg, 0.0f);
    }
    // Both ends are built in the unit frame and only then placed by p.
    ga = p.Apply(ga);
    gb = p.Apply(gb);
}

bool FiGradient::ClipRect(Rect* rclip, const Rect& bounds, const Rect& window)
{
    // rclip is overwritten with the overlap, and rcont keeps the copy that Render tests.
    rclip->IntersectRect(window, bounds);
    rcont = *rclip;
    return !rclip->IsRectEmpty();
}

void FiGradient::Render(SImage& gimg, Point p, const PqAlpha& ai, const Rect& rclip, float o) const
{
    if (rcont.IsRectEmpty() || ai.IsEmpty()) return;
    const Point at = rclip.TopLeft() + p;
    if (fill == kLinear || fill == kRadial) {
        // The axis moves by the same offset as the mask, and the last argument selects the radial
        // form.
        FillGradientMask(gimg, ai, at, gd, Moved(ga, p), Moved(gb, p), o * opacity, kGradReplace,
                         fill == kRadial);
        return;
    }
    // Any other fill value draws as solid. Alpha is o·opacity on 0..255, truncated: o 0.5 and
    // opacity 0.8 give 102, which goes in the top byte above the RGB.
    const uint32_t alpha = static_cast<uint32_t>(std::clamp(o * opacity * 255.0f, 0.0f, 255.0f));
    ai.Draw(gimg, at, alpha << 24 | RgbFromHsl(color), nullptr, PqAlpha::kReplace);
}

int FiGradient::Export(SvgEx* svg, const Rect* bb, float o) const
{
    if (!svg) return 0;
    if (fill == kLinear || fill == kRadial) {
        std::vector<GradStop> stops;
        gd.ExportStops(stops);
        if (fill == kRadial) {
            const float dx = gb.x - ga.x, dy = gb.y - ga.y;
            // The SVG radius is the distance from the centre ga to the rim point gb.
            svg->radgrad(ga.x, ga.y, std::sqrt(dx * dx + dy * dy));
        } else {
            svg->lingrad(ga.x, ga.y, gb.x, gb.y);
        }
        // Each stop's own opacity is scaled by the layer opacity o and by the fill's opacity.
        for (const GradStop& s : stops) svg->stop(s.pos, s.color, o * s.opacity * opacity);
        svg->gfill(bb);
        return 0;
    }
    // Fill values other than linear and radial export as a solid fill, with the colour converted
    // to RGB.
    Vec3 rgb;
    color.HslToRgb(rgb);
    svg->fill(bb, rgb, o * opacity);
    return 0;
}
