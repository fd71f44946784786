/*
 * Reads an old object record in a fixed order: the outer version, the base part through
 * ReadOldBase, then the outer fields. Each version number decides which fields exist and whether
 * sizes are stored as floats or integers.
 */
#include "scene/OldObjReader.h"

#include "platform/Archive.h"

namespace {

float SizeField(Archive& ar, bool asFloat)
{
    return asFloat ? ar.ReadFloat() : static_cast<float>(ar.ReadInt());
}

// The oldest files kept the font name as a count and bytes shifted by their index.
int ReadShiftedName(Archive& ar, std::string& name)
{
    const int32_t n = ar.ReadInt();
    // The count is checked against the bytes left before the string is sized, so a damaged count
    // cannot allocate beyond the archive.
    if (n < 0 || static_cast<size_t>(n) > ar.Remaining()) return 0;
    name.assign(static_cast<size_t>(n), '\0');
    if (n > 0) ar.Read(name.data(), name.size());
    // Byte i loses i, wrapping modulo 256: index 0 is kept as read, and a byte 0x44 at index 3
    // reads back as 0x41.
    for (int32_t i = 0; i < n; i++)
        name[static_cast<size_t>(i)] = static_cast<char>(static_cast<uint8_t>(name[static_cast<size_t>(i)]) - i);
    return 1;
}

// The base part: text, size, fill, stroke, shadow, gradient, font and perhaps an outline.
int ReadOldBase(Archive& ar, PqOldObj& r)
{
    const int32_t version = ar.ReadInt();
    if (version < 0 || version > kOldBaseVersion) return 0;
    ar >> r.kind >> r.text >> r.hstretch;
    r.height = SizeField(ar, version >= 3);
    r.width = SizeField(ar, version >= 3);
    ar >> r.spacing >> r.rotation >> r.flagA >> r.flip >> r.flagB >> r.rotated >> r.color;
    ar >> r.strokeon >> r.shadowon >> r.shadowsize >> r.strokeparam >> r.strokewidth >> r.strokecolor;
    ar >> r.shadowangle >> r.shadowdist >> r.shadowparam >> r.shadowcolor;
    ar >> r.gradon >> r.gradangle >> r.gradcolor1 >> r.gradcolor2 >> r.gradopacity1 >> r.gradopacity2;
    if (version >= 1) ar >> r.font;
    else if (!ReadShiftedName(ar, r.font)) return 0;
    // Records before version 2 have no flags field, so their flags read as 0.
    r.fontflags = version >= 2 ? ar.ReadInt() : 0;
    if (r.kind == kOldOutlineKind && !r.outline.Read(ar)) return 0;
    return 1;
}

} // namespace

int ReadOldObj(Archive& ar, PqOldObj& r)
{
    const int32_t outer = ar.ReadInt();
    if (outer < 0 || outer > kOldOuterVersion) return 0;
    if (!ReadOldBase(ar, r)) return 0;
    ar >> r.refname;
    // Outer version 0 stores the position and both extras as integers and version 1 as floats,
    // whatever the base version was.
    const bool floats = outer >= 1;
    r.posx = SizeField(ar, floats);
    r.posy = SizeField(ar, floats);
    r.extra1 = SizeField(ar, floats);
    r.extra2 = SizeField(ar, floats);
    ar >> r.objtype;
    return 1;
}
