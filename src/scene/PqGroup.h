// A group of scene objects: the user's groups, the document, the libraries and the templates.
// Children are owned; index 0 is the bottom of the stack. The group's own matrix places the
// unit square on the group's bounds (it carries the group's gloss and reflection) and does
// not move the children, whose placements stay absolute.
#pragma once

#include "scene/OwnedList.h"
#include "scene/PqObj.h"

#include <memory>
#include <vector>

class PqShape;

class PqGroup : public PqObj {
public:
    static constexpr int32_t kGroupVersion = 1;
    // Nesting deeper than this in a stored or imported file is refused as damaged.
    static constexpr int kMaxDepth = 64;
    // A stored record holding more objects than this, at every depth together, is refused
    // whole (nothing of it is kept) with ArchiveError(TooLarge), at the first count that
    // breaks the budget and before the records it counts are read: a few megabytes of records
    // would otherwise build gigabytes of objects. Logos hold tens of objects; imported
    // drawings some thousands.
    static constexpr int kMaxObjects = 100000;

    PqGroup();
    ~PqGroup() override;

    void CopyStyles(const PqObj* src) override;
    PqObj* FirstShape() override;
    void CopyTo(PqObj* dst) const override;
    int IsEqual(const PqObj* o, EqualBy by = kEqualState) const override;
    void CollectStyles(PqGroup* list) override;
    void ImportLegacy(const PqOldObj& record) override;
    void GetColorRefs(std::vector<Vec3*>& refs, int selonly) override;
    void GetColors(std::vector<Vec3>& colors) const override;
    bool GetParam(const char* path, intptr_t* value) override;
    void SetParam(const char* path, intptr_t value) override;
    void PassDown(intptr_t a, intptr_t b) override;
    Rect GetSelRect() const override;
    void SetSelected(int v) override;
    void SelectOnly(const PqObj* o) override;
    PqObj* FindSelText(PqObj* o) override;
    int CountSelected(int type) const override;
    void TransformSelected(const Mat4& a, const Mat4& m) override;
    void Transform(const Mat4& m) override;
    void Invalidate() override;
    void FreeImages() override;
    void InvalidateSelected() override;
    void ShiftSelected(Point d) override;
    int IsCached() const override;
    int Load(Archive& ar) override;
    int Store(Archive& ar) override;
    int LoadJson(const Json::Value& value) override;
    void Dump(std::string& text, int full) const override;

    // Composition (each child composites itself into the group's image with its own code),
    // clipping and masks of the vector export.
    int Update(const Mat4& m0, const Mat4& ms, const Mat4& mo) override;
    int Render(SImage& img, Point zpos) override;
    int RenderWithin(SImage& img, Point zpos, const Rect& area) override;
    // 1 for a pattern group: shapes only, one base with code 0, the rest intersections.
    int IsMaskGroup(int* index) const override;
    int Export(SvgEx* svg) override;
    std::unique_ptr<PqOutline> GetOutline() const override;
    int ResetClips() override;
    // Derives every child's clips (recursively) from the mask siblings above it and, for an
    // intersection, from the overlay siblings below it.
    int UpdateClips();
    // Writes a base shape with intersections above it as one clip group: 0, or -1 when the
    // group does not qualify.
    int ExportMaskGroup(SvgEx* svg);
    int ExportReflect(SvgEx* svg, PqObj* child);
    // Whether SVG has no form for the child, which is then written as its raster picture.
    static bool NeedsPicture(const PqObj& child);
    int ExportPicture(SvgEx* svg, size_t index);
    int ExportGlitter(SvgEx* svg, PqObj* child);

    // The factory: a new object of a type code with its class defaults, appended; null (a
    // traced failure) for an unknown code.
    PqObj* CreateObj(int type);
    int GetCount() const { return static_cast<int>(objs.size()); }
    // The objects Store writes, at every depth together: what a reader charges against
    // kMaxObjects.
    int CountStored() const;
    // Throws ArchiveError(TooLarge) when a reader would refuse what Store writes: every writer
    // asks before it writes, so that nothing is saved that does not open again.
    void CheckReadable() const;
    void DeleteAll();
    // The group's base copy into dst, then a deep copy of every selected child appended to it.
    void CopySelectedTo(PqGroup* dst) const;
    // A deep copy of every child appended to dst.
    void CopyChildrenTo(PqGroup* dst) const;

