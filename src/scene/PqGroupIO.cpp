// The group's archive record and its JSON import.
#include "scene/PqGroup.h"

#include "platform/Archive.h"

#include <json/json.h>

#include <algorithm>

int PqGroup::Store(Archive& ar)
{
    // Objects with nothing to draw (texts without characters) are not kept.
    objs.erase_if([](const PqObj* o) { return o->empty != 0; });
    if (!PqObj::Store(ar)) return 0;
    ar << kGroupVersion << static_cast<int32_t>(objs.size());
    int ok = 1;
    for (PqObj* o : objs) {
        ar << o->type;
        if (!o->Store(ar)) ok = 0;
    }
    return ok;
}

int PqGroup::Load(Archive& ar)
{
    int budget = kMaxObjects;
    try {
        return LoadAt(ar, 0, budget);
    } catch (const ArchiveError& e) {
        // Too many objects is refused whole: what was built before the count that broke the
        // budget goes too.
        if (e.cause() == ArchiveError::TooLarge) DeleteAll();
        throw;
    }
}

void PqGroup::ChargeObjects(int32_t count, int& budget)
{
    if (count > budget) throw ArchiveError(ArchiveError::TooLarge, "more objects than a document holds");
    budget -= count;
}

int PqGroup::CountStored() const
{
    int n = 0;
    for (const PqObj* o : objs) {
        if (o->empty != 0) continue;
        n++;
        if (const PqGroup* g = o->type == PQO_GROUP ? dynamic_cast<const PqGroup*>(o) : nullptr) n += g->CountStored();
    }
    return n;
}

void PqGroup::CheckReadable() const
{
    int budget = kMaxObjects;
    ChargeObjects(CountStored(), budget);
}

int PqGroup::LoadAt(Archive& ar, int depth, int& budget)
{
    if (depth > kMaxDepth) return 0;
    if (!PqObj::Load(ar)) return 0;
    const uint32_t version = static_cast<uint32_t>(ar.ReadInt());
    if (version > static_cast<uint32_t>(kGroupVersion)) return 0;
    const int32_t count = ar.ReadInt();
    if (count < 0) return 0;
    // The count is charged before any child is read: a document of more objects than it may
    // hold is refused at its first count over the budget, not after building what fits.
    ChargeObjects(count, budget);
    for (int32_t i = 0; i < count; i++) {
        const int32_t t = ar.ReadInt();
        if (t < PQO_GROUP || t > PQO_BITMAP) return 0;
        PqObj* o = CreateObj(t);
        if (!o || !LoadChild(ar, o, depth, budget)) return 0;
    }
    DropEmptyTexts();
    return 1;
}

int PqGroup::LoadChild(Archive& ar, PqObj* o, int depth, int& budget)
{
    // A refused or broken record (a picture without an id, data ending inside it) is not kept
    // half read: the last child, just appended, goes again.
    int ok = 0;
    try {
        PqGroup* g = o->type == PQO_GROUP ? dynamic_cast<PqGroup*>(o) : nullptr;
        ok = g ? g->LoadAt(ar, depth + 1, budget) : o->Load(ar);
    } catch (...) {
        objs.erase(objs.size() - 1);
        throw;
    }
    if (!ok) objs.erase(objs.size() - 1);
    return ok;
}

void PqGroup::DropEmptyTexts()
{
    objs.erase_if([](const PqObj* o) {
        if (o->type != PQO_TEXT) return false;
        const std::string* text = TextOf(*o);
        return !text || text->empty();
    });
}

int PqGroup::LoadJson(const Json::Value& value)
{
    // The same budget as a stored record's, charged for each object as it is made, so that
    // what the import takes in a project file can hold and give back.
    int budget = kMaxObjects;
    // The checks below keep jsoncpp from throwing; this keeps a child's surprise inside.
    try {
        return LoadJsonAt(value, 0, budget);
    } catch (const Json::Exception&) {
        return 0;
    } catch (const ArchiveError& e) {
        if (e.cause() == ArchiveError::TooLarge) DeleteAll();
        throw;
    }
}

