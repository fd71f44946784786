// The document's life, its header copies, the view and the overrides of the interface.
#include "scene/PqScene.h"

#include "imaging/Veri.h"
#include "platform/kernels/ImagePrims.h"
#include "scene/ObjFactory.h"
#include "scene/SceneEdit.h"

#include <algorithm>

namespace {

// Inside part, img becomes src over under (src's pixel (0, 0) at pos, src null for none):
// one pass where src lies, a copy of under elsewhere. under has img's size.
void OverPart(SImage& img, const SImage& under, const SImage* src, Point pos, const Rect& part)
{
    Rect r, in;
    if (!r.IntersectRect(part, Rect(0, 0, img.w, img.h))) return;
    const bool some = src && src->IsValid() && in.IntersectRect(r, Rect(pos, Size(src->w, src->h)));
    const auto copy = [&](int y, int x0, int x1) {
        if (x1 > x0) std::copy_n(under.Pixel(x0, y), x1 - x0, img.Pixel(x0, y));
    };
    for (int y = r.top; y < r.bottom; y++) {
        if (!some || y < in.top || y >= in.bottom) {
            copy(y, r.left, r.right);
            continue;
        }
        copy(y, r.left, in.left);
        copy(y, in.right, r.right);
    }
    if (!some) return;
    const auto* s = reinterpret_cast<const uint8_t*>(src->Pixel(in.left - pos.x, in.top - pos.y));
    const auto* u = reinterpret_cast<const uint8_t*>(under.Pixel(in.left, in.top));
    auto* d = reinterpret_cast<uint8_t*>(img.Pixel(in.left, in.top));
    VERI_EC(prim::AlphaComp(s, src->w * 4, u, under.w * 4, d, img.w * 4, in.Width(), in.Height(), prim::AlphaOver));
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

// The saved copy is only ever compared with the document; so it keeps every object that still
// equals the document's at the same place, and copies only the others. Saving a large document
// after a few changes then costs a comparison of the rest, not a second copy of it.
void PqScene::MarkSaved()
{
    PqObj::CopyTo(&saved);
    CopyHeader(&saved);
    for (size_t i = 0; i < objs.size(); i++) {
        const PqObj* o = objs[i];
        if (i < saved.objs.size()) {
            const PqObj* s = saved.objs[i];
            if (s->type == o->type && s->IsEqual(o, kEqualWork)) continue;
        }
        std::unique_ptr<PqObj> copy = NewSceneObj(o->type);
        if (!VERI_T("copy!=NULL", copy != nullptr)) continue;
        o->CopyTo(copy.get());
        if (i < saved.objs.size()) saved.objs.replace(i, std::move(copy));
        else saved.objs.push_back(std::move(copy));
    }
    while (saved.objs.size() > objs.size()) saved.objs.erase(saved.objs.size() - 1);
}

void PqScene::Clear()
{
    DeleteAll();
    edittext_ = nullptr;
    ClearUndo();
    FreeBitmaps();
}

void PqScene::Replace(PqSceneHolder& fresh)
{
    SceneEdit::Require(*this, "the document replaced");
    ResetView();
    DeleteAll();
    ClearUndo();
    fresh.PqObj::CopyTo(this);
    fresh.CopyHeader(this);
    objs.splice(0, fresh.objs);
    type = PQO_SCENE;
    selected = 0;
    // The pictures only the old document and its history used go with them.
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
    VERI_EC_T("PqGroup::Render(img,zpos)", RenderIn(img, zpos, DrawWindow(img)));
    DrawOverlay(img, focus);
    viewvalid_ = 1;
    return 0;
}

bool PqScene::RenderPart(SImage& img, const SImage& under, Point offset, const Rect& part, int focus)
{
    if (reflect.enable || blend != PQB_OVERLAY || !img.IsValid() || under.w != img.w || under.h != img.h)
        return false;
    // The caret is blended over the objects: drawn again outside part it would darken what
    // the last frame already shows. The selection frames are plain pixels, the same each time.
    if (!transforming && phase_ > 5 && focus && GetEditText()) return false;
    zpos = offset;
    if (transforming || glitter.enable || DropsChildImages()) {
        // A drag places whole images: the document's own image, composed once, is moved.
        const bool drawn = ComposeIn(DrawWindow(img)) > 0;
        OverPart(img, under, drawn ? &gimg : nullptr, grect.TopLeft() + zpos, part);
    } else if (!ComposePart(img, under, part)) {
        return false;
    }
    DrawOverlay(img, focus);
    viewvalid_ = 1;
    return true;
}

// At rest the objects are composited only inside part, in an image of part alone, each with
// the window and the images a whole render gives it: the same pixels there as composing the
// document's image anew, at the cost of part instead of the whole document. The document's
// image stays as it was composed; its record of what it was composed from tells the next
// whole render that it is out of date.
bool PqScene::ComposePart(SImage& img, const SImage& under, const Rect& part)
{
    const Rect window = DrawWindow(img);
    Rect vis, area = part, in;
    area.OffsetRect(-zpos.x, -zpos.y);
    if (!vis.IntersectRect(window, GetRect(0)) || !in.IntersectRect(area, vis)) {
        OverPart(img, under, nullptr, Point(), part);
        return true;
    }
    if (!partimg_.Recreate(in.Width(), in.Height())) return false;
    const Point p(-in.left, -in.top);
    for (PqObj* c : objs)
        if (c->RenderWithin(partimg_, p, vis) != 0) return false;
    OverPart(img, under, &partimg_, in.TopLeft() + zpos, part);
    return true;
}

Rect PqScene::DrawWindow(const SImage& img)
{
    const Rect window = WindowOf(img, zpos);
    if (!transforming || reflect.enable) return window;
    // During a live transform the objects are drawn whole, cut by no edge of the canvas, so
    // that a move only places their images elsewhere instead of drawing what comes into view;
    // within a bound, so that a logo far larger than the canvas costs no more than a few.
    Rect whole;
    whole.UnionRect(window, GetRect(0));
    const int64_t seen = int64_t(window.Width()) * window.Height();
    return int64_t(whole.Width()) * whole.Height() <= kDragWindowFactor * seen ? whole : window;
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
    SceneEdit::Require(*this, path);
    PqGroup::SetParam(path, value);
    viewvalid_ = 0;
}

void PqScene::SetZoom(float z)
{
    SceneEdit::Require(*this, "zoom");
    if (z == zoom) return;
    zoom = z;
    Invalidate();
}

void PqScene::SetCanvas(int w, int h, int canvasDpi)
{
    SceneEdit::Require(*this, "canvas size");
    PqSceneHolder::SetCanvas(w, h, canvasDpi);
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
