// What the main window does with a pick from the Objects Library.
#include "app/main/MainWnd.h"

#include "imaging/Mat4.h"
#include "imaging/Vec3.h"
#include "platform/Process.h"
#include "scene/PqScene.h"
#include "scene/SceneEdit.h"
#include "scene/ShapeLib.h"
#include "scene/StBase.h"

namespace {

// Fill colours (hue, saturation, lightness on 0..240) a new library shape gets, one at random.
const Vec3 kPresetColors[4] = {{19, 240, 120}, {141, 240, 106}, {79, 240, 94}, {31, 240, 120}};

}  // namespace

// With no shape selected the item becomes a new object, selected alone; otherwise every
// selected object is replaced by the item, keeping its styles, centre and size.
int MainWnd::LibControl(int cat, int index, int)
{
    PqObj* item = StBase::slib.GetShape(cat, index);
    PqScene* doc = StBase::gscene;
    if (!item || !doc) return 1;
    SceneEdit edit(*doc);
    if (doc->CountSelected(PQO_SHAPE) < 1) {
        doc->Invalidate();
        PqObj* o = doc->CreateObj(item->type);
        if (!o) return 1;
        item->CopyTo(o);
        doc->SelectOnly(o);
        // Library items are normalised to unit size.
        o->Transform(Mat4::Scale(100));
        Vec3 color = kPresetColors[Rand() * 4 / 32768];
        doc->SetParam("styles.gradient.color", reinterpret_cast<intptr_t>(&color));
    } else {
        doc->ReplaceSel(item);
    }
    return 1;
}
