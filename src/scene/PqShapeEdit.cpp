// What the document, the libraries and the editing commands do with a shape as a whole: its
// recent styles, colours, legacy conversion, merging and breaking apart.
#include "scene/PqShape.h"

#include "imaging/Veri.h"
#include "scene/PqGroup.h"
#include "scene/PqOldObj.h"

#include <algorithm>
#include <cmath>

namespace {

// Converts the whole degrees of a legacy record to radians: a gradangle of 90 becomes about
// 1.5708.
constexpr float kDegree = 3.1415927f / 180.0f;

// Shapes and texts both carry shape styles, so these are the only kinds the style list may hold
// and compare against.
bool IsShapeKind(const PqObj* o) { return o->type == PQO_SHAPE || o->type == PQO_TEXT; }

// Adds one colour per stop, in stop order; a gradient without stops adds nothing.
void AppendGradColors(const GradData& gd, std::vector<Vec3>& colors)
{
    for (const GradStop& s : gd.colors) colors.push_back(s.color);
}

} // namespace

// Adds a plain-shape copy of this object's styles to the list of recent styles. The first four
// entries stay in front, and the newest style goes right after them.
void PqShape::CollectStyles(PqGroup* list)
{
    if (blend == PQB_KNOCKOUT || blend == PQB_CLIP) return;
    // A list without its first four entries gets nothing, since the copy is inserted at position
    // 4.
    if (!VERI_T("list->objs.size()>=4", list && list->objs.size() >= 4)) return;
    for (const PqObj* o : list->objs) {
        if (!VERI_T("((*it)->type==1)||((*it)->type==0)", IsShapeKind(o))) continue;
        // A match anywhere in the list, the first four included, means the style is already there,
        // so nothing is added twice.
        if (StylesEqual(o)) return;
    }
    // A plain shape even when this is a text: the list keeps styles, not characters.
    auto s = std::make_unique<PqShape>();
    CopyShapeTo(s.get());
    s->type = PQO_SHAPE;
    list->objs.insert(4, std::move(s));
}

void PqShape::ImportLegacy(const PqOldObj& rec)
{
    // Only a shape takes placement, outline and name from the record; a text keeps its own and
    // takes just the fill, stroke and shadow below.
    if (type == PQO_SHAPE) {
        // A flip value of 1 negates the width and mirrors across the vertical axis; a value of 2
        // negates the height.
        Mat4 flip = Mat4::Scale(rec.flip == 1 ? -rec.width : rec.width, rec.flip == 2 ? -rec.height : rec.height);
        // The rotation is a fraction of a full turn: 0.25 gives a = π/2. An unrotated record gives
        // the identity rotation.
        const float a = rec.rotated ? rec.rotation * 2.0f * 3.1415927f : 0.0f;
        Mat4 rot;
        rot.m[0][0] = std::cos(a);
        rot.m[0][1] = -std::sin(a);
        rot.m[1][0] = std::sin(a);
        rot.m[1][1] = std::cos(a);
        matrix = Mat4::Translate(rec.posx, rec.posy) * rot * flip;
        rec.outline.CopyTo(&outline);
        objname = rec.text;
    }
    if (rec.gradon) {
        grad.fill = FiGradient::kLinear;
        grad.color = rec.color;
        grad.angle = static_cast<float>(rec.gradangle) * kDegree;
        // Clearing first leaves exactly the two stops from the record, whatever gradient was there
        // before.
        grad.gd.Clear();
        grad.gd.AddStop(0.0f, rec.gradopacity1, rec.gradcolor1);
        grad.gd.AddStop(1.0f, rec.gradopacity2, rec.gradcolor2);
    } else {
        grad.fill = FiGradient::kSolid;
        grad.color = rec.color;
    }
    // A disabled stroke or shadow in the record leaves the current settings unchanged rather than
    // switching them off.
    if (rec.strokeon) {
        stroke.enable = 1;
        stroke.color = rec.strokecolor;
        // A legacy width of 1.5 becomes a size of 30.
        stroke.size = rec.strokewidth * 20.0f;
        stroke.opacity = rec.strokeparam;
    }
    if (rec.shadowon) {
        outshad.enable = 1;
        outshad.color = rec.shadowcolor;
        // A legacy shadow size of 10 becomes 5.
        outshad.size = static_cast<float>(rec.shadowsize) * 0.5f;
        outshad.opacity = rec.shadowparam;
        outshad.angle = static_cast<float>(rec.shadowangle) * kDegree;
        outshad.distance = static_cast<float>(rec.shadowdist);
    }
    // The next render then rebuilds everything from the new settings, with no kept layers.
    Invalidate();
}

