// The shape's vector export. Effects that lie inside the shape (gloss, inner shadow, inner
// glow, emboss, an inside stroke) need a clip group with the shape's outline; then the fill
// paints the outline's bounds inside it. Without them the fill paints the outline itself.
#include "scene/PqShape.h"

#include "imaging/Veri.h"
#include "scene/SvgEx.h"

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
    const bool clip = glitter.enable || inshad.enable || inglow.enable || emboss.enable ||
                      (stroke.enable && stroke.style == FiStroke::kInside) || base;
    ExportBody(svg, clip);
    return ExportEnd(svg, clip, base);
}

int PqShape::ExportBody(SvgEx* svg, bool clip)
{
    VERI_EC_T("outshad.Export(cr,svg,ol,opacity)", outshad.Export(svg, ol, opacity));
    VERI_EC_T("outglow.Export(cr,svg,opacity)", outglow.Export(svg, opacity));
    if (stroke.enable && stroke.style == FiStroke::kOutside)
        VERI_EC_T("stroke.Export(cr,svg,opacity)", stroke.Export(svg, opacity));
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
    if (layer) svg->egroup();
    if (inshad.enable || inglow.enable || emboss.enable) {
        SImage si;
        si.Create(bb.Width(), bb.Height(), 0);
        VERI_EC_T("inshad.ExportCr(si,ol,opacity)", inshad.ExportCr(si, ol, opacity));
        VERI_EC_T("inglow.ExportCr(si,ol,opacity)", inglow.ExportCr(si, ol, opacity));
        VERI_EC_T("emboss.ExportCr(si,ol,opacity)", emboss.ExportCr(si, ol, opacity));
        VERI_EC_T("svg->image(si,bb.left,bb.top)", svg->image(si, bb.left, bb.top));
    }
    return 0;
}

int PqShape::ExportEnd(SvgEx* svg, bool clip, bool base)
{
    // A mask group's base leaves its clip group open for the group's other children.
    if (clip && !base) svg->eclip();
    if (stroke.enable && stroke.style == FiStroke::kCenter)
        VERI_EC_T("stroke.Export(cr,svg,opacity)", stroke.Export(svg, opacity));
    return 0;
}
