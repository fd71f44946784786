// Mouse edits of the selection (a live transform folded in on commit) and the replacement of
// selected objects by a library item.
#include "scene/PqScene.h"

#include "imaging/Veri.h"
#include "scene/ObjFactory.h"
#include "scene/PqShape.h"
#include "scene/SceneEdit.h"

#include <cmath>

namespace {

// Rotation in the picture plane, then turns about the horizontal and the vertical axis,
// then the skew.
Mat4 RotateMatrix(float fh, float fv, float rot, float kx, float ky)
{
    Mat4 r, h, v;
    r.m[0][0] = std::cos(rot);
    r.m[0][1] = -std::sin(rot);
    r.m[1][0] = std::sin(rot);
    r.m[1][1] = std::cos(rot);
    h.m[1][1] = std::cos(fh);
    h.m[1][2] = -std::sin(fh);
    h.m[2][1] = std::sin(fh);
    h.m[2][2] = std::cos(fh);
    v.m[0][0] = std::cos(fv);
    v.m[0][2] = std::sin(fv);
    v.m[2][0] = -std::sin(fv);
    v.m[2][2] = std::cos(fv);
    return Mat4::Skew(kx, ky) * v * h * r;
}

Mat4 AboutPivot(const Mat4& m, Point pivot)
{
    const float px = static_cast<float>(pivot.x), py = static_cast<float>(pivot.y);
    return Mat4::Translate(px, py) * m * Mat4::Translate(-px, -py);
}

// One shape carrying the outlines of every shape child of g, styled as the first; null when
// g has none.
std::unique_ptr<PqShape> MergeShapes(const PqGroup& g)
{
    std::unique_ptr<PqShape> s;
    for (const PqObj* o : g.objs) {
        const PqShape* c = o->type == PQO_SHAPE ? dynamic_cast<const PqShape*>(o) : nullptr;
        if (!c) continue;
        if (!s) {
            s = std::make_unique<PqShape>();
            c->CopyTo(s.get());
        } else {
            s->AppendOutline(*c);
        }
    }
    return s;
}

// Whether m only moves by whole pixels, and by how much.
bool WholeMove(const Mat4& m, Point* d)
{
    const float x = m.m[3][0], y = m.m[3][1];
    Mat4 rest = m;
    rest.m[3][0] = rest.m[3][1] = 0.0f;
    if (rest != Mat4::Identity() || x != std::trunc(x) || y != std::trunc(y)) return false;
    if (std::fabs(x) > 1e6f || std::fabs(y) > 1e6f) return false;
    *d = Point(static_cast<int>(x), static_cast<int>(y));
    return true;
}

// Geometric mean of a 26.6 box's sides, in pixels.
double MeanSize(const Rect& box)
{
    return std::sqrt((box.Width() / 64.0) * (box.Height() / 64.0));
}

} // namespace

void PqScene::MoveSel(Point d)
{
    SceneEdit::Require(*this, "live transform");
    VERI_T("selected!=0", selected != 0);
    transforming = 1;
    // From one whole-pixel move to another the images only go elsewhere.
    Point was;
    if (WholeMove(mlive, &was)) ShiftSelected(d - was);
    else InvalidateSelected();
    mlive = Mat4::Translate(static_cast<float>(d.x), static_cast<float>(d.y));
}

void PqScene::ScaleSel(float sx, float sy, Point pivot, int alsoscene)
{
    SceneEdit::Require(*this, "live transform");
    VERI_T("selected!=0", selected != 0);
    transforming = 1;
    mlive = AboutPivot(Mat4::Scale(sx, sy), pivot);
    if (alsoscene) mscene = Mat4::Scale(sx, sy);
    InvalidateSelected();
}

void PqScene::RotateSel(float fh, float fv, Point pivot, float rot, float kx, float ky)
{
    SceneEdit::Require(*this, "live transform");
    VERI_T("selected!=0", selected != 0);
    transforming = 1;
    mlive = AboutPivot(RotateMatrix(fh, fv, rot, kx, ky), pivot);
    InvalidateSelected();
}

