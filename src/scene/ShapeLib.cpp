/*
 * Holds the shape library as a document whose top-level objects are categories, each a group of
 * shapes or groups of shapes. Read replaces the whole content, accepts the file only if Valid
 * passes, and then sets every item's gradient to white over black. Editing calls take a category
 * index and an item index, and out of range they return null or do nothing, some with a traced
 * report. Adding to the index one past the last category first creates an unnamed category.
 */
#include "scene/ShapeLib.h"

#include "imaging/FtLib.h"
#include "imaging/GradData.h"
#include "imaging/PackedFile.h"
#include "imaging/Veri.h"
#include "platform/Archive.h"
#include "platform/FileError.h"
#include "platform/MemFile.h"
#include "scene/LibFile.h"
#include "scene/PqShape.h"
#include "scene/StBase.h"

#include <cstdio>
#include <utility>

ShapeLib::~ShapeLib() { DeleteAll(); }

void ShapeLib::InstallHooks()
{
    // FtLib calls back through these hooks: the reader returns 0 on success and 1 on failure, and
    // the other empties the library held in StBase::slib.
    FtLib::SetShapeLibHooks([](const std::string& path) { return StBase::slib.Read(path) ? 0 : 1; },
                            [] { StBase::slib.DeleteAll(); });
}

// Categories are groups and items are shapes or groups; anything else is a damaged file.
bool ShapeLib::Valid() const
{
    for (const PqObj* c : objs) {
        const PqGroup* g = dynamic_cast<const PqGroup*>(c);
        if (!g) return false;
        for (const PqObj* o : g->objs)
            if (o->type != PQO_SHAPE && o->type != PQO_GROUP) return false;
    }
    return true;
}

Outcome ShapeLib::Read(const std::string& path)
{
    // The library is emptied both before a load and after a failed one, so a damaged file never
    // leaves a partly read library.
    DeleteAll();
    const Outcome loaded = LoadLibFile(path, [&] {
        MemFile mf;
        if (!UnpackFile(path, mf, PackKinds::ShapeLib)) return false;
        Archive ar(mf, Archive::Load);
        return Load(ar) && Valid();
    });
    if (!loaded) {
        DeleteAll();
        return loaded;
    }
    // The library's own colours are placeholders: every item is offered white to black.
    GradData gd;
    gd.Clear();
    gd.AddStop(0.0f, 1.0f, Vec3(0, 0, 240));
    gd.AddStop(1.0f, 1.0f, Vec3(0, 0, 0));
    // The gradient is applied through the selection, which is set for the SetParam call and
    // cleared after it; gd's address is passed as an integer and lives only until Read returns.
    SetSelected(1);
    SetParam("styles.gradient.gd", reinterpret_cast<intptr_t>(&gd));
    SetSelected(0);
    return Outcome::Done();
}

PqGroup* ShapeLib::Cat(int cat) const
{
    if (cat < 0 || cat >= CountCats()) return nullptr;
    return static_cast<PqGroup*>(objs[static_cast<size_t>(cat)]);
}

int ShapeLib::CountShapes(int cat) const
{
    const PqGroup* g = Cat(cat);
    return g ? g->GetCount() : 0;
}

PqObj* ShapeLib::GetShape(int cat, int n)
{
    if (!VERI_T("cat<CountCats()", cat >= 0 && cat < CountCats())) return nullptr;
    if (!VERI_T("n<CountShapes(cat)", n >= 0 && n < CountShapes(cat))) return nullptr;
    return Cat(cat)->objs[static_cast<size_t>(n)];
}

std::string ShapeLib::GetCatName(int cat) const
{
    const PqGroup* g = Cat(cat);
    return g ? g->objname : std::string();
}

void ShapeLib::AddCat(const std::string& name)
{
    PqObj* g = CreateObj(PQO_GROUP);
    if (VERI_T("g != NULL", g != nullptr)) g->objname = name;
}

PqGroup* ShapeLib::TargetCat(int cat)
{
    // An index equal to the count adds an unnamed category, so index 3 with three categories makes
    // and returns a fourth. Any other index out of range gives null.
    if (cat == CountCats()) AddCat(std::string());
    return cat < 0 || cat > CountCats() - 1 ? nullptr : Cat(cat);
}

