// The scene object: every element of a logo (text, shape, picture, group, the document itself)
// derives from PqObj and answers the same interface, so that the editing commands, the style
// forms, the undo history, the files and every export walk the tree through it alone.
#pragma once

#include "imaging/Mat4.h"
#include "imaging/PqOutline.h"
#include "imaging/SImage.h"
#include "platform/Rect.h"
#include "scene/effects/FiGlitter.h"
#include "scene/effects/FiReflect.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Archive;
class PqGroup;
class PqOutline;
class SvgEx;
struct PqOldObj;
namespace Json {
class Value;
}

// Type codes (field `type`); stored records carry them ahead of each child.
constexpr int32_t PQO_SCENE = -2;
constexpr int32_t PQO_GROUP = -1;
constexpr int32_t PQO_TEXT = 0;
constexpr int32_t PQO_SHAPE = 1;
constexpr int32_t PQO_BITMAP = 2;

// Composition codes (field `blend`): how an object meets what lies below it in its group.
constexpr int32_t PQB_OVERLAY = 0;    // drawn over
constexpr int32_t PQB_KNOCKOUT = 1;   // what lies below remains only outside the object
constexpr int32_t PQB_CLIP = 2;       // what lies below remains only inside the object
constexpr int32_t PQB_INTERSECT = 3;  // drawn only where something lies below
constexpr int32_t PQB_ADD = 4;        // added to what lies below
constexpr int kBlendCount = 5;
// The names the user sees, indexed by composition code.
extern const char* const kBlendNames[kBlendCount];

// The layers of an object's image in their drawing order (a shape draws all of them, other
// objects some): a change to one layer's settings leaves the layers before it as they were.
enum PqLayer : int {
    PQL_FILL, PQL_GLOSS, PQL_INSHAD, PQL_INGLOW, PQL_STROKE, PQL_EMBOSS, PQL_OUTGLOW, PQL_OUTSHAD, PQL_REFLECT,
    PQL_COUNT
};

class PqObj {
public:
    static constexpr int32_t kVersion = 1;
    // A path has at most this many parts; the last keeps the rest of the string.
    static constexpr int kMaxPathParts = 10;

    PqObj() = default;
    PqObj(const PqObj&) = delete;
    PqObj& operator=(const PqObj&) = delete;

    // Objects are made and freed by the thousand in large documents (see BlockPool.h).
    static void* operator new(size_t n);
    static void operator delete(void* p, size_t n) noexcept;

    // The interface. Property values that may carry an address are pointer-sized; strings
    // travel as the address of a std::string, colours of a Vec3.
    virtual ~PqObj();
    virtual void CopyStyles(const PqObj* src);
    virtual PqObj* FirstShape();
    // Copies into an object of the same class; the copy is not cached.
    virtual void CopyTo(PqObj* dst) const;
    // What IsEqual compares: the whole state, selection included (undo, which restores the
    // selection too), or only the work that a project file keeps (whether it is saved).
    enum EqualBy { kEqualState, kEqualWork };
    virtual int IsEqual(const PqObj* o, EqualBy by = kEqualState) const;
    virtual int StylesEqual(const PqObj* o) const;
    virtual void CollectStyles(PqGroup* list);
    virtual void ImportLegacy(const PqOldObj& record);
    virtual void GetColorRefs(std::vector<Vec3*>& refs, int selonly);
    virtual void GetColors(std::vector<Vec3>& colors) const;
    virtual bool GetParam(const char* path, intptr_t* value);
    virtual void SetParam(const char* path, intptr_t value);
    virtual void PassDown(intptr_t a, intptr_t b);
    virtual Rect GetSelRect() const;
    virtual void SetSelected(int v);
    virtual void SelectOnly(const PqObj* o);
    virtual PqObj* FindSelText(PqObj* o);
    virtual int CountSelected(int type) const;
    // m0: view for unselected objects; mo: view with the live edit for selected ones; ms:
    // the view whose scale sizes shadows, glows and emboss. Returns 0 or an error code.
    virtual int Update(const Mat4& m0, const Mat4& ms, const Mat4& mo);
    // Composites into img, zpos being added to device coordinates. Returns 0 or an error code.
    virtual int Render(SImage& img, Point zpos);
    // As Render into an image of the whole of area (device pixels, before the object's own
    // reflection widens it), when img holds only part of it: the object keeps the images it
    // would keep for the whole, and composites only what falls in img.
    virtual int RenderWithin(SImage& img, Point zpos, const Rect& area);
    virtual void TransformSelected(const Mat4& a, const Mat4& m);
    virtual void Transform(const Mat4& m);
    virtual void Invalidate();
    // Invalidates after a change to the settings of one layer (PqLayer) alone: a class that
    // keeps what lies below that layer may draw only from it on; the others draw anew.
    virtual void InvalidateLayer(int layer);
    // Invalidates and frees the images kept for redrawing (recursively for groups): what an
    // export does after each slice, so that its memory is that of one slice.
    virtual void FreeImages();
    virtual void InvalidateSelected();
    // The selection moved by d device pixels, a whole-pixel move in the view: what the kept
    // images hold stays, only where they go changes. Classes that can tell keep them for the
    // next Update to place (see FollowMove); the others draw anew as after InvalidateSelected.
    virtual void ShiftSelected(Point d);
    virtual int IsCached() const;
    // Whether a whole-pixel move waits for the next Update (see ShiftSelected).
    bool Moving() const { return moving; }
    virtual int IsMaskGroup(int* index) const;
    // Reads the record; 0 when it is refused. Damaged data throws ArchiveError.
    virtual int Load(Archive& ar);
    virtual int Store(Archive& ar);
    virtual int LoadJson(const Json::Value& value);
    virtual void Dump(std::string& text, int full) const;
    virtual int Export(SvgEx* svg);
    // A new outline, or null when the object has none.
    virtual std::unique_ptr<PqOutline> GetOutline() const;
    virtual void AddClip(std::unique_ptr<PqOutline> clp);
    virtual int ResetClips();

