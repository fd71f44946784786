// The document's life, its header copies, the view and the overrides of the interface.
#include "scene/PqScene.h"

#include "imaging/Veri.h"
#include "platform/kernels/ImagePrims.h"
#include "scene/SceneEdit.h"

namespace {

// src over img with src's pixel (0, 0) at pos, as SImage::Overlay with code 0 does, only
// inside part.
void OverlayPart(SImage& img, const SImage& src, Point pos, const Rect& part)
{
    Rect r;
    if (!img.IsValid() || !src.IsValid() || !r.IntersectRect(part, Rect(0, 0, img.w, img.h)) ||
        !r.IntersectRect(r, Rect(pos, Size(src.w, src.h))))
        return;
    const uint8_t* s = reinterpret_cast<const uint8_t*>(src.Pixel(r.left - pos.x, r.top - pos.y));
    uint8_t* d = reinterpret_cast<uint8_t*>(img.Pixel(r.left, r.top));
    VERI_EC(prim::AlphaComp(s, src.w * 4, d, img.w * 4, d, img.w * 4, r.Width(), r.Height(), prim::AlphaOver));
}

}  // namespace

PqScene::PqScene()
{
    type = PQO_SCENE;
    // The recent styles start as black, two greys and white.
    for (int i = 0; i < 4; i++) {
        PqObj* s = recent.CreateObj(PQO_SHAPE);
        if (!s) continue;
        s->SetSelected(1);
        Vec3 color(0, 0, static_cast<float>(i * 240 / 3));
        s->SetParam("styles.gradient.color", reinterpret_cast<intptr_t>(&color));
    }
}

PqScene::~PqScene()
{
    Clear();
}

int PqScene::IsModified() const
{
    if (objs.empty()) return 0;
    // Choosing an object changes nothing the file keeps.
    return IsEqual(&saved, kEqualWork) ? 0 : 1;
}

void PqScene::MarkSaved() { CopyScene(&saved); }

void PqScene::Clear()
{
    DeleteAll();
    edittext_ = nullptr;
    ClearUndo();
    FreeBitmaps();
}

void PqScene::ResetView()
{
    phase_ = 0;
    selcycle = 0;
    transforming = 0;
    viewvalid_ = 0;
    zoom = 1.0f;
    zpos = Point();
    mscene = Mat4::Identity();
    mlive = Mat4::Identity();
    type = PQO_SCENE;
    selected = 0;
    rect.SetRectEmpty();
    obox.SetRectEmpty();
    grect.SetRectEmpty();
    matrix = Mat4::Identity();
    edittext_ = nullptr;
}

int PqScene::Update()
{
    const Mat4 z = Mat4::Scale(zoom);
    const Mat4 m0 = z, ms = mscene * z, mo = mlive * z;
    VERI_EC_T("PqGroup::Update(m0,ms,mo)", PqGroup::Update(m0, ms, mo));
    return 0;
}

int PqScene::Render(SImage& img, Point offset, int focus)
{
    zpos = offset;
    VERI_EC_T("PqGroup::Render(img,zpos)", PqGroup::Render(img, zpos));
    DrawOverlay(img, focus);
    viewvalid_ = 1;
    return 0;
}

bool PqScene::RenderPart(SImage& img, Point offset, const Rect& part)
{
    // The selection frames and the caret are not drawn during a transform (DrawOverlay).
    if (!transforming || reflect.enable || blend != PQB_OVERLAY) return false;
    zpos = offset;
    if (ComposeFor(img, zpos) > 0) OverlayPart(img, gimg, grect.TopLeft() + zpos, part);
    viewvalid_ = 1;
    return true;
}

void PqScene::SelectOnly(const PqObj* o)
{
    PqGroup::SelectOnly(o);
    NextEditText(1);
}

void PqScene::CopyStyles(const PqObj* src)
{
    SceneEdit edit(*this);
    PqGroup::CopyStyles(src);
}

void PqScene::SetParam(const char* path, intptr_t value)
{
    PqGroup::SetParam(path, value);
    viewvalid_ = 0;
}

void PqScene::Invalidate()
{
    viewvalid_ = 0;
    PqGroup::Invalidate();
}

void PqScene::InvalidateSelected()
{
    viewvalid_ = 0;
    PqGroup::InvalidateSelected();
}

void PqScene::ShiftSelected(Point d)
{
    viewvalid_ = 0;
    PqGroup::ShiftSelected(d);
}

int PqScene::IsCached() const { return viewvalid_ && PqGroup::IsCached() ? 1 : 0; }

int PqScene::GetEffectState(int sid)
{
    const int t = CountSelected(PQO_TEXT), s = CountSelected(PQO_SHAPE);
    const bool some = t + s > 0;
    static const char* const kEnable[] = {
        "styles.outshad.enable", "styles.outglow.enable", "styles.inshad.enable",
        "styles.inglow.enable",  "styles.emboss.enable",  "styles.stroke.enable"};
    auto param = [this](const char* path) {
        intptr_t v = 0;
        return GetParam(path, &v) ? static_cast<int>(v) : 0;
    };
    switch (sid) {
    case kPageGeneral: return 1;
    case kPageFill: return some ? 1 : -1;
    case kPageOutShad:
    case kPageOutGlow:
    case kPageInShad:
    case kPageInGlow:
    case kPageEmboss:
    case kPageStroke: return some ? param(kEnable[sid - kPageOutShad]) : -1;
    case kPageGlitter: return param("styles.glitter.enable");
    case kPageReflect: return param("styles.reflect.enable");
    case kPageText: return t > 0 ? 1 : -1;
    default: return -1;
    }
}

void PqScene::UpdateRecent()
{
    TrimRecent(100);
    CollectStyles(&recent);
}

const OwnedList<PqObj>& PqScene::TrimRecent(int n)
{
    const size_t keep = n < 0 ? 0 : static_cast<size_t>(n);
    while (recent.objs.size() > keep) recent.objs.erase(recent.objs.size() - 1);
    return recent.objs;
}
