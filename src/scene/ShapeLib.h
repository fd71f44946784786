// The shape library: the ready-made vector shapes of the Objects panel. Its children are the
// categories, groups named by their object name; a category's children are the items, each a
// shape or a group of shapes that form one item. Items are never changed in place: users get
// copies.
//
// The maintenance operations (categories, ordering, saving, the index) serve the data tool
// that builds the built-in library; no command of the program uses them.
#pragma once

#include "platform/Result.h"
#include "scene/PqGroup.h"

#include <string>
#include <vector>

class PqOutline;

class ShapeLib : public PqGroup {
public:
    static constexpr const char* kFileName = "\\data\\out7.dat";

    ShapeLib() = default;
    ~ShapeLib() override;

    // Makes the font table's start-up read this process's library (StBase::slib) and its
    // shut-down empty it.
    static void InstallHooks();

    // Replaces the library by the file's; every item then fills with a white-to-black
    // gradient. A failure says so and leaves the library empty.
    Outcome Read(const std::string& path);

    int CountCats() const { return GetCount(); }
    // The item count of a category; 0 for an index out of range.
    int CountShapes(int cat) const;
    // The item, owned by the library, or null after a traced failure for an index out of range.
    PqObj* GetShape(int cat, int n);
    std::string GetCatName(int cat) const;

    void AddCat(const std::string& name);
    // A new shape with a copy of the outline, appended to category cat; cat equal to the
    // category count appends a new category first.
    // A category beyond that fails ("ncat>sz") and adds nothing.
    Outcome AddShape(const PqOutline& outline, int cat);
    // Copies of the shapes as one item: the shape itself, or a group of two or more.
    Outcome AddShapes(const std::vector<const PqObj*>& shapes, int cat);
    void MoveShapeUp(int cat, int n);
    void MoveShapeDown(int cat, int n);
    void MoveShapeFirst(int cat, int n);
    void MoveShapeLast(int cat, int n);
    void MoveShapeDown10(int cat, int n);
    void DeleteShape(int cat, int n);
    // Moves item n of cat to the front of cat0.
    void MoveShapeToCat(int cat, int n, int cat0);
    // One item made of the document's selected objects, inserted at position n of cat.
    void AddSelShape(int cat, int n);

    Outcome Save(const std::string& path);
    // Writes folder + "map.txt": the item counts ("3,1,") followed by the quoted names
    // ("'A','B',"), on one line without a line break.
    Outcome WriteMap(const std::string& folder) const;

private:
    PqGroup* Cat(int cat) const;
    // The category for an edit when cat and n name an item (traced), else null.
    PqGroup* ItemCat(int cat, int n);
    // The category that AddShape and AddShapes append to, or null for one out of range.
    PqGroup* TargetCat(int cat);
    static Outcome NoSuchCat() { return Outcome::Failed("ncat>sz"); }
    bool Valid() const;
};
