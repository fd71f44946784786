// A library item made of the document's selection.
#include "scene/ShapeLib.h"

#include "imaging/Veri.h"
#include "scene/PqScene.h"
#include "scene/StBase.h"

void ShapeLib::AddSelShape(int cat, int n)
{
    PqScene* doc = StBase::gscene;
    if (!doc) return;
    doc->InvalidateView();
    auto g = std::make_unique<PqGroup>();
    doc->CopySelectedTo(g.get());
    g->type = PQO_GROUP;
    g->Normalize();
    std::unique_ptr<PqObj> item = Collapse(std::move(g));
    item->SetSelected(0);
    if (!VERI_T("(c < CountCats())", cat >= 0 && cat < CountCats())) return;
    PqGroup* g0 = Cat(cat);
    // Inserting at the end is allowed too: an empty category takes its first item.
    if (!VERI_T("(n >= 0) && (n < (int)g0->objs.size())", n >= 0 && n <= g0->GetCount())) return;
    g0->objs.insert(size_t(n), std::move(item));
}
