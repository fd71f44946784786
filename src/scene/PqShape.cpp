// The shape's copies, comparisons, records and outline operations.
#include "scene/PqShape.h"
#include "scene/PqShapeLayers.h"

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
    // NaN is the only value that fails v == v, so it takes def; infinities are clamped to lo or
    // hi.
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
    // A text passes the type check above; this cast lets it through because the text derives from
    // PqShape.
    const PqShape* s = dynamic_cast<const PqShape*>(src);
    if (!s) return;
    PqObj::CopyStyles(src);
    // Only the seven effect records are copied here; the outline, opacity, blur and embolden stay
    // as they are.
    ForEachRecord([&](const char*, auto rec) {
        (s->*rec).CopyTo(this->*rec);
        return true;
    });
    Invalidate();
}

PqObj* PqShape::FirstShape() { return this; }

void PqShape::CopyShapeTo(PqShape* d) const
{
    PqObj::CopyTo(d);
    outline.CopyTo(&d->outline);
    ForEachRecord([&](const char*, auto rec) {
        (this->*rec).CopyTo(d->*rec);
        return true;
    });
    d->opacity = opacity;
    d->blur = blur;
    d->embolden = embolden;
    // The caches of the last update are emptied, so d is measured and drawn again at its next
    // update.
    d->rclip.SetRectEmpty();
    d->rbounds.SetRectEmpty();
    d->ol.Free();
    // What d kept for redrawing one of its effects was drawn from its old settings.
    d->DropKept();
}

void PqShape::CopyTo(PqObj* dst) const
{
    if (PqShape* d = dynamic_cast<PqShape*>(dst)) CopyShapeTo(d);
}

int PqShape::StylesEqual(const PqObj* o) const
{
    const PqShape* s = dynamic_cast<const PqShape*>(o);
    if (!s) return 0;
    // This stops at the first record that differs.
    return ForEachRecord([&](const char*, auto rec) { return (this->*rec).IsEqual(s->*rec) != 0; });
}

int PqShape::IsEqual(const PqObj* o, EqualBy by) const
{
    const PqShape* s = dynamic_cast<const PqShape*>(o);
    if (!s || !PqObj::IsEqual(o, by) || !StylesEqual(o)) return 0;
    // The floats are compared exactly, so any change to a value counts as a difference.
    return outline.IsEqual(s->outline) && opacity == s->opacity && blur == s->blur && embolden == s->embolden;
}

int PqShape::Load(Archive& ar)
{
    // The read order matches Store: the PqObj part, then version, the three settings, the outline,
    // and the seven records in ForEachRecord order.
    if (!PqObj::Load(ar)) return 0;
    if (!FiReadVersion(ar, kShapeVersion)) return 0;
    ar >> opacity >> blur >> embolden;
    // Example: a stored blur of 250 loads as 100, an embolden of -3 as -1, and a NaN opacity as 1.
    opacity = Clamped(opacity, 0.0f, 1.0f, 1.0f);
    blur = Clamped(blur, 0.0f, kMaxBlur, 0.0f);
    embolden = Clamped(embolden, -kMaxEmbolden, kMaxEmbolden, 0.0f);
    // The outline is emptied first, so a read starts from nothing.
    outline.Free();
    Invalidate();
    if (!outline.Read(ar)) return 0;
    return ForEachRecord([&](const char*, auto rec) { return (this->*rec).Load(ar) != 0; });
}

int PqShape::Store(Archive& ar)
{
    if (!PqObj::Store(ar)) return 0;
    ar << kShapeVersion << opacity << blur << embolden;
    outline.Write(ar);
    // Record write results are ignored; the result reflects only the PqObj part.
    ForEachRecord([&](const char*, auto rec) {
        (this->*rec).Store(ar);
        return true;
    });
    return 1;
}

int PqShape::LoadJson(const Json::Value& value)
{
    if (!value.isObject()) return 0;
    outline.Free();
    Invalidate();
    if (!outline.LoadJson(value["d"]) || !grad.LoadJson(value)) return 0;
    // The JSON outline is in the coordinates that "m" maps into the document; through the
    // unit frame the stored placement reproduces that mapping.
    Mat4 affine;
    const Json::Value& m = value["m"];
    if (!m.isNull() && !affine.LoadJson(m)) return 0;
    Mat4 u;
    // This also sets boxw and boxh from the new outline's box.
    outline.GetUnitMatrix(u, &boxw, &boxh);
    matrix = affine * u.Invert();
    return 1;
}

void PqShape::Dump(std::string& text, int full) const
{
    if (full) DumpHead(text);
    text += "ol:[";
    // The base outline is written here, not ol; the tag keeps only its two low bits.
    for (int i = 0; i < outline.NumPoints(); i++)
        text += FormatC("%ld %ld %d,", static_cast<long>(outline.ft.points[i].x),
                        static_cast<long>(outline.ft.points[i].y), outline.Tag(i) & 3);
    text += "]";
    if (!full) return;
    text += FormatC(",fs:{e:%d,s:%d,w:%.2f,o:%.2f},", stroke.enable, stroke.style, static_cast<double>(stroke.size),
                    static_cast<double>(stroke.opacity));
    text += FormatC("fg:{f:%d,o:%.2f}\n", grad.fill, static_cast<double>(grad.opacity));
}

std::unique_ptr<PqOutline> PqShape::GetOutline() const
{
    // This copies ol, the transformed outline of the last update. It is empty before any update
    // and after CopyShapeTo clears it.
    if (ol.IsEmpty()) return nullptr;
    auto o = std::make_unique<PqOutline>();
    ol.CopyTo(o.get());
    return o;
}

void PqShape::SetOutline(const PqOutline& o)
{
    o.CopyTo(&outline);
    // Placement is redone at the next update, since ol and the masks were built from the old
    // outline.
    Invalidate();
}
