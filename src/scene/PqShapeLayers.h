// What a shape keeps of its last build while the user changes one effect again and again, as
// a slider drag in the style dialog does: the coverage mask and the image of the layers drawn
// before that effect. The next build starts from them and draws only that effect and the ones
// after it, instead of rasterising the outline, blurring it and filling the gradient again at
// every step. One shape keeps them for one effect at a time, and any other change drops them.
#pragma once

#include "imaging/PqAlpha.h"
#include "imaging/PqOutline.h"
#include "imaging/SImage.h"
#include "platform/Rect.h"

class PqShapeLayers {
public:
    // What the kept parts were drawn from besides the settings of the layers below (whose
    // every change drops them): the device outline, the shape's bounds (every effect but the
    // reflection), the window of the build, the mask's blur and the layer opacity.
    struct Source {
        const PqOutline& ol;
        Rect bounds, window;
        float blur, opacity;
    };

    // Parts for changes to layer (PQL_GLOSS and on), drawn from src.
    PqShapeLayers(int layer, const Source& src);

    int Layer() const { return layer_; }
    // Whether a build from layer on from src may start from the layers kept below: the same
    // layer, the same outline placed the same way, and a window that cuts the shape as the
    // kept one did.
    bool Serves(int layer, const Source& src) const;

    // The image of the layers below, taken from gimg lying over grect.
    int KeepBelow(const SImage& gimg, const Rect& grect);
    // Draws them into the cleared gimg lying over grect. The bounds may have moved since
    // (an effect's size grows or shrinks them): the layers below drew nothing outside the old
    // bounds, so what lies outside the kept image stays clear.
    int DrawBelow(SImage& gimg, const Rect& grect) const;
    // Whether DrawBelow writes every pixel of an image over grect.
    bool Covers(const Rect& grect) const;
    // The mask moves between the build that draws with it and these parts. It serves only a
    // build of the same mask area: where the window cuts the shape, an effect's size changes
    // how much of the mask the effect reads. The layers below are the same either way, as
    // the mask is built to give the same pixels inside the window however far it reaches
    // beyond it (the bands of an export meet without seams).
    bool TakeMask(PqAlpha& ai, const Rect& rclip);
    void KeepMask(PqAlpha& ai, const Rect& rclip);

    // Bytes held, for telling what a run of changes costs.
    size_t MemSize() const;

private:
    static bool Holds(const Rect& window, const Rect& bounds);

    int layer_;
    PqOutline ol_;
    Rect window_, rclip_;  // rclip_: the mask's area
    float blur_, opacity_;
    bool whole_;  // whether the window held the whole shape
    SImage below_;
    Rect at_;  // device rectangle of below_
    PqAlpha mask_;
};