    // Device bounds, with the reflection when asked and it is on.
    Rect GetRect(int withreflect) const;
    // Folds GetRect(1) into a running rectangle by the composition code: knockouts and
    // intersections add nothing, a clipping mask intersects, everything else unites.
    void MergeRect(Rect& r) const;
    void MergeOutlineRect(Rect& r) const;
    // Open a clip group for each outline of clips, in order, around the vector export, and
    // close as many again. Both return 0.
    int bClip(SvgEx* svg) const;
    int eClip(SvgEx* svg) const;
    // Kind word and name as the lists show it, at most 20 characters.
    std::string GetDisplayName() const;

    // A stamp never handed out before.
    static uint64_t NewStamp();
    // Splits a property path at its dots into at most kMaxPathParts parts; returns the count
    // (at least 1).
    static int SplitPath(const char* path, std::string parts[kMaxPathParts]);

    int32_t type = 0;
    Mat4 matrix;  // identity; places the unit frame (groups: the unit square) in the document
    std::string objname;
    int32_t selected = 0;
    int32_t blend = PQB_OVERLAY;
    float opacity = 1.0f;
    FiReflect reflect;
    FiGlitter glitter;
    int32_t maskbase = 0;  // set while exported as the base of a mask group
    SImage gimg;           // render cache: the object with its effects except the reflection
    Rect grect;            // device rectangle of gimg
    int32_t cached = 0;
    // Changes whenever gimg or the reflection is drawn anew, so that a parent can tell that
    // what the object composites is what it composited before; 0 for objects that keep no
    // image and draw anew every time.
    uint64_t stamp = 0;
    int32_t empty = 0;     // nothing to draw (a text without characters)
    std::vector<std::unique_ptr<PqOutline>> clips;  // clip outlines of the vector export
    Rect obox;             // control box of the transformed outline, 26.6 device units
    Rect rect;             // device bounds with every effect except the reflection

protected:
    // Where a measure placed the object, for telling whether a later one only moved it.
    struct Placed {
        Rect rect, obox, reflection;
    };
    Placed Placement() const { return {rect, obox, reflect.r2}; }
    // ShiftSelected for a class whose Update follows moves: with kept images (kept), they wait
    // for the next Update to place them d further on.
    void KeepForMove(Point d, bool kept);
    // After an Update has measured the object anew for a pending move: when the new placement
    // is before's moved by the pending distance and same says that what the images were drawn
    // from moved with it, the images are kept, placed there and stamped anew (answers true);
    // otherwise they are drawn anew.
    bool FollowMove(const Placed& before, bool same);

    Point moved;        // the whole-pixel move the kept images have yet to follow
    bool moving = false;

    // The shared part of Dump: type and opacity.
    void DumpHead(std::string& text) const;
    // The characters of a text object, read through its "text.text" path, or null.
    static const std::string* TextOf(const PqObj& o);
};
