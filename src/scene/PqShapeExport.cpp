// The shape's vector export. Effects that lie inside the shape (gloss, inner shadow, inner
// glow, emboss, an inside stroke) need a clip group with the shape's outline; then the fill
// paints the outline's bounds inside it. Without them the fill paints the outline itself.
// The emboss lights and shades everything the shape drew, its strokes included: a stroke
// band outside the outline gets the same shading in a clip group of its own.
#include "scene/PqShape.h"

#include "imaging/GradData.h"
#include "imaging/PqAlpha.h"
#include "imaging/SImage.h"
#include "imaging/Veri.h"
#include "scene/IRound.h"
#include "scene/SvgEx.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Clears the pixels of si (placed at device position at) that no viewer sees: those outside
// the clip outline, and those that cover, drawn opaque over them later, hides. Transparent
// pixels keep the embedded picture small.
void ClearHidden(SImage& si, Point at, PqOutline& clip, PqOutline* cover)
{
    PqAlpha inside, hidden;
    if (!si.IsValid() || !inside.Init(si.w, si.h)) return;
    if (VERI_EC_T("clip.Render(ai,at)", clip.Render(inside, at)) != 0) return;
    const bool cut = cover && hidden.Init(si.w, si.h) && VERI_EC_T("cover->Render(ai,at)", cover->Render(hidden, at)) == 0;
    for (int y = 0; y < si.h; y++) {
        uint32_t* px = si.buf + size_t(y) * size_t(si.w);
        const uint8_t* in = inside.Row(y);
        const uint8_t* out = cut ? hidden.Row(y) : nullptr;
        for (int x = 0; x < si.w; x++)
            if (in[x] == 0 || (out && out[x] == 255)) px[x] = 0;
    }
}

}  // namespace

int PqShape::Export(SvgEx* svg)
{
    if (!svg) return 0;
    const bool base = maskbase != 0;
    maskbase = 0;
    if (empty || ol.IsEmpty()) {
        // A mask group's base with nothing to show still opens its clip group: an empty clip
        // path hides what the group draws inside it.
        if (base) svg->bclip();
        return 0;
    }
    if (!base && IROUND(blur) > 0 && BlursAsFilter()) return ExportBlurred(svg);
    const bool clip = glitter.enable || inshad.enable || inglow.enable || emboss.enable ||
                      (stroke.enable && stroke.style == FiStroke::kInside) || base;
    ExportBody(svg, clip);
    return ExportEnd(svg, clip, base);
}

bool PqShape::BlursAsFilter() const
{
    // The raster blurs the coverage that every inner effect and the outer shadow read, but not
    // the stroke or the glow: only a plain fill blurs as one element does.
    return !(glitter.enable || inshad.enable || inglow.enable || emboss.enable || stroke.enable || outshad.enable ||
             outglow.enable);
}

int PqShape::ExportBlurred(SvgEx* svg)
{
    // The raster's two box passes of 2r+1 have the variance of a Gaussian of this deviation;
    // the filter's area is the blurred bounds, so a wide blur is not cut at the writer's
    // default margin.
    const float r = static_cast<float>(IROUND(blur));
    svg->bblur(std::sqrt(2.0f * r * (r + 1.0f) / 3.0f), rect);
    VERI_EC_T("ol.Export(NULL,svg)", ol.Export(svg));
    VERI_EC_T("grad.Export(cr,svg,NULL,opacity)", grad.Export(svg, nullptr, opacity));
    svg->egroup();
    return 0;
}

float PqShape::FillAlpha() const
{
    // A gradient counts with the mean of its stops' opacities.
    float a = grad.opacity;
    if (grad.fill == FiGradient::kLinear || grad.fill == FiGradient::kRadial) {
        std::vector<GradStop> stops;
        grad.gd.ExportStops(stops);
        float sum = 0;
        for (const GradStop& s : stops) sum += s.opacity;
        if (!stops.empty()) a *= sum / static_cast<float>(stops.size());
    }
    return std::clamp(a, 0.0f, 1.0f);
}

