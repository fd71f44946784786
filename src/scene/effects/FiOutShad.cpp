/*
 * Stores, copies, compares and exposes by key the drop shadow's settings. A set resets the device
 * size, angle and distance to the raw ones. Inflate grows a rectangle by dsize with a factor its
 * caller picks.
 */
#include "scene/effects/FiOutShad.h"

#include "platform/Archive.h"
#include "scene/effects/FiCommon.h"
#include "scene/effects/FiParams.h"

int FiOutShad::Load(Archive& ar)
{
    if (!FiReadVersion(ar, kVersion)) return 0;
    // The order is enable, color, opacity, size, spread, distance, angle, and it must match Store.
    ar >> enable >> color >> opacity >> size >> spread >> distance >> angle;
    return 1;
}

void FiOutShad::Store(Archive& ar) const
{
    ar << kVersion << enable << color << opacity << size << spread << distance << angle;
}

void FiOutShad::CopyTo(FiOutShad& dst) const
{
    dst.enable = enable;
    dst.color = color;
    dst.opacity = opacity;
    dst.size = size;
    dst.spread = spread;
    dst.distance = distance;
    dst.angle = angle;
}

bool FiOutShad::IsEqual(const FiOutShad& o) const
{
    // FiEqualWhenOn takes both enable flags and opacities. The lambda checks the colour, size,
    // spread, distance and angle.
    return FiEqualWhenOn(enable, o.enable, opacity, o.opacity, [&] {
        return FiColorsNear(color, o.color) && size == o.size && spread == o.spread &&
               distance == o.distance && angle == o.angle;
    });
}

template <class Self, class K>
void FiOutShad::Keys(Self& s, K& k)
{
    k.Int("enable", s.enable)
        .Ref("color", s.color)
        .Num("opacity", s.opacity, FiUnit::Percent)
        .Num("size", s.size, FiUnit::Quarter)
        .Num("spread", s.spread, FiUnit::Plain)
        .Num("distance", s.distance, FiUnit::Plain)
        .Num("angle", s.angle, FiUnit::Degrees);
}

int FiOutShad::GetParam(const std::string& key, intptr_t* value) const
{
    FiGetKeys k(key, value);
    Keys(*this, k);
    // Returns the enable flag, whatever the key.
    return enable;
}

void FiOutShad::SetParam(const std::string& key, intptr_t value)
{
    FiSetKeys k(key, value);
    Keys(*this, k);
    // Only dsize, dangle and ddist are reset, and the offsets dx and dy keep their last measured
    // values.
    dsize = size;
    dangle = angle;
    ddist = distance;
}

// k comes from the caller, unlike the fixed factors of the other effects.
void FiOutShad::Inflate(Rect& r, int k) const { FiInflate(r, dsize, k); }
