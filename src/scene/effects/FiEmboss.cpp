/*
 * Reads, writes, copies and compares the emboss settings, and maps property keys onto them. One
 * key table, Keys, serves both the getter and the setter. Only the settings travel through the
 * record, copies and comparisons. SetParam also refreshes the device values, which Measure later
 * derives from the transform.
 */
#include "scene/effects/FiEmboss.h"

#include "platform/Archive.h"
#include "scene/effects/FiCommon.h"
#include "scene/effects/FiParams.h"

int FiEmboss::Load(Archive& ar)
{
    if (!FiReadVersion(ar, kVersion)) return 0;
    // The record keeps the soften before the angle.
    ar >> enable >> depth >> size >> soften >> angle >> contour;
    return 1;
}

void FiEmboss::Store(Archive& ar) const
{
    // The store writes the same field order that Load reads, soften before angle.
    ar << kVersion << enable << depth << size << soften << angle << contour;
}

void FiEmboss::CopyTo(FiEmboss& dst) const
{
    // Only the settings are copied; the device values and rcont stay with dst.
    dst.enable = enable;
    dst.depth = depth;
    dst.size = size;
    dst.angle = angle;
    dst.soften = soften;
    dst.contour = contour;
}

bool FiEmboss::IsEqual(const FiEmboss& o) const
{
    return FiEqualWhenOn(enable, o.enable, [&] {
        return depth == o.depth && size == o.size && angle == o.angle && soften == o.soften &&
               contour == o.contour;
    });
}

template <class Self, class K>
void FiEmboss::Keys(Self& s, K& k)
{
    // Self is a const object for the getter and a mutable one for the setter, so one chain of keys
    // serves both.
    k.Int("enable", s.enable)
        .Num("depth", s.depth, FiUnit::Per2_55)
        .Num("size", s.size, FiUnit::Plain)
        .Num("angle", s.angle, FiUnit::Degrees)
        .Num("soften", s.soften, FiUnit::Plain)
        .Int("contour", s.contour);
}

int FiEmboss::GetParam(const std::string& key, intptr_t* value) const
{
    FiGetKeys k(key, value);
    Keys(*this, k);
    return enable;
}

void FiEmboss::SetParam(const std::string& key, intptr_t value)
{
    FiSetKeys k(key, value);
    Keys(*this, k);
    // Until Measure runs again, the device values equal the raw settings, so drawing never sees
    // stale ones.
    dsize = size;
    dangle = angle;
    dblur = soften;
}
