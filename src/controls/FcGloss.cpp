/*
 * Builds the gloss editor as the row's only part, with no label, and posts the address of its
 * points when it reports WMU_VALUECHANGED.
 */
#include "controls/FcGloss.h"

#include "controls/VeForm.h"
#include "imaging/Veri.h"

// No label is made, so the font goes unused.
int FcGloss::Create(VeForm* f, std::shared_ptr<const UiFont>, Rect r1, int szx, int& cid)
{
    form = f;
    rect[0] = r1;
    id = cid++;
    if (!VERI_T("gbtn.Create(form,GetRect(0,szx),cid)", gbtn.Create(form, GetRect(0, szx), id))) return 0;
    part[0] = &gbtn;
    return 1;
}

int FcGloss::OnNotify(int cmd, unsigned code)
{
    return Report([&] {
        if (cmd != id || code != WMU_VALUECHANGED) return false;
        PostValue(GetValue());
        return true;
    });
}

void FcGloss::SetValue(intptr_t v)
{
    Busy hold(busy);
    // Points from the document replace whatever a drag in progress would still move.
    gbtn.CancelDrag();
    // A null value keeps the current points and only redraws.
    if (v) gbtn.SetPoints(reinterpret_cast<const Vec3*>(v));
    else gbtn.RedrawNow();
}
