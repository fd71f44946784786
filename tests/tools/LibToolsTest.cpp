#include "DataTool.h"
#include "ShapeTool.h"
#include "StyleTool.h"

#include "imaging/FtLib.h"
#include "imaging/SImage.h"
#include "platform/MessageBox.h"
#include "scene/PqScene.h"
#include "scene/PqShape.h"
#include "scene/PqStyleLib.h"
#include "scene/ShapeLib.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>

namespace {

struct ToolRun {
    int status;
    std::string out, err;
};

ToolRun Tool(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int status = RunDataTool(args, out, err);
    return {status, out.str(), err.str()};
}

std::string SourceFile(const std::string& rel)
{
    const char* src = std::getenv("QUILLANE_SOURCE_DIR");
    return src ? std::string(src) + "/" + rel : rel;
}

// The covered pixels over the 64 by 64 frame the item is drawn in (a full square is about 1;
// an inverted item would cover the whole 80 by 80 image); centre receives the alpha at the
// middle and outside the pixels drawn outside the frame.
SImage DrawItem(PqObj& item)
{
    SImage img;
    img.Create(80, 80);
    const Mat4 v = Mat4::Scale(64);
    item.SetSelected(0);
    item.Invalidate();
    item.Update(v, v, v);
    item.Render(img, Point(40, 40));
    return img;
}

double Coverage(PqObj& item, uint32_t* centre = nullptr, int* outside = nullptr)
{
    const SImage img = DrawItem(item);
    int covered = 0, out = 0;
    for (int y = 0; y < img.h; y++)
        for (int x = 0; x < img.w; x++) {
            if (!(img.buf[y * img.w + x] >> 24)) continue;
            covered++;
            out += x < 7 || x > 72 || y < 7 || y > 72;  // the frame with a pixel of antialiasing
        }
    if (centre) *centre = img.buf[40 * img.w + 40] >> 24;
    if (outside) *outside = out;
    return double(covered) / (64.0 * 64.0);
}

PqObj* FindItem(ShapeLib& lib, const std::string& name)
{
    for (int c = 0; c < lib.CountCats(); c++)
        for (int i = 0; i < lib.CountShapes(c); i++)
            if (lib.GetShape(c, i)->objname == name) return lib.GetShape(c, i);
    return nullptr;
}

const char kSvgHead[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\">";

class LibTools : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(FtLib::InitLibrary(), 0);
        SetMessagePresenter([this](const std::string& text, int) {
            messages.push_back(text);
            return IdOk;
        });
    }
    void TearDown() override { SetMessagePresenter(nullptr); }
    std::vector<std::string> messages;
};

} // namespace

TEST_F(LibTools, SvgArtworkBecomesUprightUnitItems)
{
    ShapeLib lib;
    lib.AddCat("A");
    // A triangle with its apex at the top of the drawing.
    ASSERT_TRUE(AddSvgItem(lib, 0, std::string(kSvgHead) + "<path d=\"M50 0 L100 80 L0 80 Z\"/></svg>", "tri"));
    PqShape* s = dynamic_cast<PqShape*>(lib.GetShape(0, 0));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->objname, "tri");
    const FT_BBox b = s->outline.CBox();
    EXPECT_NEAR((b.xMax - b.xMin) / 64.0, 1000, 1);
    EXPECT_NEAR((b.yMax - b.yMin) / 64.0, 800, 1);
    // The apex is the highest point (outlines point up) and lies on the centre line.
    int apex = 0;
    for (int i = 1; i < s->outline.NumPoints(); i++)
        if (s->outline.ft.points[i].y > s->outline.ft.points[apex].y) apex = i;
    EXPECT_NEAR(s->outline.ft.points[apex].x / 64.0, 0, 1);

    // Two elements: one group item whose parts keep their places.
    ASSERT_TRUE(AddSvgItem(lib, 0,
                           std::string(kSvgHead) + "<rect x=\"0\" y=\"0\" width=\"40\" height=\"100\"/>"
                                                   "<rect x=\"60\" y=\"0\" width=\"40\" height=\"50\"/></svg>",
                           "pair"));
    PqGroup* g = dynamic_cast<PqGroup*>(lib.GetShape(0, 1));
    ASSERT_TRUE(g);
    ASSERT_EQ(g->GetCount(), 2);
    const Vec3 left = g->objs[0]->matrix.Apply(Vec3(0, 0)), right = g->objs[1]->matrix.Apply(Vec3(0, 0));
    EXPECT_NEAR(left.x, -0.3f, 1e-3f);
    EXPECT_NEAR(right.x, 0.3f, 1e-3f);
    EXPECT_NEAR(right.y, -0.25f, 1e-3f);  // the shorter bar sits at the top; the frame points down

    EXPECT_FALSE(AddSvgItem(lib, 0, std::string(kSvgHead) + "</svg>", "none"));
    EXPECT_EQ(lib.CountShapes(0), 2);
}

