// A vector shape of a logo: a base outline placed by the object's matrix and painted with the
// seven shape effects (fill, stroke, drop shadow, inner shadow, outer glow, inner glow,
// emboss), the gloss and the reflection, plus three general settings (layer opacity, blur,
// embolden). The text object derives from it and reuses everything after the geometry step.
//
// The base outline stays in its source coordinates; its unit frame (box centred on the origin,
// larger side 1, y up) is placed into document pixels by `matrix`, so size, position, rotation
// and mirroring live in the matrix only.
#pragma once

#include "imaging/PqAlpha.h"
#include "imaging/PqOutline.h"
#include "scene/OwnedList.h"
#include "scene/PqObj.h"
#include "scene/effects/FiEmboss.h"
#include "scene/effects/FiGradient.h"
#include "scene/effects/FiInGlow.h"
#include "scene/effects/FiInShad.h"
#include "scene/effects/FiOutGlow.h"
#include "scene/effects/FiOutShad.h"
#include "scene/effects/FiStroke.h"

#include <memory>
#include <vector>

class PqShapeLayers;

class PqShape : public PqObj {
public:
    static constexpr int32_t kShapeVersion = 1;
    // Loaded and set values are kept within these (a huge blur would mean a huge mask).
    static constexpr float kMaxBlur = 100.0f;
    static constexpr float kMaxEmbolden = 1.0f;

    PqShape();
    ~PqShape() override;

    void CopyStyles(const PqObj* src) override;
    PqObj* FirstShape() override;
    void CopyTo(PqObj* dst) const override;
    int IsEqual(const PqObj* o, EqualBy by = kEqualState) const override;
    // The seven shape effects compare equal; gloss and reflection are not compared here.
    int StylesEqual(const PqObj* o) const override;
    // Adds a shape with this style to the recent styles after their four fixed entries,
    // unless one with equal styles is there already or this shape is a mask.
    void CollectStyles(PqGroup* list) override;
    void ImportLegacy(const PqOldObj& record) override;
    void GetColorRefs(std::vector<Vec3*>& refs, int selonly) override;
    void GetColors(std::vector<Vec3>& colors) const override;
    bool GetParam(const char* path, intptr_t* value) override;
    void SetParam(const char* path, intptr_t value) override;
    int Update(const Mat4& m0, const Mat4& ms, const Mat4& mo) override;
    int Render(SImage& img, Point zpos) override;
    int RenderWithin(SImage& img, Point zpos, const Rect& area) override;
    void ShiftSelected(Point d) override;
    // Any change but one to a single effect drops what the shape kept for redrawing that
    // effect (see PqShapeLayers); so does losing the selection, which ends a run of changes.
    void Invalidate() override;
    void InvalidateLayer(int layer) override;
    void InvalidateSelected() override;
    void FreeImages() override;
    void SetSelected(int v) override;
    int Load(Archive& ar) override;
    int Store(Archive& ar) override;
    // "d" the outline, "clr" the solid fill, "m" the affine that maps the outline into the
    // document. 0 when the outline or the colour cannot be read.
    int LoadJson(const Json::Value& value) override;
    void Dump(std::string& text, int full) const override;
    int Export(SvgEx* svg) override;
    // A copy of the transformed outline, or null when there is none.
    std::unique_ptr<PqOutline> GetOutline() const override;

    // Replaces the base outline by a copy of o and invalidates.
    void SetOutline(const PqOutline& o);
    // Merges other's outline into this one, both where they are placed; this shape keeps its
    // place and takes the merged outline's unit frame.
    void AppendOutline(const PqShape& other);
    // One new shape per contour, each placed where the contour was, inserted into list from
    // index on; holes are filled black. Returns how many were inserted.
    int BreakApart(OwnedList<PqObj>& list, int index) const;

    // How far beyond a window, in device pixels, drawing that window works on this shape's
    // masks as of the last update: the blur margins and light offsets of its effects. An export
    // sizes its slices from it, so that those margins stay small beside a slice.
    int Reach() const;
    // Whether the blurred shape is drawn closely enough by a blur filter over its fill; otherwise
    // the vector export writes its picture.
    bool BlursAsFilter() const;
    // Bytes kept for redrawing the effect being changed; 0 when nothing is kept.
    size_t KeptBytes() const;
    // The first layer that the last build drew (PqLayer): PQL_FILL when it drew whole.
    int DrawnFrom() const { return drawnFrom; }

