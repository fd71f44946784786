/*
 * The base of every scene object: most virtual methods are neutral defaults (no properties, no
 * outline, nothing to draw, no styles to compare) that the derived classes override, while the
 * shared state lives here. The render cache (gimg at grect) carries a stamp from NewStamp that
 * parents compare to tell whether a child's pixels changed. A whole-pixel move is recorded by
 * KeepForMove and settled by FollowMove in the next Update, which either shifts the kept images or
 * drops them. MergeRect and MergeOutlineRect fold a child's bounds into its group's by composition
 * code, and Load and Store keep the same field order.
 */
#include "scene/PqObj.h"

#include "imaging/PqOutline.h"
#include "imaging/Veri.h"
#include "platform/Archive.h"
#include "platform/BlockPool.h"
#include "platform/Str.h"


// Indexed by the PQB_ codes 0 to 4, so the order here must follow those constants.
const char* const kBlendNames[kBlendCount] = {"Overlay (Default)", "Knockout Mask", "Clipping Mask",
                                              "Intersection", "Addition"};

namespace {

// r moved by d times unit; an empty rectangle stays empty, wherever its corners were.
Rect Moved(Rect r, Point d, int unit)
{
    // Any empty rectangle maps to the default one, so that FollowMove's comparisons match two
    // empty rectangles whatever their corners were.
    if (r.IsRectEmpty()) return Rect();
    // unit is 64 for 26.6 boxes: d (3, -2) moves an obox by (192, -128).
    r.OffsetRect(d.x * unit, d.y * unit);
    return r;
}

} // namespace

void* PqObj::operator new(size_t n) { return blockpool::Allocate(n); }
// The sized delete hands the pool back the same size that new took from it.
void PqObj::operator delete(void* p, size_t n) noexcept { blockpool::Free(p, n); }

PqObj::~PqObj()
{
    ResetClips();
}

void PqObj::CopyStyles(const PqObj* src)
{
    src->reflect.CopyTo(reflect);
    src->glitter.CopyTo(glitter);
    Invalidate();
}

PqObj* PqObj::FirstShape() { return nullptr; }

// Neither the render cache nor the stamp is copied; cached is cleared so that the copy draws
// itself anew.
void PqObj::CopyTo(PqObj* dst) const
{
    dst->type = type;
    dst->blend = blend;
    dst->matrix = matrix;
    dst->rect = rect;
    dst->objname = objname;
    dst->selected = selected;
    reflect.CopyTo(dst->reflect);
    glitter.CopyTo(dst->glitter);
    dst->cached = 0;
}

int PqObj::IsEqual(const PqObj* o, EqualBy by) const
{
    return type == o->type && blend == o->blend && !(matrix != o->matrix) && objname == o->objname &&
           (by == kEqualWork || selected == o->selected) && reflect.IsEqual(o->reflect) &&
           glitter.IsEqual(o->glitter);
}

int PqObj::StylesEqual(const PqObj*) const { return 1; }

void PqObj::CollectStyles(PqGroup*) {}

void PqObj::ImportLegacy(const PqOldObj&) {}

void PqObj::GetColorRefs(std::vector<Vec3*>& refs, int selonly)
{
    // With selonly set, an unselected object adds nothing; otherwise the glitter tint is the one
    // colour the base knows.
    if (selonly && !selected) return;
    refs.push_back(&glitter.tint);
}

void PqObj::GetColors(std::vector<Vec3>&) const {}

bool PqObj::GetParam(const char*, intptr_t*) { return false; }

void PqObj::SetParam(const char*, intptr_t) {}

void PqObj::PassDown(intptr_t, intptr_t) {}

Rect PqObj::GetSelRect() const { return selected ? GetRect(1) : Rect(); }

void PqObj::SetSelected(int v) { selected = v; }

void PqObj::SelectOnly(const PqObj* o) { selected = (o == this) ? 1 : 0; }

PqObj* PqObj::FindSelText(PqObj*) { return nullptr; }

int PqObj::CountSelected(int t) const { return (selected && (t == -1 || t == type)) ? 1 : 0; }

// Every instantiated class draws itself; reaching these means a class forgot to.
int PqObj::Update(const Mat4&, const Mat4&, const Mat4&) { return 1; }

int PqObj::Render(SImage&, Point) { return 1; }

int PqObj::RenderWithin(SImage&, Point, const Rect&) { return 1; }

void PqObj::TransformSelected(const Mat4&, const Mat4& m)
{
    // m is applied after the object's own matrix, so it acts in document space.
    if (selected) matrix = m * matrix;
}

