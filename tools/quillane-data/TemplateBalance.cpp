#include "TemplateBalance.h"

#include "imaging/SImage.h"
#include "scene/ObjFactory.h"
#include "scene/TmpScene.h"

#include <algorithm>

namespace {

// The eye's centre lies above the geometric one: of the free height, this much goes above.
constexpr float kOpticalTop = 0.45f;

// A shape over at least this much of both sides of the canvas is its ground.
constexpr float kSpanning = 0.9f;

// Pixels this opaque count as content; a soft glow's or shadow's fringe does not.
constexpr uint32_t kSolid = 128;

bool SpansCanvas(const ObjectNote& o, const TmpScene& t)
{
    return !o.item.empty() && o.x1 - o.x0 >= kSpanning * float(t.Width()) && o.y1 - o.y0 >= kSpanning * float(t.Height());
}

} // namespace

std::unique_ptr<TmpScene> CopyOfObjects(const TmpScene& t, const std::vector<size_t>& objs)
{
    auto p = std::make_unique<TmpScene>();
    p->fixed = 1;
    p->SetCanvas(t.Width(), t.Height(), p->Dpi());
    p->bgcolor = t.bgcolor;
    p->transparent = t.transparent;
    for (size_t i : objs) {
        if (i >= t.objs.size()) continue;
        std::unique_ptr<PqObj> o = NewSceneObj(t.objs[i]->type);
        t.objs[i]->CopyTo(o.get());
        p->objs.push_back(std::move(o));
    }
    return p;
}

Margins MeasureMargins(TmpScene& t, const TemplateNote& note)
{
    std::vector<size_t> content;
    for (size_t i = 0; i < t.objs.size(); i++)
        if (i >= note.objects.size() || !SpansCanvas(note.objects[i], t)) content.push_back(i);
    const auto only = CopyOfObjects(t, content);
    SImage img;
    Margins m;
    if (RenderTemplate(*only, img, true) != 0) return m;
    int x0 = img.w, y0 = img.h, x1 = -1, y1 = -1;
    for (int y = 0; y < img.h; y++)
        for (int x = 0; x < img.w; x++) {
            if ((img.buf[size_t(y) * size_t(img.w) + size_t(x)] >> 24) < kSolid) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    if (x1 < 0) return m;
    m = Margins{y0, img.h - 1 - y1, x0, img.w - 1 - x1, false};
    return m;
}

Offsets BalanceOffsets(const Margins& m)
{
    if (m.empty) return {};
    const float freeH = float(m.top + m.bottom), freeW = float(m.left + m.right);
    return Offsets{float(m.top) - kOpticalTop * freeH, float(m.left) - 0.5f * freeW};
}
