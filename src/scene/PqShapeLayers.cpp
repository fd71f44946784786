#include "scene/PqShapeLayers.h"

PqShapeLayers::PqShapeLayers(int layer, const Source& src)
    : layer_(layer), window_(src.window), blur_(src.blur), opacity_(src.opacity),
      whole_(Holds(src.window, src.bounds))
{
    src.ol.CopyTo(&ol_);
}

bool PqShapeLayers::Serves(int layer, const Source& src) const
{
    // Exact comparisons: a blur or opacity a hair apart draws other pixels.
    if (layer != layer_ || src.blur != blur_ || src.opacity != opacity_) return false;
    // A window that holds the whole shape cuts nothing of any layer, so another such window
    // draws the same layers below: a group sizes its children's window by their bounds, which
    // the effect being changed may have grown or shrunk.
    const bool sameCut = src.window == window_ || (whole_ && Holds(src.window, src.bounds));
    return sameCut && src.ol.IsOffsetOf(ol_, 0, 0);
}

bool PqShapeLayers::TakeMask(PqAlpha& ai, const Rect& rclip)
{
    if (rclip != rclip_) return false;
    mask_.Swap(ai);
    return true;
}

void PqShapeLayers::KeepMask(PqAlpha& ai, const Rect& rclip)
{
    mask_.Swap(ai);
    rclip_ = rclip;
}

bool PqShapeLayers::Holds(const Rect& window, const Rect& bounds)
{
    Rect both;
    return both.IntersectRect(window, bounds) && both == bounds;
}

int PqShapeLayers::KeepBelow(const SImage& gimg, const Rect& grect)
{
    at_ = grect;
    return gimg.Copy(&below_);
}

int PqShapeLayers::DrawBelow(SImage& gimg, const Rect& grect) const
{
    if (!below_.IsValid()) return 1;
    return below_.Copy(gimg, at_.TopLeft() - grect.TopLeft());
}

bool PqShapeLayers::Covers(const Rect& grect) const
{
    Rect both;
    return below_.IsValid() && both.IntersectRect(at_, grect) && both == grect;
}

size_t PqShapeLayers::MemSize() const
{
    return (below_.IsValid() ? below_.GetMemSize() : 0) + size_t(mask_.w) * size_t(mask_.h);
}