    PqOutline outline;  // base outline, 26.6, in its own coordinates
    FiGradient grad;
    FiEmboss emboss;
    FiOutShad outshad;
    FiInShad inshad;
    FiStroke stroke;
    FiOutGlow outglow;
    FiInGlow inglow;
    float blur = 0.0f;      // blur radius of the coverage mask, pixels
    float embolden = 0.0f;  // outline spread, -1..1

    // Caches of the last update and render; never stored or compared.
    Rect rclip;    // device area of the coverage mask
    Rect rbounds;  // device bounds of the outline grown by the blur margin
    float boxw = 1.0f, boxh = 1.0f;  // half sizes of the outline's box in the unit frame
    PqAlpha ai;    // coverage mask over rclip
    PqOutline ol;  // transformed outline, device coordinates (26.6)

    // Calls fn(word, member) for each effect record, in the order of the stored record, with
    // its property word and a pointer to the member; stops at the first call answering false
    // and answers whether every call answered true. The drawing order is written out where it
    // is fixed (PqShapeRender.cpp), not taken from here.
    template <class Fn>
    static bool ForEachRecord(Fn&& fn)
    {
        return fn("gradient", &PqShape::grad) && fn("emboss", &PqShape::emboss) &&
               fn("outshad", &PqShape::outshad) && fn("inshad", &PqShape::inshad) &&
               fn("stroke", &PqShape::stroke) && fn("outglow", &PqShape::outglow) && fn("inglow", &PqShape::inglow);
    }

protected:
    // The geometry step of Update: the outline into ol and every device value measured anew
    // from the views (see Update). A text lays out its characters here.
    virtual void Place(const Mat4& m0, const Mat4& ms, const Mat4& mo);
    // The part of Place after the outline is in ol (still in its own coordinates): d maps it
    // to the device, v is the view of this object and ms the view that sizes shadows, glows and
    // emboss. A text calls this after laying out its characters.
    // The outline goes through d and then w whole pixels further (see WithoutWhole).
    void Measure(const Mat4& d, const Mat4& v, const Mat4& ms, Point w = Point());
    // v without the whole pixels of its translation, which go to w. An outline placed through
    // the rest and then moved by w in whole 26.6 units lands on the same grid wherever the
    // view takes it: a drag by whole pixels moves the outline without changing a point of it.
    static Mat4 WithoutWhole(const Mat4& v, Point* w);
    // The view of this object: mo while it is selected (the live edit), m0 otherwise.
    const Mat4& ViewOf(const Mat4& m0, const Mat4& mo) const { return selected ? mo : m0; }
    // The shape part of CopyTo, also used where a text's copy must stay a plain shape.
    void CopyShapeTo(PqShape* dst) const;

private:
    void RebuildImage(const Rect& window);
    // rclip for a build of window: what the effects need of the mask.
    void MaskArea(const Rect& window);
    void BuildMask();
    void DrawLayer(int layer, Point p);
    void DropKept();
    int ExportBlurred(SvgEx* svg);
    // The fill's own alpha, 0..1, without the layer opacity.
    float FillAlpha() const;
    int ExportStrokeEmboss(SvgEx* svg);
    // The image of the inner effects (effects) and the emboss's light (lit) over them, placed
    // on the outline's bounds; nothing when neither is on.
    int ExportInner(SvgEx* svg, bool effects, bool lit);
    int ExportBody(SvgEx* svg, bool clip);
    int ExportEnd(SvgEx* svg, bool clip, bool base);
    bool GetStyleParam(const std::string parts[], int n, intptr_t* value);
    void SetStyleParam(const std::string parts[], int n, intptr_t value);
    // The layer that a "styles" path's effect word sets.
    static int LayerOf(const std::string& word);

    // The first layer that the next build must draw: PQL_FILL draws everything anew; later
    // ones come from a run of changes to that layer's effect alone, and the build may start
    // from the parts kept below it.
    int redrawFrom = PQL_FILL;
    std::unique_ptr<PqShapeLayers> kept;
    int drawnFrom = PQL_FILL;
};
