// A document fixture: leaves whose update places the unit square by their matrix (so that
// boxes, centres and sizes can be computed by hand), texts that can hold the caret, and a
// document built from them.
#pragma once

#include "SceneFixture.h"

#include "imaging/BitmapMan.h"
#include "scene/PqBitmap.h"
#include "scene/PqScene.h"
#include "scene/PqStyleLib.h"
#include "scene/StBase.h"

#include <algorithm>
#include <cmath>
#include <set>

// A leaf whose outline is the unit square (-0.5..0.5) placed by its matrix. It answers the
// enable flag of the effects listed in `effects`, takes the style "opacity" from CopyStyles
// and counts as its own first shape.
class BoxLeaf : public Leaf {
public:
    explicit BoxLeaf(int t = PQO_SHAPE, std::string name = "") : Leaf(t, std::move(name)) {}

    std::set<std::string> effects;

    void CopyTo(PqObj* dst) const override
    {
        Leaf::CopyTo(dst);
        BoxLeaf* b = static_cast<BoxLeaf*>(dst);
        b->effects = effects;
        b->opacity = opacity;
    }
    void CopyStyles(const PqObj* src) override
    {
        PqObj::CopyStyles(src);
        opacity = src->opacity;
    }
    PqObj* FirstShape() override { return type == PQO_BITMAP ? nullptr : this; }
    PqObj* FindSelText(PqObj* o) override
    {
        return o == this && selected && type == PQO_TEXT ? this : nullptr;
    }
    bool GetParam(const char* path, intptr_t* value) override
    {
        if (Leaf::GetParam(path, value)) return true;
        std::string parts[kMaxPathParts];
        if (!selected || SplitPath(path, parts) != 3 || parts[2] != "enable") return false;
        *value = effects.count(parts[1]) ? 1 : 0;
        return true;
    }
    int Update(const Mat4& m0, const Mat4&, const Mat4& mo) override
    {
        const Mat4 m = (selected ? mo : m0) * matrix;
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (float cx : {-0.5f, 0.5f})
            for (float cy : {-0.5f, 0.5f}) {
                const Vec3 p = m.Apply(Vec3(cx, cy));
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
        obox = Rect(static_cast<int>(x0 * 64), static_cast<int>(y0 * 64), static_cast<int>(x1 * 64),
                    static_cast<int>(y1 * 64));
        rect = Rect(static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                    static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1)));
        return 0;
    }
    int Render(SImage& img, Point zpos) override
    {
        Rect r = rect;
        r.OffsetRect(zpos);
        img.FillRect(r, 0xFF000000u | static_cast<uint32_t>(IROUND(opacity * 255.0f)));
        cached = 1;
        return 0;
    }
};

// The object names of g in order.
inline std::string Names(const PqGroup& g)
{
    std::string s;
    for (const PqObj* o : g.objs) s += o->objname;
    return s;
}

class DocTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // Pictures are real: their ids must reach the image store's bookkeeping.
        old_[0] = SetObjMaker(PQO_TEXT, []() -> std::unique_ptr<PqObj> { return std::make_unique<BoxLeaf>(PQO_TEXT); });
        old_[1] = SetObjMaker(PQO_SHAPE, []() -> std::unique_ptr<PqObj> { return std::make_unique<BoxLeaf>(PQO_SHAPE); });
        old_[2] = SetObjMaker(PQO_BITMAP, []() -> std::unique_ptr<PqObj> { return std::make_unique<PqBitmap>(); });
        doc = std::make_unique<PqScene>();
    }
    void TearDown() override
    {
        doc.reset();
        for (int t = 0; t < 3; t++) SetObjMaker(t, old_[t]);
        SceneTest::TearDown();
    }

    // Appends a leaf named name placed by m (the unit square's corners at its bounds).
    BoxLeaf* Add(PqGroup& g, const std::string& name, const Mat4& m, int t = PQO_SHAPE)
    {
        BoxLeaf* b = static_cast<BoxLeaf*>(g.CreateObj(t));
        b->objname = name;
        b->matrix = m;
        b->Update(Mat4(), Mat4(), Mat4());
        return b;
    }
    // Appends a picture of a new w by h image in the store.
    PqBitmap* AddPicture(PqGroup& g, int w, int h, const std::string& name)
    {
        SImage img;
        img.Create(w, h, 0xFF336699u);
        PqBitmap* b = static_cast<PqBitmap*>(g.CreateObj(PQO_BITMAP));
        b->SetBitmap(StBase::bitman.AddImage(img), name);
        return b;
    }
    // A leaf covering the pixel rectangle r.
    BoxLeaf* AddAt(PqGroup& g, const std::string& name, const Rect& r, int t = PQO_SHAPE)
    {
        return Add(g, name,
                   Mat4::Translate((r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f) *
                       Mat4::Scale(static_cast<float>(r.Width()), static_cast<float>(r.Height())),
                   t);
    }

    std::unique_ptr<PqScene> doc;

private:
    ObjMaker old_[3] = {};
};
