#include "ShapeTool.h"

#include "ContactSheet.h"
#include "ShapeRepeats.h"
#include "TemplateSource.h"
#include "ToolText.h"

#include "imaging/FtLib.h"
#include "platform/FileIO.h"
#include "platform/FileSystem.h"
#include "scene/PqShape.h"
#include "scene/ShapeLib.h"
#include "scene/SvgReader.h"

#include <json/json.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>

namespace {

using Args = std::vector<std::string>;

// Outlines are built at this many units per unit frame so that 26.6 keeps the detail.
constexpr float kUnits = 1000.0f;
// Silhouettes brought to one size that differ in fewer pixels than this share are one subject
// twice, not two items (two hearts are 5.5 % apart, a heart and a shield far more); items that
// share an outline on purpose are named so in the index.
constexpr float kRepeatSlack = 0.06f;

const char kUsage[] =
    "usage: quillane-data shapes build OUT INDEX\n"
    "       quillane-data shapes list FILE\n"
    "       quillane-data shapes render FILE OUT.png [FONTS]\n"
    "       quillane-data shapes map FILE FOLDER/\n"
    "       quillane-data shapes add FILE CAT SVG\n"
    "       quillane-data shapes delete FILE CAT N\n"
    "       quillane-data shapes move FILE CAT N up|down|first|last|down10|to:CAT\n";

Json::Value Point(int code, const Vec3& p)
{
    Json::Value cmd(Json::arrayValue);
    cmd.append(code);
    cmd.append(p.x);
    cmd.append(p.y);
    return cmd;
}

// A line (no controls), conic (one) or cubic (two) step to p.
Json::Value Segment(const std::vector<Vec3>& controls, const Vec3& p)
{
    Json::Value cmd(Json::arrayValue);
    cmd.append(controls.empty() ? 1 : controls.size() == 1 ? 2 : 3);
    for (const Vec3& q : controls) {
        cmd.append(q.x);
        cmd.append(q.y);
    }
    cmd.append(p.x);
    cmd.append(p.y);
    return cmd;
}

// One contour in the outline's path form: move, then lines, conics and cubics; control points
// left at the end curve back to the start.
void AppendContour(const SvgContour& c, const Mat4& m, Json::Value& d)
{
    std::vector<Vec3> pending;
    for (size_t i = 0; i < c.size(); i++) {
        const Vec3 p = m.Apply(Vec3(c[i].x, c[i].y));
        if (i == 0) {
            d.append(Point(0, p));
            continue;
        }
        if (c[i].tag != 1) {
            pending.push_back(p);
            continue;
        }
        d.append(Segment(pending, p));
        pending.clear();
    }
    if (!pending.empty() && pending.size() <= 2) {
        d.append(Segment(pending, m.Apply(Vec3(c[0].x, c[0].y))));
    }
}

bool BuildOutline(const SvgGeometry& g, const Mat4& m, PqOutline& o)
{
    Json::Value d(Json::arrayValue);
    for (const SvgContour& c : g.contours)
        if (c.size() >= 2) AppendContour(c, m, d);
    if (d.empty() || !o.LoadJson(d)) return false;
    o.FixOrientation();
    return o.HasArea();
}

// Places a shape's unit frame on its outline's box, in unit-frame units of the item. The frame
// points down, the outline up.
void PlaceInItem(PqShape& s)
{
    const FT_BBox b = s.outline.CBox();
    const float w = float(b.xMax - b.xMin) / 64.0f, h = float(b.yMax - b.yMin) / 64.0f;
    const float cx = float(b.xMin + b.xMax) / 128.0f, cy = float(b.yMin + b.yMax) / 128.0f;
    s.matrix = Mat4::Translate(cx / kUnits, -cy / kUnits) * Mat4::Scale(std::max(w, h) / kUnits);
}

} // namespace

bool AddSvgItem(ShapeLib& lib, int cat, const std::string& svgText, const std::string& name)
{
    SvgGeometryReader reader;
    reader.Parse(svgText);
    const std::vector<SvgGeometry>& shapes = reader.Shapes();
    if (shapes.empty()) return false;
    // The file's y axis points down; outlines point up.
    const Mat4 m = Mat4::Scale(kUnits, -kUnits) * SvgNormalisation(shapes);
    OwnedList<PqObj> built;
    for (const SvgGeometry& g : shapes) {
        auto s = std::make_unique<PqShape>();
        if (!BuildOutline(g, m, s->outline)) continue;
        if (shapes.size() > 1) PlaceInItem(*s);
        built.push_back(std::move(s));
    }
    if (built.empty()) return false;
    const std::vector<const PqObj*> items(built.begin(), built.end());
    // The callers pass a category that exists or the next one.
    if (!lib.AddShapes(items, cat)) return false;
    lib.GetShape(cat, lib.CountShapes(cat) - 1)->objname = name;
    return true;
}

