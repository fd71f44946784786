// Drawing what a reader accepted, as the canvas and the galleries do, so that damage which
// loads but cannot be drawn is found too. Drawing costs a hundred times the reading: each
// target that draws is built twice, as fuzz_<reader> that only reads (and so reaches a
// million inputs in minutes) and as fuzz_<reader>_draw, built with QUILLANE_FUZZ_DRAW, that
// also draws.
#pragma once

#include "imaging/Mat4.h"
#include "imaging/SImage.h"
#include "scene/PqGroup.h"

inline void FuzzDraw(PqGroup& g)
{
#ifdef QUILLANE_FUZZ_DRAW
    const Mat4 id = Mat4::Identity();
    g.SetSelected(1);
    g.Update(id, id, id);
    SImage img;
    if (img.Create(128, 128, 0)) g.Render(img, Point(64, 64));
#else
    static_cast<void>(g);
#endif
}
