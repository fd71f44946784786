/*
 * Stores, copies, compares and exposes by key the outer glow's settings. The outline ol and the
 * device radius come from Measure, not from anything here.
 */
#include "scene/effects/FiOutGlow.h"

#include "platform/Archive.h"
#include "scene/effects/FiCommon.h"
#include "scene/effects/FiParams.h"

int FiOutGlow::Load(Archive& ar)
{
    if (!FiReadVersion(ar, kVersion)) return 0;
    // A failed version check reads nothing and returns 0. Otherwise the fields are read in Store's
    // order.
    ar >> enable >> color >> opacity >> size >> spread;
    return 1;
}

void FiOutGlow::Store(Archive& ar) const
{
    ar << kVersion << enable << color << opacity << size << spread;
}

void FiOutGlow::CopyTo(FiOutGlow& dst) const
{
    dst.enable = enable;
    dst.color = color;
    dst.opacity = opacity;
    dst.size = size;
    dst.spread = spread;
}

bool FiOutGlow::IsEqual(const FiOutGlow& o) const
{
    return FiEqualWhenOn(enable, o.enable, opacity, o.opacity,
                         [&] { return FiColorsNear(color, o.color) && size == o.size && spread == o.spread; });
}

template <class Self, class K>
void FiOutGlow::Keys(Self& s, K& k)
{
    k.Int("enable", s.enable)
        .Ref("color", s.color)
        .Num("opacity", s.opacity, FiUnit::Percent)
        .Num("size", s.size, FiUnit::Quarter)
        .Num("spread", s.spread, FiUnit::Plain);
}

int FiOutGlow::GetParam(const std::string& key, intptr_t* value) const
{
    FiGetKeys k(key, value);
    Keys(*this, k);
    // Returns the enable flag, whatever the key.
    return enable;
}

void FiOutGlow::SetParam(const std::string& key, intptr_t value)
{
    FiSetKeys k(key, value);
    // Unlike the inner effects and the drop shadow, a set leaves dsize untouched, so it changes
    // only in Measure, which also rebuilds ol.
    Keys(*this, k);
}

// Passes 2 with dsize to FiInflate, where the inner glow and the inner shadow pass 3.
void FiOutGlow::Inflate(Rect& r) const { FiInflate(r, dsize, 2); }
