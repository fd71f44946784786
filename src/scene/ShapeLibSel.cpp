// A library item made of the document's selection.
#include "scene/ShapeLib.h"

#include "imaging/Veri.h"
#include "scene/PqScene.h"
#include "scene/StBase.h"

void ShapeLib::AddSelShape(int cat, int n)
{
    PqScene* doc = StBase::gscene;
    if (!doc) return;
    doc->viewvalid = 0;
    PqGroup* g = new PqGroup;
    doc->CopySelectedTo(g);
    g->type = PQO_GROUP;
    g->Normalize();
    PqObj* item = g->Collapse();
    if (item != g) delete g;
    item->SetSelected(0);
    if (!VERI_T("(c < CountCats())", cat >= 0 && cat < CountCats())) {
        delete item;
        return;
    }
    PqGroup* g0 = Cat(cat);
    // Inserting at the end is allowed too: an empty category takes its first item.
    if (!VERI_T("(n >= 0) && (n < (int)g0->objs.size())", n >= 0 && n <= g0->GetCount())) {
        delete item;
        return;
    }
    g0->objs.insert(g0->objs.begin() + n, item);
}