    // Editing operations of the document's commands, acting on the top-level children.
    int SelCount() const;
    int CanGroup() const;
    // Groups the selected children at the place of the topmost one; zoom is the view's zoom
    // of the last update, whose device rectangles give the group's placement.
    void GroupSelected(float zoom);
    // 1 when a selected child is a group; else 2 when a selected shape has more than one
    // contour (it can be broken apart); else 0.
    int CanUngroup() const;
    // Replaces every selected child group by its children; with no group selected (answer
    // 2 above), replaces every selected shape of several contours by one shape per contour,
    // each keeping the shape's styles and selection.
    void Ungroup();
    int CanSendToBack() const;
    void SendToBack();
    int CanBringToFront() const;
    void BringToFront();
    int CanSendBackward() const;
    void SendBackward();
    int CanBringForward() const;
    void BringForward();
    void DeleteSelected();
    // Child group i hands its children, in order, to this group in its place and goes;
    // returns how many took its place.
    size_t Dissolve(size_t i);
    // A copy of each selected child above it, moved by (10, 10); only the copies stay selected.
    void DuplicateSelected();

    // Library entries from the document. GetSelStyle copies the shape part of the first
    // selected shape or text (a text's as a plain shape) into dst; 0 when there is none.
    int GetSelStyle(PqShape* dst) const;
    // Centres the children on the origin, scales them so that the larger side of their
    // outlines' box is 1 and gives every shape the styles of a default shape.
    void Normalize();
    // Flattens nested groups into g. When one child is left it comes out alone (g goes);
    // otherwise g is returned.
    static std::unique_ptr<PqObj> Collapse(std::unique_ptr<PqGroup> g);

    // While a large target is drawn slice by slice (an export), a child's images are of no
    // use once they are composed into this group's, and every slice draws them anew: dropping
    // them at once keeps one child's images alive at a time instead of all of them. Applies to
    // the nested groups too.
    void DropChildImages(bool drop);
    bool DropsChildImages() const { return dropChildImages_; }

    OwnedList<PqObj> objs;

protected:
    // Takes count objects from the budget of a record, or throws ArchiveError(TooLarge).
    static void ChargeObjects(int32_t count, int& budget);
    // Render into a window of device pixels; Render takes the one that img at zpos gives
    // (WindowOf, which also tells the reflection what it shows).
    int RenderIn(SImage& img, Point zpos, const Rect& window);
    Rect WindowOf(const SImage& img, Point zpos);
    // The first half of RenderIn: gimg brought up to date for window (composed anew only when
    // what it was composed from changed): 1, or -1 when the group is outside the window (gimg
    // is then empty), 0 when its image could not be made.
    int ComposeIn(const Rect& window);

private:
    // What gimg was last composed from. A frame whose children would all composite the
    // images they composited then, with the same codes into the same window and under the same
    // view, reuses gimg instead of composing it again.
    struct Composition {
        Rect window;  // the group's target window in device pixels, the reflection's included
        Mat4 view;    // the view that placed the gloss
        std::vector<const PqObj*> children;
        std::vector<uint64_t> stamps;
        std::vector<int32_t> blends;
    };
    bool Composed(const Rect& window) const;
    void Compose(const Rect& window);
    // After an Update for a pending move: whether gimg moves along, which it does when it was
    // composed whole (no window cut it), every child kept its images for the same move (moved
    // says so) and nothing of the group's own stays behind (the gloss of a group that is not
    // moved lies on the page). The composition then stands for the moved children.
    void FollowChildren(const Placed& before, bool moved, const Mat4& wasview);

    Composition composed_;
    // composed_ moved along with the children: an image composed whole holds the same pixels
    // for any window that still holds it whole, which Render checks.
    bool followed_ = false;
    Mat4 view_;  // the view of the last Update
    bool dropChildImages_ = false;

    // budget counts down the objects a record may still hold.
    int LoadAt(Archive& ar, int depth, int& budget);
    int LoadChild(Archive& ar, PqObj* o, int depth, int& budget);
    int LoadJsonAt(const Json::Value& value, int depth, int& budget);
    int LoadJsonItem(const Json::Value& item, int depth, int& budget);
    int LoadJsonPattern(const Json::Value& item, int& budget);
    void DropEmptyTexts();
    void BreakSelected();
};
