/*
 * Stores, copies, compares and exposes by key the inner shadow's settings. The device values
 * dsize, dangle and ddist are reset here on every set, and Inflate reads dsize.
 */
#include "scene/effects/FiInShad.h"

#include "platform/Archive.h"
#include "scene/effects/FiCommon.h"
#include "scene/effects/FiParams.h"

int FiInShad::Load(Archive& ar)
{
    if (!FiReadVersion(ar, kVersion)) return 0;
    // The order is enable, color, opacity, size, choke, distance, angle, and it must match Store.
    ar >> enable >> color >> opacity >> size >> choke >> distance >> angle;
    return 1;
}

void FiInShad::Store(Archive& ar) const
{
    ar << kVersion << enable << color << opacity << size << choke << distance << angle;
}

void FiInShad::CopyTo(FiInShad& dst) const
{
    dst.enable = enable;
    dst.color = color;
    dst.opacity = opacity;
    dst.size = size;
    dst.choke = choke;
    dst.distance = distance;
    dst.angle = angle;
}

bool FiInShad::IsEqual(const FiInShad& o) const
{
    // Comparison goes through FiEqualWhenOn with both enable flags and opacities. The lambda
    // checks the colour and the four shape values.
    return FiEqualWhenOn(enable, o.enable, opacity, o.opacity, [&] {
        return FiColorsNear(color, o.color) && size == o.size && choke == o.choke &&
               distance == o.distance && angle == o.angle;
    });
}

template <class Self, class K>
void FiInShad::Keys(Self& s, K& k)
{
    k.Int("enable", s.enable)
        .Ref("color", s.color)
        .Num("opacity", s.opacity, FiUnit::Percent)
        .Num("size", s.size, FiUnit::Quarter)
        .Num("choke", s.choke, FiUnit::Plain)
        .Num("distance", s.distance, FiUnit::Plain)
        .Num("angle", s.angle, FiUnit::Degrees);
}

int FiInShad::GetParam(const std::string& key, intptr_t* value) const
{
    FiGetKeys k(key, value);
    Keys(*this, k);
    // Returns the enable flag, whatever the key.
    return enable;
}

void FiInShad::SetParam(const std::string& key, intptr_t value)
{
    FiSetKeys k(key, value);
    Keys(*this, k);
    // All three device values fall back to the raw settings, so Inflate uses the unscaled size
    // until Measure runs.
    dsize = size;
    dangle = angle;
    ddist = distance;
}

// Passes 3 with dsize to FiInflate.
void FiInShad::Inflate(Rect& r) const { FiInflate(r, dsize, 3); }