// The library the program ships: its categories each hold a gallery's worth of items, and every
// item is a filled outline that draws inside its cell (thin dividers and waves included).
TEST_F(LibTools, BuiltInShapesBuildAndEveryItemDraws)
{
    TempDir dir;
    const std::string out = dir.file("out7.dat");
    const ToolRun run = Tool({"shapes", "build", out, SourceFile("data/shapes/shapes.txt")});
    ASSERT_EQ(run.status, 0) << run.err;
    ShapeLib lib;
    ASSERT_TRUE(lib.Read(out));
    ASSERT_GE(lib.CountCats(), 12);
    for (int c = 0; c < lib.CountCats(); c++) {
        EXPECT_GE(lib.CountShapes(c), 40) << lib.GetCatName(c);
        for (int i = 0; i < lib.CountShapes(c); i++) {
            PqObj* item = lib.GetShape(c, i);
            const auto* group = dynamic_cast<const PqGroup*>(item);
            const std::vector<const PqObj*> parts =
                group ? std::vector<const PqObj*>(group->objs.begin(), group->objs.end()) : std::vector<const PqObj*>{item};
            for (const PqObj* part : parts) {
                const auto* shape = dynamic_cast<const PqShape*>(part);
                ASSERT_TRUE(shape) << lib.GetCatName(c) << " " << item->objname;
                EXPECT_TRUE(shape->outline.HasArea()) << item->objname;
            }
            int outside = 0;
            const double cover = Coverage(*item, nullptr, &outside);
            EXPECT_GT(cover, 0.03) << lib.GetCatName(c) << " " << item->objname;
            EXPECT_LT(cover, 1.1) << lib.GetCatName(c) << " " << item->objname;
            EXPECT_EQ(outside, 0) << lib.GetCatName(c) << " " << item->objname;
        }
    }
    // The commands that add a plain shape take items 1 and 2 of the first category; the ring
    // keeps its hole: its centre is not covered.
    const ToolRun list = Tool({"shapes", "list", out});
    EXPECT_EQ(list.out.rfind("0 Basic (", 0), 0u);
    for (const char* item : {"  1 rounded-square\n", "  2 circle\n", "  9 ring\n"})
        EXPECT_NE(list.out.find(item), std::string::npos) << item;
    uint32_t centre = 255;
    Coverage(*lib.GetShape(0, 9), &centre);
    EXPECT_EQ(centre, 0u);
    // Parts of one outline that overlap add up instead of cutting each other out: points of
    // the 80 by 80 drawing where two parts lie over each other.
    struct Overlap {
        const char* item;
        int x, y;
    };
    for (const Overlap& o : {Overlap{"crest", 31, 36}, Overlap{"crest", 48, 36}}) {
        PqObj* item = FindItem(lib, o.item);
        ASSERT_TRUE(item) << o.item;
        const SImage img = DrawItem(*item);
        EXPECT_EQ(img.buf[o.y * img.w + o.x] >> 24, 255u) << o.item << " at " << o.x << "," << o.y;
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Tool({"shapes", "render", out, dir.file("sheet.png")}).status, 0);
    EXPECT_GT(ReadTestFile(dir.file("sheet.png")).size(), 1000u);
}

TEST_F(LibTools, ShapeEditsChangeTheFile)
{
    TempDir dir;
    const std::string out = dir.file("s.dat");
    const std::string svg = dir.file("bar.svg");
    WriteTestFile(svg, std::string(kSvgHead) + "<rect x=\"0\" y=\"0\" width=\"100\" height=\"30\"/></svg>");
    const std::string tall = dir.file("tall.svg");
    WriteTestFile(tall, std::string(kSvgHead) + "<rect x=\"0\" y=\"0\" width=\"30\" height=\"100\"/></svg>");
    WriteTestFile(dir.file("index.txt"), "category One\nbar.svg\ntall.svg\ncategory Two\nstar.svg\n");
    WriteTestFile(dir.file("star.svg"), std::string(kSvgHead) + "<path d=\"M50 0 L62 38 L100 38 L69 61 L81 100 L50 76 L19 100 L31 61 L0 38 L38 38 Z\"/></svg>");
    ASSERT_EQ(Tool({"shapes", "build", out, dir.file("index.txt")}).status, 0);
    EXPECT_EQ(Tool({"shapes", "add", out, "1", svg}).status, 0);
    EXPECT_EQ(Tool({"shapes", "move", out, "0", "1", "to:1"}).status, 0);
    EXPECT_EQ(Tool({"shapes", "delete", out, "0", "0"}).status, 0);
    EXPECT_EQ(Tool({"shapes", "move", out, "0", "0", "sideways"}).status, 2);
    EXPECT_EQ(Tool({"shapes", "delete", out, "0", "5"}).status, 2);
    ShapeLib lib;
    ASSERT_TRUE(lib.Read(out));
    EXPECT_EQ(lib.CountShapes(0), 0);
    EXPECT_EQ(lib.CountShapes(1), 3);
    ASSERT_EQ(Tool({"shapes", "map", out, dir.path() + "/"}).status, 0);
    EXPECT_EQ(ReadTestFile(dir.file("map.txt")), "0,3,'One','Two',");
    WriteTestFile(dir.file("bad.txt"), "bar.svg\n");
    EXPECT_EQ(Tool({"shapes", "build", out, dir.file("bad.txt")}).status, 1);
}

