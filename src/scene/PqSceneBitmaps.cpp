// Pictures of the document and its history: the image store keeps what the document, the
// style library or a snapshot uses, and the history goes when snapshots alone hold too much.
#include "scene/PqScene.h"

#include "imaging/BitmapMan.h"
#include "imaging/Veri.h"
#include "platform/Str.h"
#include "scene/BitmapIds.h"
#include "scene/PqStyleLib.h"
#include "scene/StBase.h"

void PqScene::KeptBitmapIds(StrArray& ids) const
{
    GetBitmapIds(*this, ids);
    GetBitmapIds(StBase::stlib, ids);
}

int PqScene::FreeBitmaps()
{
    StrArray ub, fb;
    for (const std::unique_ptr<PqSceneHolder>& s : undoes) GetBitmapIds(*s, ub);
    KeptBitmapIds(fb);
    if (StBase::bitman.FreeBitmaps(ub, fb) <= kPurgeBytes) return 1;
    ClearUndo();
    const StrArray ub2;
    VERI_T("StBase::bitman.FreeBitmaps(ub2,fb)==0", StBase::bitman.FreeBitmaps(ub2, fb) == 0);
    return 1;
}
