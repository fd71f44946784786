// Property paths through a group. The group answers the reflection, the gloss, the composition
// code and the name of its selected children itself (pictures and groups have no style
// record of their own to route to); every other path goes to all children, where only
// selected leaves answer. Comparisons here are exact.
#include "scene/PqGroup.h"

#include <cstring>

namespace {

enum Route { ToChildren, Reflect, Glitter, Blend, Name };

Route RouteOf(const char* path, std::string& key)
{
    if (!path) return ToChildren;
    std::string parts[PqObj::kMaxPathParts];
    const int n = PqObj::SplitPath(path, parts);
    if (n >= 2 && parts[0] == "styles") {
        key = n >= 3 ? parts[2] : std::string();
        if (parts[1] == "reflect") return Reflect;
        if (parts[1] == "glitter") return Glitter;
    }
    if (std::strcmp(path, "styles.general.blend") == 0) return Blend;
    if (std::strcmp(path, "styles.general.objname") == 0) return Name;
    return ToChildren;
}

} // namespace

bool PqGroup::GetParam(const char* path, intptr_t* value)
{
    std::string key;
    const Route route = RouteOf(path, key);
    for (PqObj* o : objs) {
        if (route == ToChildren) {
            if (o->GetParam(path, value)) return true;
            continue;
        }
        if (!o->selected) continue;
        switch (route) {
        case Reflect:
            if (o->reflect.GetParam(key, value)) return true;
            break;
        case Glitter:
            if (o->glitter.GetParam(key, value)) return true;
            break;
        case Blend: *value = o->blend; return true;
        case Name: *value = reinterpret_cast<intptr_t>(&o->objname); return true;
        case ToChildren: break;
        }
    }
    return false;
}

void PqGroup::SetParam(const char* path, intptr_t value)
{
    std::string key;
    const Route route = RouteOf(path, key);
    const std::string* name = reinterpret_cast<const std::string*>(value);
    for (PqObj* o : objs) {
        if (route == ToChildren) {
            o->SetParam(path, value);
            continue;
        }
        if (!o->selected) continue;
        switch (route) {
        case Reflect:
            o->reflect.SetParam(key, value);
            o->InvalidateLayer(PQL_REFLECT);
            break;
        case Glitter:
            o->glitter.SetParam(key, value);
            o->InvalidateLayer(PQL_GLOSS);
            break;
        case Blend:
            o->blend = static_cast<int32_t>(value);
            o->Invalidate();
            break;
        case Name:
            if (name) o->objname = *name;
            break;
        case ToChildren: break;
        }
    }
}