Outcome ShapeLib::AddShape(const PqOutline& outline, int cat)
{
    PqGroup* g = TargetCat(cat);
    if (!g) return NoSuchCat();
    if (PqShape* s = dynamic_cast<PqShape*>(g->CreateObj(PQO_SHAPE))) s->SetOutline(outline);
    return Outcome::Done();
}

Outcome ShapeLib::AddShapes(const std::vector<const PqObj*>& shapes, int cat)
{
    if (shapes.empty()) return Outcome::Done();
    PqGroup* g = TargetCat(cat);
    if (!g) return NoSuchCat();
    PqGroup* into = g;
    // Several shapes go into a new group inside the category and stay together as one item; a
    // single shape goes straight into the category.
    if (shapes.size() > 1) into = static_cast<PqGroup*>(g->CreateObj(PQO_GROUP));
    // A traced failure, which has been reported.
    if (!into) return Outcome::Stopped();
    for (const PqObj* s : shapes)
        if (PqObj* c = into->CreateObj(s->type)) s->CopyTo(c);
    return Outcome::Done();
}

PqGroup* ShapeLib::ItemCat(int cat, int n)
{
    if (!VERI_T("c < CountCats()", cat >= 0 && cat < CountCats())) return nullptr;
    PqGroup* g = Cat(cat);
    return n >= 0 && n < g->GetCount() ? g : nullptr;
}

void ShapeLib::MoveShapeUp(int cat, int n)
{
    PqGroup* g = ItemCat(cat, n);
    if (g && n > 0) g->objs.swap(size_t(n), size_t(n - 1));
}

void ShapeLib::MoveShapeDown(int cat, int n)
{
    PqGroup* g = ItemCat(cat, n);
    if (g && n + 1 < g->GetCount()) g->objs.swap(size_t(n), size_t(n + 1));
}

void ShapeLib::MoveShapeFirst(int cat, int n)
{
    if (PqGroup* g = ItemCat(cat, n)) g->objs.move(size_t(n), 0);
}

void ShapeLib::MoveShapeLast(int cat, int n)
{
    if (PqGroup* g = ItemCat(cat, n)) g->objs.move(size_t(n), size_t(g->GetCount() - 1));
}

void ShapeLib::MoveShapeDown10(int cat, int n)
{
    PqGroup* g = ItemCat(cat, n);
    // An item moves ten places only when the group holds more than n + 11 items. With 20 items, n
    // may be at most 8, which lands the item at 18 at most.
    if (g && n < g->GetCount() - 11) g->objs.move(size_t(n), size_t(n + 10));
}

void ShapeLib::DeleteShape(int cat, int n)
{
    PqGroup* g = ItemCat(cat, n);
    if (!g) return;
    g->objs.erase(size_t(n));
}

void ShapeLib::MoveShapeToCat(int cat, int n, int cat0)
{
    if (!VERI_T("(c < CountCats()) && (c0 < CountCats())",
                cat >= 0 && cat < CountCats() && cat0 >= 0 && cat0 < CountCats()))
        return;
    PqGroup* g = Cat(cat);
    if (n < 0 || n >= g->GetCount()) return;
    // The item is taken from its category and inserted at the front of the target, so a move
    // within the same category brings it to the top.
    Cat(cat0)->objs.insert(0, g->objs.take(size_t(n)));
}

Outcome ShapeLib::Save(const std::string& path)
{
    MemFile mf;
    Archive ar(mf, Archive::Store);
    if (!Store(ar)) return SaveFailed(path);
    return WritePacked(mf, path, PackKinds::ShapeLib);
}

Outcome ShapeLib::WriteMap(const std::string& folder) const
{
    std::string counts, names;
    for (int c = 0; c < CountCats(); c++) {
        // Counts and names form two comma-terminated lists on one line, with the names in single
        // quotes. Two categories A and B holding 5 and 3 items give 5,3,'A','B',.
        counts.append(std::to_string(CountShapes(c))).append(1, ',');
        names.append(1, '\'').append(GetCatName(c)).append("',");
    }
    const std::string path = folder + "map.txt";
    FILE* f = std::fopen(path.c_str(), "w");
    bool ok = f != nullptr;
    if (f) {
        ok = std::fputs(counts.c_str(), f) >= 0 && std::fputs(names.c_str(), f) >= 0;
        // fclose runs even after a failed write, and its result counts as well, since buffered
        // output can fail only on closing.
        ok = std::fclose(f) == 0 && ok;
    }
    return ok ? Outcome::Done() : SaveFailed(path);
}

ShapeLib StBase::slib;
