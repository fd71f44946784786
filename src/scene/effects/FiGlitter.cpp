/*
 * Reads, writes, copies and compares the gloss settings, and converts them to and from the style
 * form's units. The stored record keeps only the opacity from tint, followed by the rotation,
 * gradient and four curve points. Copies and comparisons cover settings alone, never the placement
 * that Measure builds.
 */
#include "scene/effects/FiGlitter.h"

#include "platform/Archive.h"
#include "platform/Str.h"
#include "scene/IRound.h"

#include <bit>

int FiGlitter::Load(Archive& ar)
{
    // Compared unsigned: a damaged negative version is as unknown as a newer one.
    const uint32_t version = static_cast<uint32_t>(ar.ReadInt());
    // The record is refused before any field is read, so the object keeps its current settings.
    if (version > static_cast<uint32_t>(kVersion)) return 0;
    ar >> enable >> tint.z >> rotate >> grad >> grada;
    for (Vec3& p : pts) ar >> p;
    // Older records kept the opacity as 0..1.
    if (version < 2) tint.z *= 240.0f;
    return 1;
}

void FiGlitter::Store(Archive& ar) const
{
    ar << kVersion << enable << tint.z << rotate << grad << grada;
    for (const Vec3& p : pts) ar << p;
}

void FiGlitter::CopyTo(FiGlitter& dst) const
{
    dst.enable = enable;
    dst.tint = tint;
    dst.rotate = rotate;
    dst.grad = grad;
    dst.grada = grada;
    for (int i = 0; i < 4; i++) dst.pts[i] = pts[i];
}

bool FiGlitter::IsEqual(const FiGlitter& o) const
{
    if (enable != o.enable || tint.z != o.tint.z || rotate != o.rotate || grad != o.grad ||
        grada != o.grada)
        return false;
    // The points are compared bit for bit.
    auto same = [](float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); };
    for (int i = 0; i < 4; i++)
        if (!same(pts[i].x, o.pts[i].x) || !same(pts[i].y, o.pts[i].y) || !same(pts[i].z, o.pts[i].z))
            return false;
    return true;
}

int FiGlitter::GetParam(const std::string& key, intptr_t* value)
{
    // An unknown key leaves *value untouched; the return is always the enable flag.
    if (EqualsNoCase(key, "enable")) *value = enable;
    else if (EqualsNoCase(key, "shape")) *value = reinterpret_cast<intptr_t>(pts);
    else if (EqualsNoCase(key, "opacity")) *value = IROUND(tint.z / 2.4);
    else if (EqualsNoCase(key, "rotate")) *value = IROUND(rotate);
    else if (EqualsNoCase(key, "grad")) *value = IROUND(grad * 100.0f);
    else if (EqualsNoCase(key, "grada")) *value = IROUND(grada);
    return enable;
}

void FiGlitter::SetParam(const std::string& key, intptr_t value)
{
    const float v = static_cast<float>(value);
    if (EqualsNoCase(key, "enable")) {
        enable = static_cast<int32_t>(value);
    } else if (EqualsNoCase(key, "shape")) {
        // A null address leaves the points as they are; otherwise four points are read from it.
        if (value) {
            const Vec3* src = reinterpret_cast<const Vec3*>(value);
            for (int i = 0; i < 4; i++) pts[i] = src[i];
        }
    } else if (EqualsNoCase(key, "opacity")) {
        // The inverse of the getter: 50 % becomes 120.
        tint.z = static_cast<float>(v * 2.4);
    } else if (EqualsNoCase(key, "rotate")) {
        rotate = v;
    } else if (EqualsNoCase(key, "grad")) {
        grad = v / 100.0f;
    } else if (EqualsNoCase(key, "grada")) {
        grada = v;
    }
}
