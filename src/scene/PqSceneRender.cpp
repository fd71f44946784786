// What the canvas draws over the objects (selection frames and the caret), and the vector
// export of the whole document.
#include "scene/PqScene.h"

#include "imaging/Veri.h"
#include "scene/PqText.h"
#include "scene/SvgEx.h"
#include "scene/UiShape.h"

void PqScene::DrawOverlay(SImage& img, int focus)
{
    // Frames would hide what a mouse edit shows, so none are drawn during one.
    if (transforming || phase_ < 0) return;
    for (const PqObj* o : objs) {
        if (!o->selected) continue;
        const Rect r = ObjRect(o);
        img.DashRect(r.left, r.top, r.Width(), r.Height(), phase_);
    }
    // With the phase running 0..9 the caret shows in 4 of 10 phases.
    if (phase_ > 5 && focus) DrawCaret(img);
}

// A light line with a dark edge along both sides: it shows on every background, dark or
// light, where a black line vanishes on a dark logo (and an inverted one on middle grey).
void PqScene::DrawCaret(SImage& img)
{
    const PqText* t = GetEditText();
    if (!t) return;
    UiShape edge, core;
    edge.AddLine(4.0f, t->caret0, t->caret1);
    core.AddLine(2.0f, t->caret0, t->caret1);
    core.grad.color = Vec3(0, 0, 240);
    VERI_EC_T("edge.Render(img,zpos)", edge.Render(img, zpos));
    VERI_EC_T("caret.Render(img,zpos)", core.Render(img, zpos));
}

Outcome PqScene::ExportVector(const std::string& path)
{
    const Mat4 m1;
    Invalidate();
    VERI_EC_T("PqGroup::Update(m1,m1,m1)", PqGroup::Update(m1, m1, m1));
    const Rect r = GetCanvasRect(1.0f);
    const Mat4 m0 = Mat4::Translate(static_cast<float>(-r.left), static_cast<float>(-r.top));
    VERI_EC_T("PqGroup::Update(m0,m0,m0)", PqGroup::Update(m0, m0, m0));
    VERI_EC_T("PqGroup::ResetClips()", PqGroup::ResetClips());
    VERI_EC_T("PqGroup::UpdateClips()", UpdateClips());
    const int w = r.Width(), h = r.Height();
    SvgEx svg(w, h);
    if (!transparent) {
        Vec3 rgb;
        bgcolor.HslToRgb(rgb);
        svg.rect(0, 0, static_cast<float>(w), static_cast<float>(h), rgb, 1.0f);
    }
    VERI_EC_T("PqGroup::Export(NULL,&svg)", PqGroup::Export(&svg));
    Outcome saved = svg.save(path);
    Invalidate();
    return saved;
}
