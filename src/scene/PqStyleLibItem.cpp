// The samples of the styles gallery: colour variations of an entry across a page of tiles,
// and entry 0's page of recent styles followed by solid colours.
#include "scene/PqStyleLib.h"

#include "imaging/CuShape.h"
#include "imaging/Veri.h"
#include "scene/PqScene.h"
#include "scene/PqShape.h"
#include "scene/StBase.h"

#include <algorithm>

namespace {

// Entry 0's page keeps at least this many recent styles, so that the next update of the
// recent list still finds its fixed entries.
constexpr int kMinRecent = 4;

} // namespace

std::unique_ptr<PqObj> PqStyleLib::MakeItem(int ns, int row, int col, int rows, int cols)
{
    if (ns < 0 || ns >= GetCount()) return nullptr;
    if (!VERI_T("(ns<(int)objs.size())&&(objs[ns]->type==1)", objs[size_t(ns)]->type == PQO_SHAPE))
        return nullptr;
    auto x = std::make_unique<PqShape>();
    objs[size_t(ns)]->CopyTo(x.get());
    CuShape sample;
    sample.MakeRoundRect(kSampleSide, kSampleCorner);
    x->SetOutline(sample);
    x->SetSelected(1);
    x->matrix = Mat4::Identity();
    if (ns > 0) VaryColors(x.get(), row, col, std::max(rows, 1), std::max(cols, 1));
    else FillRecentTile(x.get(), row, col, std::max(rows, 1), std::max(cols, 1));
    return x;
}

void PqStyleLib::VaryColors(PqObj* x, int row, int col, int rows, int cols) const
{
    // Hues shift across the columns, lightness steps down the rows around the middle row, and
    // the last column is grey. A page of one column or one row keeps the hue or the lightness.
    const float hshift = cols > 1 ? float(col) * 239.0f / float(cols - 1) : 0.0f;
    const float lstep = rows > 1 ? float(row - (rows - 1) / 2) * (50.0f / float(rows / 2)) : 0.0f;
    const bool grey = cols > 1 && col == cols - 1;
    std::vector<Vec3*> refs;
    x->GetColorRefs(refs, 0);
    for (Vec3* c : refs) {
        c->x += hshift;
        if (c->x > 239.0f) c->x -= 239.0f;
        // Pure black and pure white keep their lightness.
        if (c->z != 0.0f && c->z != 240.0f) c->z = std::clamp(c->z + lstep, 0.0f, 240.0f);
        if (grey) c->y = 0.0f;
    }
    x->Invalidate();
}

void PqStyleLib::FillRecentTile(PqObj* x, int row, int col, int rows, int cols) const
{
    const OwnedList<PqObj> none;
    const OwnedList<PqObj>& recent =
        StBase::gscene ? StBase::gscene->TrimRecent(std::max(rows * cols / 2, kMinRecent)) : none;
    // The tiles are numbered down the columns.
    const int k = row + col * rows;
    const int m = static_cast<int>(recent.size());
    if (k < m) {
        x->CopyStyles(recent[size_t(k)]);
        return;
    }
    // k < rows·cols here, so the page has more tiles than recent styles.
    Vec3 color(float(k - m) / float(rows * cols - m) * 239.0f, 240.0f, float(row * 120 / rows + 60));
    x->SetParam("styles.gradient.color", reinterpret_cast<intptr_t>(&color));
}

int PqStyleLib::DrawItem(SImage& img, Point pos, PqObj* item, int size)
{
    const Mat4 m0 = Mat4::Identity();
    const Mat4 mo = Mat4::Scale(float(size), float(size));
    item->SetSelected(1);
    VERI_EC_T("o->Update(m0,m0,mo)", item->Update(m0, m0, mo));
    VERI_EC_T("o->Render(si,pos)", item->Render(img, pos));
    return 1;
}

int PqStyleLib::AddStyle(const std::string& name)
{
    PqScene* doc = StBase::gscene;
    if (!doc) return 1;
    const int all = doc->CountSelected(-1);
    if (all != 1 || all != doc->CountSelected(PQO_TEXT) + doc->CountSelected(PQO_SHAPE)) return 1;
    auto s = std::make_unique<PqShape>();
    if (!doc->GetSelStyle(s.get())) return 1;
    s->objname = name;
    s->SetSelected(0);
    objs.push_back(std::move(s));
    return 1;
}
