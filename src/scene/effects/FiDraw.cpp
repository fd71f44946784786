#include "scene/effects/FiDraw.h"

#include "imaging/PqAlpha.h"
#include "imaging/PqOutline.h"
#include "scene/effects/FiCommon.h"

void FiDrawBlurred(SImage& gimg, Point at, const PqAlpha& ai, const Rect& rclip, const Rect& rcont, float radius,
                   const uint8_t table[256], uint32_t argb, int mode)
{
    PqAlpha b;
    if (FiBlurredMask(ai, rclip, rcont, radius, b)) b.Draw(gimg, at, argb, table, mode);
}

Rect FiExportInner(SImage& si, PqOutline& ol, float radius, const uint8_t table[256], uint32_t argb, Point offset)
{
    PqAlpha b;
    Rect r1, bb;
    if (!FiBlurredOutline(ol, radius, b, r1)) return Rect();
    ol.GetBounds(bb, 0);
    // si starts transparent, so the mask is laid over it; the shape's clip path keeps it inside.
    const Point at = r1.TopLeft() + offset - bb.TopLeft();
    b.Draw(si, at, argb, table, PqAlpha::kOver);
    return Rect(at.x, at.y, at.x + b.w, at.y + b.h);
}
