#include "scene/PqBitmap.h"

#include "imaging/BitmapMan.h"
#include "imaging/Veri.h"
#include "platform/Archive.h"
#include "platform/kernels/ImagePrims.h"
#include "scene/IRound.h"
#include "scene/StBase.h"
#include "scene/SvgEx.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr const char* kOpacityPath = "styles.general.opacity";

} // namespace

void PqBitmap::CopyTo(PqObj* dst) const
{
    PqObj::CopyTo(dst);
    auto* d = static_cast<PqBitmap*>(dst);
    d->bmid = bmid;
    d->cshift = cshift;
    d->opacity = opacity;
}

int PqBitmap::IsEqual(const PqObj* o, EqualBy by) const
{
    if (!PqObj::IsEqual(o, by)) return 0;
    const auto* b = static_cast<const PqBitmap*>(o);
    return bmid == b->bmid && cshift == b->cshift && opacity == b->opacity;
}

void PqBitmap::GetColorRefs(std::vector<Vec3*>& refs, int)
{
    // A picture offers its colour shift, never the gloss colour, and only while selected.
    if (selected) refs.push_back(&cshift);
}

bool PqBitmap::GetParam(const char* path, intptr_t* value)
{
    if (!selected || std::strcmp(path, kOpacityPath) != 0) return false;
    *value = IROUND(opacity * 100.0);
    return true;
}

void PqBitmap::SetParam(const char* path, intptr_t value)
{
    if (!selected || std::strcmp(path, kOpacityPath) != 0) return;
    opacity = static_cast<float>(value) / 100.0f;
    cached = 0;
}

void PqBitmap::SetBitmap(const std::string& id, const std::string& name)
{
    bmid = id;
    objname = name;
    cached = 0;
}

int PqBitmap::Update(const Mat4& m0, const Mat4& /*ms*/, const Mat4& mo)
{
    if (cached && !moving) return 0;
    if (!cached) {
        moving = false;
        Place(m0, mo);
        return 0;
    }
    const Placed before = Placement();
    const Mat4 was = dmat;
    const SImage* level = si;
    Place(m0, mo);
    // The warp reads dmat's translation less the image's origin: moved by exactly the same
    // whole pixels (in double, as the warp computes), it samples the same points.
    const bool same = si != nullptr && si == level && dmat.m[0][0] == was.m[0][0] && dmat.m[0][1] == was.m[0][1] &&
                      dmat.m[1][0] == was.m[1][0] && dmat.m[1][1] == was.m[1][1] &&
                      double(dmat.m[3][0]) == double(was.m[3][0]) + moved.x &&
                      double(dmat.m[3][1]) == double(was.m[3][1]) + moved.y;
    FollowMove(before, same);
    return 0;
}

void PqBitmap::ShiftSelected(Point d) { KeepForMove(d, selected && cached); }

void PqBitmap::Place(const Mat4& m0, const Mat4& mo)
{
    const Mat4 p = (selected ? mo : m0) * matrix;
    float s = (std::hypot(p.m[0][0], p.m[0][1]) + std::hypot(p.m[1][0], p.m[1][1])) / 2;
    // A picture whose id the store does not hold is simply missing from the drawing.
    si = StBase::bitman.GetBitmap(bmid.c_str(), &s);
    if (si == nullptr || !si->IsValid()) {
        si = nullptr;
        rect = Rect();
        return;
    }
    const float w = static_cast<float>(si->w), h = static_cast<float>(si->h);
    const Mat4 levelToFrame = Mat4::Scale(1.0f / s) * Mat4::Translate(-w / 2, -h / 2);
    dmat = p * levelToFrame;

    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Vec3& c : {Vec3(0, 0), Vec3(w, 0), Vec3(0, h), Vec3(w, h)}) {
        const Vec3 d = dmat.Apply(c);
        x0 = std::min(x0, d.x);
        y0 = std::min(y0, d.y);
        x1 = std::max(x1, d.x);
        y1 = std::max(y1, d.y);
    }
    // A placement no pixel grid holds (a damaged file or clip can scale or move a picture by
    // 1e30) is drawn as one lying outside every window: nowhere, and as a clipping mask it
    // lets nothing through. The document keeps it as it is. A placement that is not a number
    // leaves the bounds as they started, inverted (x0 infinite, x1 minus infinite): the order
    // check refuses those too.
    constexpr float kFar = 1 << 30;
    if (!(x0 > -kFar && y0 > -kFar && x1 < kFar && y1 < kFar && x0 <= x1 && y0 <= y1)) {
        rect = Rect();
        reflect.Measure(rect);
        return;
    }
    rect = Rect(int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, int(std::ceil(x1)) + 1,
                int(std::ceil(y1)) + 1);
    // The gloss fits the level's pixel grid (y downwards) placed at full size.
    glitter.Measure(w / 2, h / 2, p * Mat4::Scale(1.0f / s));
    reflect.Measure(rect);
}