// A library offers each subject once: the build refuses an item that draws what an earlier one
// draws, under another name, in another category, a little apart or at another place and
// size of its frame, and names both; an item named as sharing an outline on purpose passes.
TEST_F(LibTools, ShapeBuildRefusesRepeatedDrawings)
{
    TempDir dir;
    const auto svg = [&](const std::string& name, const std::string& body) {
        WriteTestFile(dir.file(name + ".svg"), std::string(kSvgHead) + body + "</svg>");
    };
    svg("square", "<rect x=\"0\" y=\"0\" width=\"100\" height=\"100\"/>");
    svg("same-square", "<path d=\"M0 0 L100 0 L100 100 L0 100 Z\"/>");
    svg("nearly-square", "<path d=\"M0 0 L100 0 L100 100 L0 99.6 Z\"/>");
    svg("rounded", "<rect x=\"0\" y=\"0\" width=\"100\" height=\"100\" rx=\"12\"/>");
    svg("square-hole", "<path d=\"M0 0 L100 0 L100 100 L0 100 Z M30 30 L30 70 L70 70 L70 30 Z\"/>");
    // A round tile whose curves' control points reach past its edge: its frame is larger than
    // what it draws.
    svg("tile", "<path d=\"M20 0 L80 0 C110 0 100 -10 100 20 L100 80 C100 110 110 100 80 100 L20 100 C-10 100 0 110 0 80 "
                "L0 20 C0 -10 -10 0 20 0 Z\"/>");
    svg("circle", "<circle cx=\"50\" cy=\"50\" r=\"50\"/>");
    struct Case {
        const char* index;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"category A\nsquare.svg\nrounded.svg like square\nsquare-hole.svg\ncircle.svg\n", 0, ""},
        {"category A\nsquare.svg\nrounded.svg\n", 1, "rounded: draws what square draws (1."},
        {"category A\nrounded.svg\ncategory B\ntile.svg\n", 1, "tile: draws what rounded draws"},
        {"category A\nsquare.svg\ncircle.svg like square\nrounded.svg like circle\n", 1, "rounded: draws what square draws"},
        {"category A\nsquare.svg\ncategory B\nsame-square.svg\n", 1, "same-square: draws what square draws"},
        {"category A\nsquare.svg\nrounded.svg\nnearly-square.svg\n", 1, "nearly-square: draws what square draws"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        WriteTestFile(dir.file("index.txt"), c.index);
        const ToolRun run = Tool({"shapes", "build", dir.file("lib.dat"), dir.file("index.txt")});
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

TEST_F(LibTools, StyleSourcesSetTheirPaths)
{
    PqStyleLib lib;
    const std::string problem = ReadStyleSource(
        "# comment\nstyle A\nstyle Blue\nstyles.gradient.color = 160 240 60\nstyles.stroke.enable = 1\n"
        "styles.stroke.size = 3\nstyles.gradient.gd = 0 0 0 0 1 / 1 0 0 240 0.5\n",
        lib);
    ASSERT_EQ(problem, "");
    ASSERT_EQ(lib.GetCount(), 2);
    const PqShape* b = static_cast<const PqShape*>(lib.objs[1]);
    EXPECT_EQ(b->objname, "Blue");
    EXPECT_TRUE(b->grad.color == Vec3(160, 240, 60));
    EXPECT_EQ(b->stroke.enable, 1);
    EXPECT_FLOAT_EQ(b->stroke.size, 3);
    ASSERT_EQ(b->grad.gd.opacs.size(), 2u);
    EXPECT_FALSE(b->selected);
    const PqShape* a = static_cast<const PqShape*>(lib.objs[0]);
    EXPECT_EQ(a->stroke.enable, 0);  // settings go to their own style only

    const struct {
        const char* text;
        const char* problem;
    } bad[] = {
        {"styles.stroke.size = 3\n", "line 1: a setting before the first style"},
        {"style A\nstyles.stroke.size\n", "line 2: expected PATH = VALUE"},
        {"style A\nstyles.stroke.size = three\n", "line 2: a value of no known form"},
        {"style A\nstyles.gradient.gd = 0 0 0 0 1\n", "line 2: a value of no known form"},
        {"style A\nstyles.gradient.gd = 0 0 0 0 / 1 0 0 0 1\n", "line 2: a value of no known form"},
    };
    for (const auto& c : bad) {
        PqStyleLib l;
        EXPECT_EQ(ReadStyleSource(c.text, l), c.problem) << c.text;
    }
}

TEST_F(LibTools, BuiltInStylesBuildListAndRemove)
{
    TempDir dir;
    const std::string out = dir.file("style.dat");
    const ToolRun run = Tool({"styles", "build", out, SourceFile("data/styles/styles.txt")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("0 Last Styles & Solid\n1 ", 0), 0u);
    PqStyleLib lib;
    ASSERT_TRUE(lib.LoadFrom(out));
    const int count = lib.GetCount();
    ASSERT_GE(count, 5);
    EXPECT_EQ(Tool({"styles", "remove", out, "0"}).status, 1);
    ASSERT_EQ(Tool({"styles", "remove", out, "1"}).status, 0);
    PqStyleLib after;
    ASSERT_TRUE(after.LoadFrom(out));
    EXPECT_EQ(after.GetCount(), count - 1);
    EXPECT_EQ(after.objs[1]->objname, lib.objs[2]->objname);
}

// Every built-in style, copied onto a plain shape as the styles gallery does, changes how
// the shape draws: no entry is empty or lost its settings on the way through the file.
TEST_F(LibTools, EveryBuiltInStyleChangesTheShapeItIsAppliedTo)
{
    TempDir dir;
    const std::string out = dir.file("style.dat");
    ASSERT_EQ(Tool({"styles", "build", out, SourceFile("data/styles/styles.txt")}).status, 0);
    PqStyleLib lib;
    ASSERT_TRUE(lib.LoadFrom(out));
    ASSERT_GE(lib.GetCount(), 31);
    ASSERT_LE(lib.GetCount(), 41);
    auto draw = [&](PqObj& item) {
        SImage img;
        img.Create(160, 160, 0xFFFFFFFFu);
        lib.DrawItem(img, Point(80, 80), &item, 100);
        return std::vector<uint32_t>(img.buf, img.buf + img.w * img.h);
    };
    const PqShape fresh;
    for (int n = 1; n < lib.GetCount(); n++) {
        SCOPED_TRACE(lib.objs[size_t(n)]->objname);
        std::unique_ptr<PqObj> sample(lib.MakeItem(n, 1, 0, 4, 6));
        ASSERT_TRUE(sample);
        PqShape plain;
        sample->CopyTo(&plain);
        plain.CopyStyles(&fresh);
        const std::vector<uint32_t> before = draw(plain);
        plain.CopyStyles(lib.objs[size_t(n)]);
        const std::vector<uint32_t> after = draw(plain);
        size_t changed = 0;
        for (size_t i = 0; i < before.size(); i++) changed += before[i] != after[i];
        EXPECT_GT(changed, before.size() / 20);
    }
    EXPECT_EQ(Tool({"styles", "render", out, dir.file("sheet.png")}).status, 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(LibTools, TemplatesBuildFromProjectFiles)
{
    TempDir dir;
    for (int i = 0; i < 3; i++) {
        PqScene doc;
        doc.SetCanvas(300 + i, 100, doc.Dpi());
        doc.fixed = 1;
        ASSERT_TRUE(doc.Write(dir.file("logo" + std::to_string(i) + ".prj")));
    }
    WriteTestFile(dir.file("notes.txt"), "not a project");
    const std::string out = dir.file("t.dat");
    const ToolRun run = Tool({"templates", "build", out, dir.path() + "/*.prj"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "0 300x100 fixed, 0 objects, marked\n1 301x100 fixed, 0 objects, marked\n"
                       "2 302x100 fixed, 0 objects, marked\n");
    ASSERT_EQ(Tool({"templates", "reorder", out, "2", "first"}).status, 0);
    ASSERT_EQ(Tool({"templates", "delete", out, "1"}).status, 0);
    EXPECT_EQ(Tool({"templates", "list", out}).out,
              "0 302x100 fixed, 0 objects, marked\n1 301x100 fixed, 0 objects, marked\n");
    EXPECT_EQ(Tool({"templates", "reorder", out, "0", "around"}).status, 2);
}
