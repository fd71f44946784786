/*
 * Stores, copies, compares and exposes the reflection's four settings. The keys are spelled out
 * here directly, using the same factors as FiUnit's Percent and Per400.
 */
#include "scene/effects/FiReflect.h"

#include "platform/Archive.h"
#include "platform/Str.h"
#include "scene/IRound.h"

int FiReflect::Load(Archive& ar)
{
    // Compared unsigned: a damaged negative version is as unknown as a newer one.
    const uint32_t version = static_cast<uint32_t>(ar.ReadInt());
    if (version > static_cast<uint32_t>(kVersion)) return 0;
    // This must be the same order as Store writes after the version.
    ar >> enable >> opacity >> size >> pos;
    return 1;
}

void FiReflect::Store(Archive& ar) const
{
    ar << kVersion << enable << opacity << size << pos;
}

void FiReflect::CopyTo(FiReflect& dst) const
{
    dst.enable = enable;
    dst.opacity = opacity;
    dst.size = size;
    dst.pos = pos;
}

bool FiReflect::IsEqual(const FiReflect& o) const
{
    // Compared whether on or off: a switched-off reflection still keeps its settings.
    return enable == o.enable && opacity == o.opacity && size == o.size && pos == o.pos;
}

int FiReflect::GetParam(const std::string& key, intptr_t* value) const
{
    // Opacity and size go out in percent and pos in four-hundredths; a pos of 0.1 gives 40.
    if (EqualsNoCase(key, "enable")) *value = enable;
    else if (EqualsNoCase(key, "opacity")) *value = IROUND(opacity * 100.0f);
    else if (EqualsNoCase(key, "size")) *value = IROUND(size * 100.0f);
    else if (EqualsNoCase(key, "pos")) *value = IROUND(pos * 400.0f);
    return enable;
}

void FiReflect::SetParam(const std::string& key, intptr_t value)
{
    const float v = static_cast<float>(value);
    // Enable takes the raw value unconverted; the others divide, so a pos of 40 becomes 0.1.
    if (EqualsNoCase(key, "enable")) enable = static_cast<int32_t>(value);
    else if (EqualsNoCase(key, "opacity")) opacity = v / 100.0f;
    else if (EqualsNoCase(key, "size")) size = v / 100.0f;
    else if (EqualsNoCase(key, "pos")) pos = v / 400.0f;
}