int PqBitmap::WarpInto(SImage& dst, Point origin) const
{
    // dmat treats pixel i as the span [i, i + 1); the warp puts pixel centres at integers, so
    // the half-pixel shift of both sides is folded into the translation.
    const float(&d)[4][4] = dmat.m;
    const double c[2][3] = {
        {d[0][0], d[1][0], d[3][0] - origin.x + 0.5 * (double(d[0][0]) + d[1][0]) - 0.5},
        {d[0][1], d[1][1], d[3][1] - origin.y + 0.5 * (double(d[0][1]) + d[1][1]) - 0.5},
    };
    const int rc = prim::WarpAffineCubic(reinterpret_cast<const uint8_t*>(si->buf), si->w * 4,
                                         si->w, si->h, reinterpret_cast<uint8_t*>(dst.buf),
                                         dst.w * 4, dst.w, dst.h, c);
    // A placement that collapses the picture leaves nothing to draw.
    if (rc == prim::kErrArg) return 1;
    return VERI_EC_T("prim::WarpAffineCubic(si,dst,c)", rc) == prim::kOk;
}

int PqBitmap::Render(SImage& img, Point zpos)
{
    return RenderWithin(img, zpos, Rect(-zpos.x, -zpos.y, img.w - zpos.x, img.h - zpos.y));
}

int PqBitmap::RenderWithin(SImage& img, Point zpos, const Rect& area)
{
    Rect win = area;
    reflect.ExtendWindow(win);
    Rect r;
    r.IntersectRect(win, GetRect(0));
    if (r.IsRectEmpty() || si == nullptr) {
        if (si != nullptr && blend == PQB_CLIP) img.Fill(0);
        cached = 1;
        if (gimg.buf || !grect.IsRectEmpty()) stamp = NewStamp();
        gimg.Free();
        grect = Rect();
        return 0;
    }
    if (r != grect) {
        grect = r;
        cached = 0;
    }
    if (!cached) {
        if (!VERI(gimg.Create(grect.Width(),grect.Height(),0,1))) return 1;
        if (!WarpInto(gimg, grect.TopLeft())) return 1;
        VERI(gimg.ColorShift(cshift,opacity));
        // gimg already carries the picture's opacity, which the reflection mirrors with it.
        const Point p(-grect.left, -grect.top);
        glitter.Render(opacity, gimg, p);
        reflect.Render(gimg, p);
        cached = 1;
        stamp = NewStamp();
    }
    VERI_T("reflect.Overlay(img,zpos,blend)", reflect.Composite(img, zpos, blend, gimg, grect.TopLeft()));
    return 0;
}

int PqBitmap::Export(SvgEx* svg)
{
    const Rect r = GetRect(0);
    if (si == nullptr || r.IsRectEmpty()) return 0;
    SImage img;
    if (!VERI(img.Create(r.Width(),r.Height(),0,1))) return 1;
    if (!WarpInto(img, r.TopLeft())) return 1;
    VERI(img.ColorShift(cshift,opacity));
    svg->image(img, r.left, r.top);
    return 0;
}

int PqBitmap::Load(Archive& ar)
{
    if (!PqObj::Load(ar)) return 0;
    // Compared unsigned: a damaged negative version is as unknown as a newer one.
    const uint32_t version = static_cast<uint32_t>(ar.ReadInt());
    if (version > static_cast<uint32_t>(kVersion)) return 0;
    ar >> bmid >> cshift >> opacity;
    cached = 0;
    // A picture always names its image: an empty id is a damaged record.
    return bmid.empty() ? 0 : 1;
}

int PqBitmap::Store(Archive& ar)
{
    PqObj::Store(ar);
    ar << kVersion << bmid << cshift << opacity;
    return 1;
}