namespace {

// The index: "category NAME" lines, each followed by the SVG files of its items (relative to
// the index's folder), "FILE like NAME,NAME" for an item that shares earlier ones' outlines
// on purpose; '#' starts a comment line.
int Build(const Args& a, std::ostream& out, std::ostream& err)
{
    ShapeLib lib;
    std::istringstream index(ReadText(a[3]));
    const std::string folder = FolderOf(a[3]);
    std::string line;
    int lineNo = 0;
    std::vector<ShapeAlike> alike;
    while (std::getline(index, line)) {
        lineNo++;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("category ", 0) == 0) {
            lib.AddCat(Trim(line.substr(9)));
            continue;
        }
        if (lib.CountCats() == 0) {
            err << a[3] << ":" << lineNo << ": an item before the first category\n";
            return 1;
        }
        const size_t like = line.find(" like ");
        if (like != std::string::npos) {
            std::istringstream names(line.substr(like + 6));
            for (std::string name; std::getline(names, name, ',');)
                alike.push_back({FileTitle(Trim(line.substr(0, like))), Trim(name)});
            line = Trim(line.substr(0, like));
        }
        const std::string file = folder.empty() ? line : JoinPath(folder, line);
        if (!AddSvgItem(lib, lib.CountCats() - 1, ReadText(file), FileTitle(line))) {
            err << file << ": draws nothing\n";
            return 1;
        }
    }
    const std::vector<ShapeRepeat> repeats = FindRepeats(lib, kRepeatSlack, alike);
    for (const ShapeRepeat& r : repeats)
        err << r.item << ": draws what " << r.like << " draws (" << int(r.difference * 1000) / 10.0 << " % apart)\n";
    if (!repeats.empty()) return 1;
    for (int c = 0; c < lib.CountCats(); c++)
        out << lib.GetCatName(c) << ": " << lib.CountShapes(c) << " items\n";
    return ExitCode(lib.Save(a[2]), err);
}

int List(ShapeLib& lib, std::ostream& out)
{
    for (int c = 0; c < lib.CountCats(); c++) {
        out << c << " " << lib.GetCatName(c) << " (" << lib.CountShapes(c) << ")\n";
        for (int i = 0; i < lib.CountShapes(c); i++) {
            const PqObj* o = lib.GetShape(c, i);
            const PqGroup* g = dynamic_cast<const PqGroup*>(o);
            out << "  " << i << " " << o->objname;
            if (g) out << " [group of " << g->GetCount() << "]";
            out << "\n";
        }
    }
    return 0;
}

int Move(ShapeLib& lib, int cat, int n, const std::string& how, std::ostream& err)
{
    int to = 0;
    if (how == "up") lib.MoveShapeUp(cat, n);
    else if (how == "down") lib.MoveShapeDown(cat, n);
    else if (how == "first") lib.MoveShapeFirst(cat, n);
    else if (how == "last") lib.MoveShapeLast(cat, n);
    else if (how == "down10") lib.MoveShapeDown10(cat, n);
    else if (how.rfind("to:", 0) == 0 && ParseIndex(how.substr(3), to) && to >= 0 && to < lib.CountCats())
        lib.MoveShapeToCat(cat, n, to);
    else {
        err << kUsage;
        return 2;
    }
    return 0;
}

// Every item drawn as the galleries draw it, one row of cells or more per category.
int Render(ShapeLib& lib, const std::string& png)
{
    constexpr int kCell = 72, kSize = 60, kCellW = 112;
    ContactSheet sheet(14, kCellW, kCell);
    const Mat4 v = Mat4::Scale(kSize);
    for (int c = 0; c < lib.CountCats(); c++) {
        sheet.NewSection();
        for (int i = 0; i < lib.CountShapes(c); i++) {
            PqObj* item = lib.GetShape(c, i);
            SImage img;
            img.Create(kCell, kCell);
            item->SetSelected(0);
            item->Invalidate();
            item->Update(v, v, v);
            item->Render(img, ::Point(kCell / 2, kCell / 2));
            sheet.Add(img, item->objname);
        }
    }
    return sheet.Write(png) ? 0 : 1;
}

// The edits on an existing file: read, change, save.
int Edit(const Args& a, std::ostream& out, std::ostream& err)
{
    ShapeLib lib;
    if (ExitCode(lib.Read(a[2]), err)) return 1;
    const std::string& cmd = a[1];
    if (cmd == "list" && a.size() == 3) return List(lib, out);
    if (cmd == "map" && a.size() == 4) return ExitCode(lib.WriteMap(a[3]), err);
    if (cmd == "render" && (a.size() == 4 || a.size() == 5)) {
        if (a.size() == 5) LoadTemplateFonts(a[4]);
        return Render(lib, a[3]);
    }
    int cat = 0, n = 0;
    if (a.size() < 4 || !ParseIndex(a[3], cat) || cat < 0 || cat > lib.CountCats()) {
        err << kUsage;
        return 2;
    }
    if (cmd == "add" && a.size() == 5) {
        if (!AddSvgItem(lib, cat, ReadText(a[4]), FileTitle(a[4]))) {
            err << a[4] << ": draws nothing\n";
            return 1;
        }
        return ExitCode(lib.Save(a[2]), err);
    }
    if (a.size() < 5 || !ParseIndex(a[4], n) || cat >= lib.CountCats() || n < 0 || n >= lib.CountShapes(cat)) {
        err << kUsage;
        return 2;
    }
    if (cmd == "delete" && a.size() == 5) lib.DeleteShape(cat, n);
    else if (cmd == "move" && a.size() == 6) {
        if (int status = Move(lib, cat, n, a[5], err)) return status;
    } else {
        err << kUsage;
        return 2;
    }
    return ExitCode(lib.Save(a[2]), err);
}

} // namespace

int RunShapeTool(const Args& a, std::ostream& out, std::ostream& err)
{
    if (FtLib::InitLibrary()) {
        err << "cannot start FreeType\n";
        return 1;
    }
    if (a.size() == 4 && a[1] == "build") return Build(a, out, err);
    if (a.size() >= 3 && a[1] != "build") return Edit(a, out, err);
    err << kUsage;
    return 2;
}
