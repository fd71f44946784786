#include "scene/BitmapIds.h"

#include "imaging/Veri.h"
#include "platform/Str.h"
#include "scene/PqBitmap.h"
#include "scene/PqGroup.h"

void GetBitmapIds(const PqObj& root, StrArray& ids)
{
    if (const PqGroup* g = dynamic_cast<const PqGroup*>(&root)) {
        for (const PqObj* o : g->objs) GetBitmapIds(*o, ids);
        return;
    }
    const PqBitmap* b = dynamic_cast<const PqBitmap*>(&root);
    if (!b) return;
    if (!VERI_T("bmid.IsEmpty()==0", !b->bmid.empty())) return;
    if (!ids.Contains(b->bmid)) ids.Add(b->bmid);
}
