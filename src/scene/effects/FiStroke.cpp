/*
 * Provides the stroke's default gradient, its stored record, its comparison and its property keys.
 * Keys lists the nine keys once, and GetParam and SetParam run it with FiGetKeys and FiSetKeys. A
 * key added there therefore becomes both readable and writable. Load and Store share a single
 * field order after the version.
 */
#include "scene/effects/FiStroke.h"

#include "platform/Archive.h"
#include "scene/effects/FiCommon.h"
#include "scene/effects/FiParams.h"

FiStroke::FiStroke()
{
    // Cleared first so that the default gradient holds only the two stops added here.
    gd.Clear();
    gd.AddStop(0.0f, 1.0f, Vec3(0.0f, 0.0f, 0.0f));
    gd.AddStop(1.0f, 1.0f, Vec3(0.0f, 0.0f, 240.0f));
}

int FiStroke::Load(Archive& ar)
{
    if (!FiReadVersion(ar, kVersion)) return 0;
    // Same order as Store; when FiReadVersion fails, no field is read and the record keeps its
    // values.
    ar >> enable >> style >> fill >> opacity >> size >> color >> gd >> gangle >> gscale;
    return 1;
}

void FiStroke::Store(Archive& ar) const
{
    ar << kVersion << enable << style << fill << opacity << size << color << gd << gangle << gscale;
}

void FiStroke::CopyTo(FiStroke& dst) const
{
    dst.enable = enable;
    dst.style = style;
    dst.fill = fill;
    dst.opacity = opacity;
    dst.size = size;
    dst.color = color;
    dst.gd = gd;
    dst.gangle = gangle;
    dst.gscale = gscale;
}

bool FiStroke::IsEqual(const FiStroke& o) const
{
    return FiEqualWhenOn(enable, o.enable, opacity, o.opacity, [&] {
        // Style, size and fill are compared in every case. After that, a solid stroke compares
        // only its colour (as near, not exact) and a gradient stroke compares only its gradient
        // fields, so unused settings never make two strokes differ.
        if (style != o.style || size != o.size || fill != o.fill) return false;
        if (fill == 0) return FiColorsNear(color, o.color);
        return gangle == o.gangle && gscale == o.gscale && gd == o.gd;
    });
}

template <class Self, class K>
void FiStroke::Keys(Self& s, K& k)
{
    // Form values are in these units; a gangle of π/2 gives 90 and a gscale of 1.0 gives 100.
    k.Int("enable", s.enable)
        .Int("style", s.style)
        .Num("opacity", s.opacity, FiUnit::Percent)
        .Num("size", s.size, FiUnit::Plain)
        .Int("fill", s.fill)
        .Ref("color", s.color)
        .Ref("gd", s.gd)
        .Num("gangle", s.gangle, FiUnit::Degrees)
        .Num("gscale", s.gscale, FiUnit::Percent);
}

int FiStroke::GetParam(const std::string& key, intptr_t* value) const
{
    FiGetKeys k(key, value);
    Keys(*this, k);
    // Answers the enable flag whether or not any key matched.
    return enable;
}

void FiStroke::SetParam(const std::string& key, intptr_t value)
{
    FiSetKeys k(key, value);
    Keys(*this, k);
}
