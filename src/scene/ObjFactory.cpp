#include "scene/ObjFactory.h"

#include "scene/PqBitmap.h"
#include "scene/PqGroup.h"
#include "scene/PqShape.h"
#include "scene/PqText.h"

namespace {

PqObj* MakeGroup() { return new PqGroup; }
PqObj* MakeText() { return new PqText; }
PqObj* MakeShape() { return new PqShape; }
PqObj* MakeBitmap() { return new PqBitmap; }

constexpr int kFirst = -1, kLast = 2;

// Indexed by type code + 1.
ObjMaker makers[kLast - kFirst + 1] = {MakeGroup, MakeText, MakeShape, MakeBitmap};

} // namespace

PqObj* NewSceneObj(int type)
{
    if (type < kFirst || type > kLast) return nullptr;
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