int PqShape::ExportStrokeEmboss(SvgEx* svg)
{
    if (!emboss.enable || !stroke.enable || stroke.ol.IsEmpty()) return 0;
    Rect sb;
    stroke.ol.GetBounds(sb, 0);
    SImage si;
    if (!si.Create(sb.Width(), sb.Height(), 0)) return 0;
    // Weighed by the band's alpha: a translucent band is lit as little as the raster lights it.
    const float light = opacity * std::clamp(opacity * stroke.opacity, 0.0f, 1.0f);
    VERI_EC_T("emboss.ExportAt(si,sb.TopLeft(),ol,opacity)", emboss.ExportAt(si, sb.TopLeft(), ol, light));
    // An outside band lies under the fill: where an opaque fill covers it, its light is hidden.
    const bool under = stroke.style == FiStroke::kOutside && opacity >= 1.0f && FillAlpha() >= 1.0f;
    ClearHidden(si, sb.TopLeft(), stroke.ol, under ? &ol : nullptr);
    VERI_EC_T("stroke.ol.Export(NULL,svg)", stroke.ol.Export(svg));
    svg->bclip();
    VERI_EC_T("svg->image(si,sb.left,sb.top)", svg->image(si, sb.left, sb.top));
    svg->eclip();
    return 0;
}

int PqShape::ExportInner(SvgEx* svg, bool effects, bool lit)
{
    effects = effects && (inshad.enable || inglow.enable);
    lit = lit && emboss.enable;
    if (!effects && !lit) return 0;
    Rect bb;
    ol.GetBounds(bb, 0);
    SImage si;
    si.Create(bb.Width(), bb.Height(), 0);
    if (effects) {
        VERI_EC_T("inshad.ExportCr(si,ol,opacity)", inshad.ExportCr(si, ol, opacity));
        VERI_EC_T("inglow.ExportCr(si,ol,opacity)", inglow.ExportCr(si, ol, opacity));
    }
    // The shading layer is exact over an opaque fill; over a translucent fill colour it is
    // weighed by the fill's alpha, as the raster lights only what the fill covers.
    if (lit) VERI_EC_T("emboss.ExportCr(si,ol,opacity)", emboss.ExportCr(si, ol, opacity * FillAlpha()));
    ClearHidden(si, bb.TopLeft(), ol, nullptr);
    VERI_EC_T("svg->image(si,bb.left,bb.top)", svg->image(si, bb.left, bb.top));
    return 0;
}

int PqShape::ExportBody(SvgEx* svg, bool clip)
{
    VERI_EC_T("outshad.Export(cr,svg,ol,opacity)", outshad.Export(svg, ol, opacity));
    VERI_EC_T("outglow.Export(cr,svg,opacity)", outglow.Export(svg, opacity));
    if (stroke.enable && stroke.style == FiStroke::kOutside) {
        VERI_EC_T("stroke.Export(cr,svg,opacity)", stroke.Export(svg, opacity));
        // Under the fill: only the band's part outside the outline shows.
        VERI_EC_T("ExportStrokeEmboss(svg)", ExportStrokeEmboss(svg));
    }
    VERI_EC_T("ol.Export(NULL,svg)", ol.Export(svg));
    if (clip) svg->bclip();
    Rect bb;
    ol.GetBounds(bb, 0);
    // The raster draws the gloss and an inside stroke over the fill keeping the fill's alpha:
    // they change its colour, never add to its coverage. Over a translucent fill that is an
    // opaque fill and its effects composed as one layer of the shape's opacity.
    const bool layer = clip && opacity < 1.0f;
    if (layer) svg->bgroup(opacity);
    VERI_EC_T("grad.Export(cr,svg,no_clip?NULL:&bb,opacity)",
              grad.Export(svg, clip ? &bb : nullptr, layer ? 1.0f : opacity));
    VERI_EC_T("glitter.Export(cr,svg,opacity)", glitter.Export(svg, opacity));
    if (stroke.enable && stroke.style == FiStroke::kInside)
        VERI_EC_T("stroke.Export(cr,svg,opacity)", stroke.Export(svg, opacity));
    // The emboss keeps the alpha of what it shades: in the layer, over the fill drawn opaque,
    // it does. The inner effects add to a translucent fill's coverage, so they lie over the
    // layer, and there they go unshaded.
    if (layer) {
        VERI_EC_T("ExportInner(svg,false,true)", ExportInner(svg, false, true));
        svg->egroup();
    }
    VERI_EC_T("ExportInner(svg,true,!layer)", ExportInner(svg, true, !layer));
    return 0;
}

int PqShape::ExportEnd(SvgEx* svg, bool clip, bool base)
{
    // A mask group's base leaves its clip group open for the group's other children.
    if (clip && !base) svg->eclip();
    if (stroke.enable && stroke.style == FiStroke::kCenter) {
        VERI_EC_T("stroke.Export(cr,svg,opacity)", stroke.Export(svg, opacity));
        VERI_EC_T("ExportStrokeEmboss(svg)", ExportStrokeEmboss(svg));
    }
    return 0;
}
