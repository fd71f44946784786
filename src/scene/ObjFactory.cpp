/*
 * Keeps one maker per type code in a table that NewSceneObj reads and SetObjMaker overwrites, so a
 * replaced maker affects every later creation of that code.
 */
#include "scene/ObjFactory.h"

#include "scene/PqBitmap.h"
#include "scene/PqGroup.h"
#include "scene/PqShape.h"
#include "scene/PqText.h"

namespace {

std::unique_ptr<PqObj> MakeGroup() { return std::make_unique<PqGroup>(); }
std::unique_ptr<PqObj> MakeText() { return std::make_unique<PqText>(); }
std::unique_ptr<PqObj> MakeShape() { return std::make_unique<PqShape>(); }
std::unique_ptr<PqObj> MakeBitmap() { return std::make_unique<PqBitmap>(); }

constexpr int kFirst = -1, kLast = 2;

// Indexed by type code + 1.
ObjMaker makers[kLast - kFirst + 1] = {MakeGroup, MakeText, MakeShape, MakeBitmap};

} // namespace

std::unique_ptr<PqObj> NewSceneObj(int type)
{
    if (type < kFirst || type > kLast) return nullptr;
    // Code -1 maps to slot 0 (group) and code 2 to slot 3 (picture); a slot cleared by SetObjMaker
    // yields null, just as an unknown code does.
    ObjMaker make = makers[type - kFirst];
    return make ? make() : nullptr;
}

ObjMaker SetObjMaker(int type, ObjMaker make)
{
    if (type < kFirst || type > kLast) return nullptr;
    ObjMaker old = makers[type - kFirst];
    makers[type - kFirst] = make;
    return old;
}