void PqShape::GetColorRefs(std::vector<Vec3*>& refs, int selonly)
{
    PqObj::GetColorRefs(refs, selonly);
    // With selonly set, an unselected shape adds only what the base class added.
    if (selonly && !selected) return;
    for (GradStop& s : grad.gd.colors) refs.push_back(&s.color);
    for (GradStop& s : stroke.gd.colors) refs.push_back(&s.color);
    for (Vec3* c : {&grad.color, &stroke.color, &outshad.color, &inshad.color, &inglow.color, &outglow.color})
        refs.push_back(c);
}

// Lists only colours a viewer can see: layers that are enabled and have opacity above zero. The
// fill has no enable flag, and duplicate colours are kept.
void PqShape::GetColors(std::vector<Vec3>& colors) const
{
    if (grad.opacity > 0) {
        if (grad.fill != FiGradient::kSolid) AppendGradColors(grad.gd, colors);
        else colors.push_back(grad.color);
    }
    if (stroke.enable && stroke.opacity > 0) {
        // A nonzero stroke fill means a gradient stroke, so its stops are listed instead of its
        // flat colour.
        if (stroke.fill != 0) AppendGradColors(stroke.gd, colors);
        else colors.push_back(stroke.color);
    }
    if (outshad.enable && outshad.opacity > 0) colors.push_back(outshad.color);
    if (inshad.enable && inshad.opacity > 0) colors.push_back(inshad.color);
    if (inglow.enable && inglow.opacity > 0) colors.push_back(inglow.color);
    if (outglow.enable && outglow.opacity > 0) colors.push_back(outglow.color);
}

namespace {

// The base outline of s in document pixels: its unit frame, then its placement.
void PlacedOutline(const PqShape& s, PqOutline& out)
{
    s.outline.CopyTo(&out);
    Mat4 u;
    out.GetUnitMatrix(u, nullptr, nullptr);
    out.Transform(s.matrix * u);
}

} // namespace

// Both outlines are placed in document pixels so that they merge in one space. If the other
// outline is empty or the merge fails, the shape is left unchanged.
void PqShape::AppendOutline(const PqShape& other)
{
    if (other.outline.IsEmpty()) return;
    PqOutline mine, theirs;
    PlacedOutline(*this, mine);
    PlacedOutline(other, theirs);
    if (VERI_EC_T("ol->Merge(*_ol)", mine.Merge(theirs)) != 0) return;
    Mat4 u;
    mine.GetUnitMatrix(u, &boxw, &boxh);
    outline = std::move(mine);
    // Place later applies matrix * u to the new outline, and with the inverse unit matrix that
    // yields the merged pixels where they already lie.
    matrix = u.Invert();
    Invalidate();
}

// Makes one shape per usable contour and inserts them in contour order from the clamped index,
// returning their count. An index of -3 becomes 0; 99 in a list of 5 becomes 5.
int PqShape::BreakApart(OwnedList<PqObj>& list, int index) const
{
    PqOutline base;
    outline.CopyTo(&base);
    // Outer contours must run the non-reversed way, so that holes are the reversed ones.
    base.FixOrientation();
    Mat4 u0;
    base.GetUnitMatrix(u0, nullptr, nullptr);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    int made = 0;
    for (int i = 0; i < base.NumContours(); i++) {
        PqOutline piece;
        if (base.GetContour(i, &piece) != 0) continue;
        Mat4 ui;
        if (piece.GetUnitMatrix(ui, nullptr, nullptr)) continue;  // a flat piece has no shape
        // The hole test runs before FixOrientation, which would turn a hole to the outer
        // direction.
        const bool hole = piece.GetOrientation() == FT_ORIENTATION_POSTSCRIPT;
        auto s = std::make_unique<PqShape>();
        CopyShapeTo(s.get());
        s->type = PQO_SHAPE;
        piece.FixOrientation();
        s->outline = std::move(piece);
        // Since Place applies matrix * ui to the piece, this gives back matrix * u0, so the piece
        // stays where it lay in the whole shape.
        s->matrix = matrix * u0 * ui.Invert();
        if (hole) s->grad.color.z = 0.0f;
        // Offsetting by made keeps the pieces after one another in contour order.
        list.insert(static_cast<size_t>(index + made), std::move(s));
        made++;
    }
    return made;
}
