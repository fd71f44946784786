// The zoom of the canvas: the percentage button, the two step buttons and their menu.
#include "app/main/MainWnd.h"

#include "imaging/Veri.h"
#include "scene/PqScene.h"
#include "scene/SceneEdit.h"
#include "scene/StBase.h"

#include <algorithm>

int MainWnd::NextScale(int nscale, int direction)
{
    int p = 1;
    while (nscale / p >= 10) p *= 10;
    const int d = nscale / p;
    const int next = direction == 0 ? (d + 1) * p : d - 1 == 0 ? 9 * p / 10 : (d - 1) * p;
    return std::clamp(next, 1, 10000);
}

int MainWnd::ScaleAdd(int direction)
{
    const int nc = NextScale(nscale, direction);
    VERI(ScaleClick(nc));
    return 1;
}

int MainWnd::ScaleClick(int n)
{
    if (n == nscale) return 1;
    SetScaleText(n);
    nscale = n;
    view.ResetScroll();
    // A view change: no step, and the canvas redraws through the notice.
    SceneEdit edit(StBase::gscene, SceneEdit::kNoStep);
    if (StBase::gscene) StBase::gscene->SetZoom(static_cast<float>(n) / 100.0f);
    return 1;
}

void MainWnd::ResetScale()
{
    nscale = 100;
    SetScaleText(100);
    view.ResetScroll();
    SceneEdit edit(StBase::gscene, SceneEdit::kNoStep);
    if (StBase::gscene) StBase::gscene->SetZoom(1.0f);
}
