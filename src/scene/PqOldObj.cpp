/*
 * Fills a PqOldObj from an old project file: Load reads the outer version, then the base part
 * through LoadBase, then the reference name, the four size fields and the object type. Each part's
 * version chooses the field formats: outer version 1 and up stores sizes as floats, base version 3
 * and up likewise, 1 and up a plain font string, 2 and up font flags. Both return 0 when a version
 * is out of range or a name is refused.
 */
#include "scene/PqOldObj.h"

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
    // A negative count or one past the bytes left is refused before anything is allocated.
    if (n < 0 || static_cast<size_t>(n) > ar.Remaining()) return 0;
    name.assign(static_cast<size_t>(n), '\0');
    if (n > 0) ar.Read(name.data(), name.size());
    for (int32_t i = 0; i < n; i++)
        name[static_cast<size_t>(i)] = static_cast<char>(static_cast<uint8_t>(name[static_cast<size_t>(i)]) - i);
    return 1;
}

} // namespace

int PqOldObj::Load(Archive& ar)
{
    outerversion = ar.ReadInt();
    if (outerversion < 0 || outerversion > kOuterVersion) return 0;
    if (!LoadBase(ar)) return 0;
    ar >> refname;
    const bool floats = outerversion >= 1;
    posx = SizeField(ar, floats);
    posy = SizeField(ar, floats);
    extra1 = SizeField(ar, floats);
    extra2 = SizeField(ar, floats);
    ar >> objtype;
    return 1;
}

int PqOldObj::LoadBase(Archive& ar)
{
    version = ar.ReadInt();
    if (version < 0 || version > kBaseVersion) return 0;
    ar >> kind >> text >> hstretch;
    height = SizeField(ar, version >= 3);
    width = SizeField(ar, version >= 3);
    ar >> spacing >> rotation >> flagA >> flip >> flagB >> rotated >> color;
    ar >> strokeon >> shadowon >> shadowsize >> strokeparam >> strokewidth >> strokecolor;
    ar >> shadowangle >> shadowdist >> shadowparam >> shadowcolor;
    ar >> gradon >> gradangle >> gradcolor1 >> gradcolor2 >> gradopacity1 >> gradopacity2;
    if (version >= 1) ar >> font;
    else if (!ReadShiftedName(ar, font)) return 0;
    fontflags = version >= 2 ? ar.ReadInt() : 0;
    // Only the outline kind carries an outline record after the font fields.
    if (kind == kKindOutline && !outline.Read(ar)) return 0;
    return 1;
}
