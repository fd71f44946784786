// The document's payload: magic, version, header, the picture section, the object tree; and
// the older layouts whose objects are converted on reading.
#include "scene/PqSceneHolder.h"

#include <algorithm>

#include "imaging/BitmapMan.h"
#include "imaging/Veri.h"
#include "platform/Archive.h"
#include "platform/Str.h"
#include "scene/BitmapIds.h"
#include "scene/OldObjReader.h"
#include "scene/StBase.h"

namespace {

// A fixed canvas is drawn at its size, so it must be one. A free canvas is as large as its
// objects and its stored size only remembers the last measure of them, which is 0 by 0 for an
// empty document: any value is taken, brought into the range a fixed canvas would accept.
bool SizeOk(int32_t fixed, int32_t& w, int32_t& h)
{
    constexpr int32_t most = PqSceneHolder::kMaxSide;
    if (fixed == 1) return w >= 1 && w <= most && h >= 1 && h <= most;
    w = std::clamp(w, 0, most);
    h = std::clamp(h, 0, most);
    return true;
}

} // namespace

int PqSceneHolder::Store(Archive& ar)
{
    // Project files, templates, the clipboard and recovered work all hold this record: none of
    // them is written when Load would refuse it.
    CheckReadable();
    ar << kMagic << kVersion << fixed << width << height << units << dpi << bgcolor << transparent;
    // A picture whose image is gone is left out of the section so that the section stays
    // readable; the object itself is kept and shows nothing.
    StrArray used, ids;
    GetBitmapIds(*this, used);
    for (const std::string& id : used)
        if (StBase::bitman.Has(id)) ids.Add(id);
    if (!StBase::bitman.Write(ar, ids)) return 0;
    return PqGroup::Store(ar);
}

int PqSceneHolder::Load(Archive& ar)
{
    VERI_T("objs.size()==0", objs.empty());
    const int32_t magic = ar.ReadInt();
    const int32_t version = ar.ReadInt();
    if (magic != kMagic || version < 0 || version > kVersion) return 0;
    return version == kVersion ? LoadCurrent(ar) : LoadLegacy(ar, version);
}

int PqSceneHolder::LoadCurrent(Archive& ar)
{
    int32_t f, w, h, u, d, t;
    Vec3 bg;
    ar >> f >> w >> h >> u >> d >> bg >> t;
    if (!SizeOk(f, w, h) || u < 0 || u > kMaxUnits || d < 1 || d > kMaxDpi) return 0;
    fixed = f;
    width = w;
    height = h;
    units = u;
    dpi = d;
    bgcolor = bg;
    transparent = t;
    if (!StBase::bitman.Read(ar)) return 0;
    return PqGroup::Load(ar) ? 1 : 0;
}

int PqSceneHolder::LoadLegacy(Archive& ar, int32_t version)
{
    Vec3 bg;
    ar >> bg;
    const int32_t count = ar.ReadInt();
    ar.ReadInt();
    if (count < 0) return 0;
    // The same budget as the current layout's: the records are all counted up front.
    int budget = kMaxObjects;
    ChargeObjects(count, budget);
    bgcolor = bg;
    if (version >= 2) {
        int32_t f, w, h;
        ar >> f >> w >> h;
        if (!SizeOk(f, w, h)) return 0;
        fixed = f;
        width = w;
        height = h;
    }
    if (version >= 4) {
        ar.ReadInt();
        ar.ReadInt();
        ar.ReadFloat();
    }
    for (int32_t i = 0; i < count; i++) {
        PqOldObj rec;
        if (!ReadOldObj(ar, rec)) return 0;
        if (rec.objtype == PQO_TEXT && rec.text.empty()) continue;
        if (rec.objtype != PQO_TEXT && rec.objtype != PQO_SHAPE) continue;
        if (PqObj* o = CreateObj(rec.objtype)) o->ImportLegacy(rec);
    }
    return 1;
}