int PqGroup::LoadJsonAt(const Json::Value& value, int depth, int& budget)
{
    if (depth > kMaxDepth || !value.isObject()) return 0;
    const Json::Value& items = value["obj"];
    if (items.isNull()) return 1;
    if (!items.isArray()) return 0;
    // Each item is charged before any is read, as a stored record's count is, so that a file
    // of too many is refused before building what fits; an item skipped gives its charge back.
    ChargeObjects(static_cast<int32_t>(std::min<Json::ArrayIndex>(items.size(), kMaxObjects + 1)), budget);
    for (Json::ArrayIndex i = 0; i < items.size(); i++)
        if (!LoadJsonItem(items[i], depth, budget)) return 0;
    return 1;
}

namespace {

// The file's kinds: 0 (and -1) group, 1 shape, 2 text. Other kinds give 2 (skipped);
// a "typ" that is not a number in the int range gives 3 (damaged). Fractions truncate.
int JsonType(const Json::Value& item, int& code)
{
    const Json::Value& typ = item["typ"];
    int t = 0;
    if (!typ.isNull()) {
        if (!typ.isNumeric() || !typ.isConvertibleTo(Json::intValue)) return 3;
        t = typ.asInt();
    }
    switch (t) {
    case 0:
    case -1: code = PQO_GROUP; return 1;
    case 1: code = PQO_SHAPE; return 1;
    case 2: code = PQO_TEXT; return 1;
    default: return 2;
    }
}

bool Number(const Json::Value& v, const char* key, double& out)
{
    const Json::Value& n = v[key];
    if (!n.isNumeric()) return false;
    out = n.asDouble();
    return true;
}

bool Point2(const Json::Value& bb, const char* key, double& x, double& y)
{
    const Json::Value& p = bb[key];
    return p.isObject() && Number(p, "x", x) && Number(p, "y", y);
}

} // namespace

int PqGroup::LoadJsonItem(const Json::Value& item, int depth, int& budget)
{
    if (!item.isObject()) return 0;
    int code = 0;
    const int kind = JsonType(item, code);
    if (kind == 2) {
        budget++;
        return 1;
    }
    if (kind == 3) return 0;
    if (code == PQO_SHAPE && item["pat"].isObject()) return LoadJsonPattern(item, budget);
    PqObj* o = CreateObj(code);
    if (!o) return 0;
    PqGroup* g = code == PQO_GROUP ? dynamic_cast<PqGroup*>(o) : nullptr;
    return g ? g->LoadJsonAt(item, depth + 1, budget) : o->LoadJson(item);
}

// A patterned shape becomes a mask group: the shape at the bottom, the pattern's shapes above
// it showing only inside it, the group placed on the pattern's box.
int PqGroup::LoadJsonPattern(const Json::Value& item, int& budget)
{
    const Json::Value& g = item["pat"]["g"];
    if (!g.isObject()) return 0;
    const Json::Value& pat = g["obj"];
    if (!pat.isArray() || pat.size() == 0) return 0;
    const Json::Value& bb = item["bb"];
    double x0, y0, x1, y1;
    if (!bb.isObject() || !Point2(bb, "v0", x0, y0) || !Point2(bb, "v1", x1, y1)) return 0;
    // The item was charged for the group; its base shape and one shape per pattern entry.
    ChargeObjects(static_cast<int32_t>(std::min<Json::ArrayIndex>(pat.size(), kMaxObjects)) + 1, budget);

    PqGroup* group = static_cast<PqGroup*>(CreateObj(PQO_GROUP));
    if (!group) return 0;
    PqObj* base = group->CreateObj(PQO_SHAPE);
    if (!base || !base->LoadJson(item)) return 0;
    for (Json::ArrayIndex i = 0; i < pat.size(); i++) {
        PqObj* s = group->CreateObj(PQO_SHAPE);
        if (!s || !pat[i].isObject() || !s->LoadJson(pat[i])) return 0;
        s->blend = PQB_INTERSECT;
    }
    group->matrix = Mat4::Translate(static_cast<float>((x0 + x1) / 2), static_cast<float>((y0 + y1) / 2)) *
                    Mat4::Scale(static_cast<float>(x1 - x0), static_cast<float>(y1 - y0));
    return 1;
}
