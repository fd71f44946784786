// Drawing what a reader accepted, as the canvas and the galleries do, so that damage which
// loads but cannot be drawn is found too.
#pragma once

#include "imaging/Mat4.h"
#include "imaging/SImage.h"
#include "scene/PqGroup.h"

inline void FuzzDraw(PqGroup& g)
{
    const Mat4 id = Mat4::Identity();
    g.SetSelected(1);
    g.Update(id, id, id);
    SImage img;
    if (img.Create(128, 128, 0)) g.Render(img, Point(64, 64));
}
