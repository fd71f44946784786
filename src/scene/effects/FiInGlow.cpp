/*
 * Stores, copies, compares and exposes by key the inner glow's settings. Inflate here reads dsize,
 * which Measure scales from size.
 */
#include "scene/effects/FiInGlow.h"

#include "platform/Archive.h"
#include "scene/effects/FiCommon.h"
#include "scene/effects/FiParams.h"

int FiInGlow::Load(Archive& ar)
{
    // A failed version check reads nothing and returns 0.
    if (!FiReadVersion(ar, kVersion)) return 0;
    ar >> enable >> color >> opacity >> size >> choke >> style;
    return 1;
}

void FiInGlow::Store(Archive& ar) const
{
    ar << kVersion << enable << color << opacity << size << choke << style;
}

void FiInGlow::CopyTo(FiInGlow& dst) const
{
    dst.enable = enable;
    dst.color = color;
    dst.opacity = opacity;
    dst.size = size;
    dst.choke = choke;
    dst.style = style;
}

bool FiInGlow::IsEqual(const FiInGlow& o) const
{
    return FiEqualWhenOn(enable, o.enable, opacity, o.opacity, [&] {
        return FiColorsNear(color, o.color) && size == o.size && choke == o.choke && style == o.style;
    });
}

template <class Self, class K>
void FiInGlow::Keys(Self& s, K& k)
{
    k.Int("enable", s.enable)
        .Ref("color", s.color)
        .Num("opacity", s.opacity, FiUnit::Percent)
        .Num("size", s.size, FiUnit::Quarter)
        .Num("choke", s.choke, FiUnit::Plain)
        .Int("style", s.style);
}

int FiInGlow::GetParam(const std::string& key, intptr_t* value) const
{
    FiGetKeys k(key, value);
    Keys(*this, k);
    // Returns the enable flag, whatever the key.
    return enable;
}

void FiInGlow::SetParam(const std::string& key, intptr_t value)
{
    FiSetKeys k(key, value);
    Keys(*this, k);
    // Until Measure runs again, the device radius is the unscaled size.
    dsize = size;
}

// Passes 3 with dsize to FiInflate, the same as the inner shadow, while the outer glow passes 2.
void FiInGlow::Inflate(Rect& r) const { FiInflate(r, dsize, 3); }
