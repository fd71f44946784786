/*
 * Brings the template's objects up to date at identity, then takes the canvas's width-to-height
 * ratio as its aspect.
 */
#include "scene/TmpScene.h"

#include "imaging/Veri.h"

void TmpScene::Measure()
{
    const Mat4 m1 = Mat4::Identity();
    Invalidate();
    VERI_EC_T("s->Update(m1,m1,m1)", Update(m1, m1, m1));
    const Rect r = GetCanvasRect(1.0f);
    const int h = r.Height();
    aspect = h != 0 ? float(r.Width()) / float(h) : 1.0f;
}