void PqScene::CommitSel()
{
    if (!transforming) return;
    SceneEdit edit(*this);
    VERI_T("selected!=0", selected != 0);
    const Mat4 z = Mat4::Scale(zoom), zi = Mat4::Scale(1.0f / zoom);
    const Mat4 a = zi * mscene * z, b = zi * mlive * z;
    Point was;
    const bool move = WholeMove(mlive, &was) && !(mscene != Mat4::Identity());
    TransformSelected(a, b);
    mscene = Mat4::Identity();
    mlive = Mat4::Identity();
    transforming = 0;
    // A move folded into the placements leaves the objects where the live edit showed them:
    // their images stay wherever the placements measure to the same outlines.
    if (move) ShiftSelected(Point());
    else InvalidateSelected();
}

void PqScene::CancelSel()
{
    if (!transforming) return;
    SceneEdit::Require(*this, "live transform");
    // A whole-pixel move only took the images elsewhere: they come back.
    Point was;
    if (WholeMove(mlive, &was) && !(mscene != Mat4::Identity())) ShiftSelected(Point() - was);
    else InvalidateSelected();
    mscene = Mat4::Identity();
    mlive = Mat4::Identity();
    transforming = 0;
}

void PqScene::ReplaceSel(const PqObj* item)
{
    SceneEdit edit(*this);
    for (size_t i = 0; i < objs.size(); i++)
        if (objs[i]->selected) ReplaceOne(i, item);
}

void PqScene::ReplaceOne(size_t index, const PqObj* item)
{
    PqObj* o = objs[index];
    std::unique_ptr<PqObj> x = NewSceneObj(item->type);
    if (!VERI_T("x!=NULL", x != nullptr)) return;
    item->CopyTo(x.get());
    x->SetSelected(1);

    int b = 0;
    const bool mask = o->IsMaskGroup(&b) != 0;
    PqGroup* og = mask ? static_cast<PqGroup*>(o) : nullptr;
    if (mask) {
        // The base of a pattern must stay one shape: a group item gives its outlines.
        if (x->type == PQO_GROUP) {
            std::unique_ptr<PqShape> s = MergeShapes(*static_cast<PqGroup*>(x.get()));
            if (!VERI_T("s!=NULL", s != nullptr)) return;
            x = std::move(s);
            x->SetSelected(1);
        }
        x->CopyStyles(og->objs[static_cast<size_t>(b)]);
    } else if (PqObj* f = o->FirstShape()) {
        x->CopyStyles(f);
    }

    const Mat4 id;
    o->Invalidate();
    o->Update(id, id, id);
    const Rect ob = o->obox;
    const int cx = (ob.left + ob.right) / 2, cy = (ob.top + ob.bottom) / 2;
    const double t = MeanSize(ob);

    edittext_ = nullptr;
    // The list destroys o (or the pattern's base) and keeps the new object in its place.
    PqObj* n = mask ? og->objs.replace(static_cast<size_t>(b), std::move(x)) : objs.replace(index, std::move(x));

    // A box of no area has no size to keep: the item then keeps its own.
    if (t > 0) n->TransformSelected(id, Mat4::Scale(static_cast<float>(t)));
    n->Update(id, id, id);
    const Rect g = n->obox;
    const double s = MeanSize(g);
    const float k = t > 0 && s > 0 ? static_cast<float>(t / s) : 1.0f;
    const Mat4 fit = Mat4::Translate(cx / 64.0f, cy / 64.0f) * Mat4::Scale(k) *
                     Mat4::Translate(-((g.left + g.right) / 2) / 64.0f, -((g.top + g.bottom) / 2) / 64.0f);
    n->TransformSelected(id, fit);
    n->Invalidate();
}