void PqObj::Transform(const Mat4& m) { matrix = m * matrix; }

void PqObj::Invalidate() { cached = 0; }

void PqObj::InvalidateLayer(int) { Invalidate(); }

void PqObj::InvalidateSelected()
{
    if (selected) cached = 0;
}

void PqObj::ShiftSelected(Point) { InvalidateSelected(); }

void PqObj::KeepForMove(Point d, bool kept)
{
    // Moves accumulate until the next Update: shifts of (1, 0) and then (2, 1) leave moved at (3,
    // 1).
    if (!kept) return;
    moved = moved + d;
    moving = true;
}

bool PqObj::FollowMove(const Placed& before, bool same)
{
    const Point d = moved;
    // The pending move is consumed whatever the outcome, so a refused follow never reapplies it
    // later.
    moving = false;
    moved = Point();
    const Placed now = Placement();
    // Kept only when the rectangle moved by d, the outline box by d*64 (26.6 units) and, when on,
    // the reflection by d.
    if (!same || now.rect != Moved(before.rect, d, 1) || now.obox != Moved(before.obox, d, 64) ||
        (reflect.enable && now.reflection != Moved(before.reflection, d, 1))) {
        cached = 0;
        return false;
    }
    grect.OffsetRect(d);
    reflect.Follow(d);
    // The parent composites the same pixels elsewhere: to it they are new.
    stamp = NewStamp();
    return true;
}

void PqObj::FreeImages()
{
    cached = 0;
    gimg.Free();
    reflect.rimg.Free();
}

int PqObj::IsCached() const { return cached; }

uint64_t PqObj::NewStamp()
{
    // Scene objects live on the program's one thread.
    static uint64_t last = 0;
    // The first stamp is 1, so 0 stays free for objects that keep no image.
    return ++last;
}

int PqObj::IsMaskGroup(int*) const { return 0; }

int PqObj::Load(Archive& ar)
{
    // Compared unsigned: a damaged negative version is as unknown as a newer one.
    const uint32_t version = static_cast<uint32_t>(ar.ReadInt());
    // A version above kVersion is refused with 0 before anything else is read.
    if (version > static_cast<uint32_t>(kVersion)) return 0;
    ar >> objname >> blend >> matrix;
    // The glitter is only read when the reflection loaded.
    return reflect.Load(ar) && glitter.Load(ar) ? 1 : 0;
}

int PqObj::Store(Archive& ar)
{
    // The order must match Load: version, name, composition code, matrix, reflection, glitter.
    ar << kVersion << objname << blend << matrix;
    reflect.Store(ar);
    glitter.Store(ar);
    return 1;
}

int PqObj::LoadJson(const Json::Value&) { return 0; }

void PqObj::DumpHead(std::string& text) const
{
    text += FormatC("tp:%d,op:%.2f,", type, static_cast<double>(opacity));
}

void PqObj::Dump(std::string& text, int) const { DumpHead(text); }

int PqObj::Export(SvgEx*) { return 0; }

std::unique_ptr<PqOutline> PqObj::GetOutline() const { return nullptr; }

void PqObj::AddClip(std::unique_ptr<PqOutline> clp)
{
    if (VERI_T("clp!=NULL", clp != nullptr)) clips.push_back(std::move(clp));
}

int PqObj::ResetClips()
{
    clips.clear();
    return 0;
}

Rect PqObj::GetRect(int withreflect) const
{
    // The reflection's rectangle r2 counts only when it is on and not empty.
    if (!withreflect || !reflect.enable || reflect.r2.IsRectEmpty()) return rect;
    Rect r = reflect.r2;
    VERI_T("r.UnionRect(r,rect)", r.UnionRect(r, rect));
    return r;
}

void PqObj::MergeRect(Rect& r) const
{
    const Rect o = GetRect(1);
    if (blend == PQB_KNOCKOUT || blend == PQB_INTERSECT) return;
    // A clipping mask narrows: r (0,0,100,100) with o (50,50,200,200) gives (50,50,100,100).
    if (blend == PQB_CLIP) r.IntersectRect(r, o);
    else r.UnionRect(r, o);
}

void PqObj::MergeOutlineRect(Rect& r) const
{
    if (blend == PQB_KNOCKOUT || blend == PQB_INTERSECT) return;
    // The same rule as MergeRect, on the outline box in 26.6 units.
    if (blend == PQB_CLIP) r.IntersectRect(r, obox);
    else r.UnionRect(r, obox);
}
