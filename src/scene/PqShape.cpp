// The shape's copies, comparisons, records and outline operations.
#include "scene/PqShape.h"

#include "imaging/Veri.h"
#include "platform/Archive.h"
#include "platform/Str.h"
#include "scene/effects/FiCommon.h"

#include <json/json.h>

#include <algorithm>

namespace {

// A loaded or set value kept within [lo, hi]; a damaged NaN reads as def.
float Clamped(float v, float lo, float hi, float def)
{
    if (!(v == v)) return def;
    return std::clamp(v, lo, hi);
}

} // namespace

PqShape::PqShape() { type = PQO_SHAPE; }

PqShape::~PqShape() = default;

void PqShape::CopyStyles(const PqObj* src)
{
    if (!VERI_T("(_src->type==0)||(_src->type==1)", src && (src->type == PQO_TEXT || src->type == PQO_SHAPE)))
        return;
    const PqShape* s = dynamic_cast<const PqShape*>(src);
    if (!s) return;
    PqObj::CopyStyles(src);
    s->grad.CopyTo(grad);
    s->emboss.CopyTo(emboss);
    s->outshad.CopyTo(outshad);
    s->inshad.CopyTo(inshad);
    s->stroke.CopyTo(stroke);
    s->outglow.CopyTo(outglow);
    s->inglow.CopyTo(inglow);
    Invalidate();
}

PqObj* PqShape::FirstShape() { return this; }

void PqShape::CopyShapeTo(PqShape* d) const
{
    PqObj::CopyTo(d);
    outline.CopyTo(&d->outline);
    grad.CopyTo(d->grad);
    emboss.CopyTo(d->emboss);
    outshad.CopyTo(d->outshad);
    inshad.CopyTo(d->inshad);
    stroke.CopyTo(d->stroke);
    outglow.CopyTo(d->outglow);
    inglow.CopyTo(d->inglow);
    d->opacity = opacity;
    d->blur = blur;
    d->embolden = embolden;
    d->rclip.SetRectEmpty();
    d->rbounds.SetRectEmpty();
    d->ol.Free();
}

void PqShape::CopyTo(PqObj* dst) const
{
    if (PqShape* d = dynamic_cast<PqShape*>(dst)) CopyShapeTo(d);
}

int PqShape::StylesEqual(const PqObj* o) const
{
    const PqShape* s = dynamic_cast<const PqShape*>(o);
    if (!s) return 0;
    return grad.IsEqual(s->grad) && emboss.IsEqual(s->emboss) && outshad.IsEqual(s->outshad) &&
           inshad.IsEqual(s->inshad) && stroke.IsEqual(s->stroke) && outglow.IsEqual(s->outglow) &&
           inglow.IsEqual(s->inglow);
}

int PqShape::IsEqual(const PqObj* o) const
{
    const PqShape* s = dynamic_cast<const PqShape*>(o);
    if (!s || !PqObj::IsEqual(o) || !StylesEqual(o)) return 0;
    return outline.IsEqual(s->outline) && opacity == s->opacity && blur == s->blur && embolden == s->embolden;
}

int PqShape::Load(Archive& ar)
{
    if (!PqObj::Load(ar)) return 0;
    if (!FiReadVersion(ar, kShapeVersion)) return 0;
    ar >> opacity >> blur >> embolden;
    opacity = Clamped(opacity, 0.0f, 1.0f, 1.0f);
    blur = Clamped(blur, 0.0f, kMaxBlur, 0.0f);
    embolden = Clamped(embolden, -kMaxEmbolden, kMaxEmbolden, 0.0f);
    outline.Free();
    cached = 0;
    if (!outline.Read(ar)) return 0;
    return grad.Load(ar) && emboss.Load(ar) && outshad.Load(ar) && inshad.Load(ar) && stroke.Load(ar) &&
                   outglow.Load(ar) && inglow.Load(ar)
               ? 1
               : 0;
}

int PqShape::Store(Archive& ar)
{
    if (!PqObj::Store(ar)) return 0;
    ar << kShapeVersion << opacity << blur << embolden;
    outline.Write(ar);
    grad.Store(ar);
    emboss.Store(ar);
    outshad.Store(ar);
    inshad.Store(ar);
    stroke.Store(ar);
    outglow.Store(ar);
    inglow.Store(ar);
    return 1;
}

int PqShape::LoadJson(const Json::Value& value)
{
    if (!value.isObject()) return 0;
    outline.Free();
    cached = 0;
    if (!outline.LoadJson(value["d"]) || !grad.LoadJson(value)) return 0;
    // The JSON outline is in the coordinates that "m" maps into the document; through the
    // unit frame the stored placement reproduces that mapping.
    Mat4 affine;
    const Json::Value& m = value["m"];
    if (!m.isNull() && !affine.LoadJson(m)) return 0;
    Mat4 u;
    outline.GetUnitMatrix(u, &boxw, &boxh);
    matrix = affine * u.Invert();
    return 1;
}

void PqShape::Dump(std::string& text, int full) const
{
    if (full) DumpHead(text);
    text += "ol:[";
    for (int i = 0; i < outline.NumPoints(); i++)
        text += FormatC("%ld %ld %d,", static_cast<long>(outline.ft.points[i].x),
                        static_cast<long>(outline.ft.points[i].y), outline.Tag(i) & 3);
    text += "]";
    if (!full) return;
    text += FormatC(",fs:{e:%d,s:%d,w:%.2f,o:%.2f},", stroke.enable, stroke.style, static_cast<double>(stroke.size),
                    static_cast<double>(stroke.opacity));
    text += FormatC("fg:{f:%d,o:%.2f}\n", grad.fill, static_cast<double>(grad.opacity));
}

PqOutline* PqShape::GetOutline() const
{
    if (ol.IsEmpty()) return nullptr;
    PqOutline* o = new PqOutline;
    ol.CopyTo(o);
    return o;
}

int PqShape::LoadShape(PqOutline* dst) const
{
    outline.CopyTo(dst);
    return 0;
}

void PqShape::SetOutline(const PqOutline& o)
{
    o.CopyTo(&outline);
    Invalidate();
}
