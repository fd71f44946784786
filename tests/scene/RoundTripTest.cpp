// Documents built the way users build them, from a new blank project, a built-in template of
// every category or a project an old version wrote, by random runs of the program's own edits (new
// objects of every kind, every style page through its property paths, composition modes,
// groups, pictures imported and pasted, texts in several code pages, the header as Image
// Options leaves it), must come back whole: saved and opened again they are equal and export
// the same pixels, and copied and pasted into a new document they are the same objects.
//
// CI runs a fixed set of seeds. For longer runs, QUILLANE_ROUNDTRIP_SEEDS=N runs N seeds from
// QUILLANE_ROUNDTRIP_FIRST (default 1); a failing seed prints the edits that made it.
#include "OldProjects.h"
#include "ShapeFixture.h"
#include "TestFonts.h"

#include "imaging/BitmapMan.h"
#include "imaging/PackedFile.h"
#include "imaging/PictureFile.h"
#include "platform/Clipboard.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Str.h"
#include "scene/ClipFormat.h"
#include "scene/PqBitmap.h"
#include "scene/PqScene.h"
#include "scene/PqText.h"
#include "scene/StBase.h"
#include "scene/TemplateFile.h"
#include "support/TempDir.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>

namespace {

constexpr const char* kFonts[] = {"DejaVu Sans Book", "Poppins Regular"};

// Texts as users type them: plain Latin, the euro sign, Polish, Cyrillic, Greek, Japanese.
const char* const kTexts[] = {
    "Logo", "caf\xc3\xa9 50 \xe2\x82\xac", "\xc5\xbb\xc3\xb3\xc5\x82\xc4\x87", "\xd0\x96\xd0\xb0\xd1\x80",
    "\xce\x9a\xce\xb1\xce\xbb\xce\xae", "\xe3\x81\x82\xe3\x81\x84",
};

// The style dialog's rows: the path each one sets and the range of its control.
struct StyleRow {
    const char* path;
    int lo, hi;
};
const StyleRow kRows[] = {
    {"styles.general.opacity", 0, 100},   {"styles.general.embolden", -100, 100},
    {"styles.general.blend", 0, 4},       {"styles.gradient.fill", 0, 2},
    {"styles.gradient.opacity", 0, 100},  {"styles.gradient.angle", 0, 360},
    {"styles.gradient.scale", 50, 150},   {"styles.gradient.horg", -100, 100},
    {"styles.stroke.enable", 0, 1},       {"styles.stroke.style", 0, 2},
    {"styles.stroke.size", 1, 100},       {"styles.stroke.fill", 0, 2},
    {"styles.stroke.opacity", 0, 100},    {"styles.outshad.enable", 0, 1},
    {"styles.outshad.distance", 0, 100},  {"styles.outshad.angle", 0, 360},
    {"styles.outshad.size", 0, 100},      {"styles.outglow.enable", 0, 1},
    {"styles.outglow.size", 0, 100},      {"styles.outglow.spread", 0, 100},
    {"styles.inshad.enable", 0, 1},       {"styles.inshad.distance", 0, 100},
    {"styles.inglow.enable", 0, 1},       {"styles.inglow.style", 0, 1},
    {"styles.emboss.enable", 0, 1},       {"styles.emboss.depth", 0, 150},
    {"styles.emboss.contour", 0, 7},      {"styles.emboss.angle", 0, 360},
    {"styles.glitter.enable", 0, 1},      {"styles.glitter.opacity", 0, 100},
    {"styles.glitter.rotate", -180, 180}, {"styles.reflect.enable", 0, 1},
    {"styles.reflect.pos", -100, 100},    {"styles.reflect.size", 0, 100},
    {"text.bold", -100, 100},             {"text.italic", -100, 100},
    {"text.spacing", -20, 100},           {"text.warp0", 0, 6},
    {"text.warp1", 0, 100},               {"text.warp2", -100, 100},
};
const char* const kColorRows[] = {"styles.gradient.color", "styles.stroke.color", "styles.outshad.color",
                                  "styles.outglow.color", "styles.inglow.color"};

class RoundTripTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(FtLib::InitLibrary(), 0);
        ASSERT_TRUE(FtLib::LoadFont(0, -1, nullptr, DejaVuSansPath().c_str()));
        ASSERT_TRUE(FtLib::LoadFont(0, -1, nullptr, PoppinsPath().c_str()));
        SetClipboardBackend(std::make_unique<MemoryClipboard>());
        SetVeriPresenter([this](const std::string& r) {
            reports.push_back(r);
            return 1;
        });
        SetMessagePresenter([this](const std::string& t, int) {
            messages.push_back(t);
            return int(IdOk);
        });
    }
    void TearDown() override
    {
        SetMessagePresenter(nullptr);
        SetVeriPresenter(nullptr);
        SetClipboardBackend(nullptr);
        FtLib::FreeFt();
    }

    // How a document starts before the edits; says what it did, for the report.
    using Entry = std::function<std::string(PqScene&, std::mt19937&)>;

    // Runs the edits of one seed on a document begun by entry and checks both round trips,
    // with the edits listed when something did not come back.
    void RunSeed(unsigned seed, const Entry& entry);

    TempDir dir;
    std::vector<std::string> reports, messages;
};

using Rng = std::mt19937;

int Pick(Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// A picture with transparent, half-covered and opaque pixels, premultiplied as Import leaves it.
SImage Picture(Rng& rng)
{
    SImage img;
    img.Create(Pick(rng, 2, 24), Pick(rng, 2, 24));
    for (int y = 0; y < img.h; y++)
        for (int x = 0; x < img.w; x++) *img.Pixel(x, y) = static_cast<uint32_t>(rng());
    img.Premultiply();
    return img;
}

void Select(PqScene& doc, PqObj* o)
{
    doc.SelectOnly(o);
    doc.InvalidateView();
}

// One edit each: what it did, for the report of a failing seed.
using Edit = std::function<std::string(PqScene&, Rng&)>;

std::string AddShape(PqScene& doc, Rng& rng)
{
    auto* s = static_cast<PqShape*>(doc.CreateObj(PQO_SHAPE));
    const int ring = Pick(rng, 0, 1);
    s->SetOutline(ring ? RingOutline() : SquareOutline(0, 0, float(Pick(rng, 5, 90)), float(Pick(rng, 5, 90))));
    s->matrix = Mat4::Translate(float(Pick(rng, -200, 200)), float(Pick(rng, -150, 150))) * s->matrix;
    Select(doc, s);
    return ring ? "ring" : "square";
}

std::string AddText(PqScene& doc, Rng& rng)
{
    PqObj* t = doc.CreateObj(PQO_TEXT);
    Select(doc, t);
    const std::string font = kFonts[Pick(rng, 0, 1)];
    const std::string chars = kTexts[Pick(rng, 0, int(std::size(kTexts)) - 1)];
    doc.SetParam("text.font", reinterpret_cast<intptr_t>(&font));
    doc.SetParam("text.utf8", reinterpret_cast<intptr_t>(&chars));
    // A text without characters is not stored, by design: one whose font took none of them
    // is taken away again, as a user would.
    if (static_cast<PqText*>(t)->text.empty()) {
        doc.DeleteSelected();
        return "text \"" + chars + "\" in " + font + " (none taken, removed)";
    }
    return "text \"" + chars + "\" in " + font;
}

std::string ImportPicture(PqScene& doc, Rng& rng)
{
    SImage img = Picture(rng);
    const std::string id = StBase::bitman.AddImage(img);
    auto* b = static_cast<PqBitmap*>(doc.CreateObj(PQO_BITMAP));
    b->SetBitmap(id, "picture");
    Select(doc, b);
    return "picture " + std::to_string(img.w) + "x" + std::to_string(img.h);
}

std::string PastePng(PqScene& doc, Rng& rng)
{
    PixelBuffer pb(Pick(rng, 1, 16), Pick(rng, 1, 16));
    for (uint32_t& p : pb.pixels) p = static_cast<uint32_t>(rng());
    ClipContent c;
    c.image = PictureFile::DecPng(PictureFile::EncPng(pb));
    Clipboard().Set(c);
    return PasteFromClipboard(doc) ? "PNG pasted" : "PNG refused";
}

std::string SelectSome(PqScene& doc, Rng& rng)
{
    if (doc.objs.empty() || Pick(rng, 0, 3) == 0) {
        doc.SelectAll(1);
        return "select all";
    }
    const int i = Pick(rng, 0, int(doc.objs.size()) - 1);
    Select(doc, doc.objs[size_t(i)]);
    return "select " + std::to_string(i);
}

std::string Style(PqScene& doc, Rng& rng)
{
    if (Pick(rng, 0, 5) == 0) {
        const char* path = kColorRows[Pick(rng, 0, int(std::size(kColorRows)) - 1)];
        const Vec3 c(float(Pick(rng, 0, 239)), float(Pick(rng, 0, 240)), float(Pick(rng, 0, 240)));
        doc.SetParam(path, reinterpret_cast<intptr_t>(&c));
        return std::string(path) + " colour";
    }
    const StyleRow& r = kRows[Pick(rng, 0, int(std::size(kRows)) - 1)];
    const int v = Pick(rng, r.lo, r.hi);
    doc.SetParam(r.path, v);
    return std::string(r.path) + " = " + std::to_string(v);
}

std::string Transform(PqScene& doc, Rng& rng)
{
    // The canvas offers the handles of a selection only.
    if (!doc.IsSel()) return "transform (nothing selected)";
    const Point pivot(Pick(rng, -50, 50), Pick(rng, -50, 50));
    std::string what;
    switch (Pick(rng, 0, 2)) {
    case 0:
        doc.MoveSel(Point(Pick(rng, -80, 80), Pick(rng, -80, 80)));
        what = "move";
        break;
    case 1:
        doc.ScaleSel(float(Pick(rng, 20, 300)) / 100, float(Pick(rng, 20, 300)) / 100, pivot, 0);
        what = "scale";
        break;
    default:
        doc.RotateSel(0, 0, pivot, float(Pick(rng, -314, 314)) / 100, 0, 0);
        what = "rotate";
    }
    doc.CommitSel();
    return what;
}

std::string Arrange(PqScene& doc, Rng& rng)
{
    switch (Pick(rng, 0, 3)) {
    case 0:
        if (!doc.CanGroup()) return "group (nothing to group)";
        doc.GroupSelected(doc.zoom);
        return "group";
    case 1:
        if (!doc.CanUngroup()) return "ungroup (no group)";
        doc.Ungroup();
        return "ungroup";
    case 2: doc.DuplicateSelected(); return "duplicate";
    default: doc.DeleteSelected(); return "delete";
    }
}

// As Image Options leaves the header: a free canvas remembers the content's size, 0 by 0
// for an empty document; a fixed one has a size of its own.
std::string Header(PqScene& doc, Rng& rng)
{
    doc.fixed = Pick(rng, 0, 1);
    if (doc.fixed) {
        doc.SetCanvas(Pick(rng, 1, 600), doc.Height(), doc.Dpi());
        doc.SetCanvas(doc.Width(), Pick(rng, 1, 600), doc.Dpi());
    } else {
        doc.Update();
        const Rect r = doc.GetRect(1);
        doc.SetCanvas(r.Width(), r.Height(), doc.Dpi());
    }
    doc.units = Pick(rng, 0, 2);
    doc.SetCanvas(doc.Width(), doc.Height(), std::array{72, 150, 300, 600}[size_t(Pick(rng, 0, 3))]);
    doc.transparent = Pick(rng, 0, 1);
    doc.bgcolor = Vec3(float(Pick(rng, 0, 239)), float(Pick(rng, 0, 240)), float(Pick(rng, 0, 240)));
    return "header " + std::string(doc.fixed ? "fixed " : "free ") + std::to_string(doc.Width()) + "x" +
           std::to_string(doc.Height());
}

std::string CopyPaste(PqScene& doc, Rng&)
{
    if (!CopyToClipboard(doc)) return "copy (nothing)";
    return PasteFromClipboard(doc) ? "copy and paste" : "paste refused";
}

std::string UndoRedo(PqScene& doc, Rng& rng)
{
    if (Pick(rng, 0, 1)) return doc.Undo() ? "undo" : "undo (none)";
    return doc.Redo() ? "redo" : "redo (none)";
}

const std::pair<int, Edit> kEdits[] = {
    {3, AddShape}, {3, AddText}, {1, ImportPicture}, {1, PastePng}, {3, SelectSome},   {8, Style},
    {2, Transform}, {2, Arrange}, {1, Header},       {1, CopyPaste}, {1, UndoRedo},
};

Edit PickEdit(Rng& rng)
{
    int total = 0;
    for (const auto& e : kEdits) total += e.first;
    int k = Pick(rng, 0, total - 1);
    for (const auto& e : kEdits) {
        if (k < e.first) return e.second;
        k -= e.first;
    }
    return kEdits[0].second;
}

// The document drawn as the PNG export draws it; empty when it is too large to compare.
SImage Drawn(PqSceneHolder& doc)
{
    SImage img;
    const Rect r = doc.GetExportRect(1.0f);
    if (r.Width() <= 0 || r.Height() <= 0 || r.Width() > 1000 || r.Height() > 1000) return img;
    img.Create(r.Width(), r.Height());
    EXPECT_EQ(doc.ExportRender(img, Point(-r.left, -r.top)), 0);
    return img;
}

// What differs between the document saved and the one read: the header or the first object.
std::string Difference(const PqScene& saved, const PqScene& read)
{
    if (saved.objs.size() != read.objs.size())
        return std::to_string(saved.objs.size()) + " objects saved, " + std::to_string(read.objs.size()) + " read";
    for (size_t i = 0; i < saved.objs.size(); i++)
        if (!read.objs[i]->IsEqual(saved.objs[i], PqObj::kEqualWork))
            return "object " + std::to_string(i) + " (type " + std::to_string(saved.objs[i]->type) + ")";
    std::ostringstream h;
    auto field = [&](const char* name, double a, double b) {
        if (a != b) h << " " << name << " " << a << " saved, " << b << " read;";
    };
    field("fixed", saved.fixed, read.fixed);
    field("width", saved.Width(), read.Width());
    field("height", saved.Height(), read.Height());
    field("units", saved.units, read.units);
    field("dpi", saved.Dpi(), read.Dpi());
    field("transparent", saved.transparent, read.transparent);
    if (!(saved.bgcolor == read.bgcolor)) h << " the background colour;";
    field("type", saved.type, read.type);
    field("blend", saved.blend, read.blend);
    if (saved.matrix != read.matrix) h << " the matrix;";
    if (saved.objname != read.objname) h << " the name;";
    if (!saved.reflect.IsEqual(read.reflect)) h << " the reflection;";
    if (!saved.glitter.IsEqual(read.glitter)) h << " the gloss;";
    return "the header:" + h.str();
}

bool SamePixels(const SImage& a, const SImage& b)
{
    if (a.w != b.w || a.h != b.h) return false;
    return std::equal(a.buf, a.buf + size_t(a.w) * size_t(a.h), b.buf);
}

// New Blank Project, with or without Image Options on the empty canvas.
std::string BlankProject(PqScene& doc, Rng& rng)
{
    return Pick(rng, 0, 1) ? Header(doc, rng) : "new blank project";
}

void RoundTripTest::RunSeed(unsigned seed, const Entry& entry)
{
    Rng rng(seed);
    PqScene doc;
    std::ostringstream did;
    did << "  " << entry(doc, rng) << "\n";
    if (HasFatalFailure()) return;
    const int steps = Pick(rng, 4, 24);
    for (int i = 0; i < steps; i++) {
        did << "  " << PickEdit(rng)(doc, rng) << "\n";
        doc.SaveUndo();
    }
    SCOPED_TRACE("seed " + std::to_string(seed) + ", the edits:\n" + did.str());

    const std::string path = dir.file("seed.ql4");
    ASSERT_TRUE(doc.Write(path));
    PqScene back;
    const Outcome read = back.Read(path);
    ASSERT_TRUE(read) << read.Text();
    EXPECT_EQ(back.IsEqual(&doc, PqObj::kEqualWork), 1) << "the document read differs from the one saved in "
                                                        << Difference(doc, back);
    const SImage want = Drawn(doc), got = Drawn(back);
    EXPECT_TRUE(SamePixels(want, got)) << "the document read draws other pixels";

    doc.SelectAll(0);
    if (doc.objs.empty()) return;
    ASSERT_TRUE(CopyToClipboard(doc));
    PqScene pasted;
    ASSERT_TRUE(PasteFromClipboard(pasted));
    ASSERT_EQ(pasted.objs.size(), doc.objs.size());
    for (size_t i = 0; i < doc.objs.size(); i++)
        EXPECT_EQ(pasted.objs[i]->IsEqual(doc.objs[i], PqObj::kEqualWork), 1) << "pasted object " << i << " differs";
}

unsigned EnvNumber(const char* name, unsigned fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? static_cast<unsigned>(std::strtoul(v, nullptr, 10)) : fallback;
}

} // namespace

TEST_F(RoundTripTest, EditedDocumentsComeBackFromTheFileAndTheClipboard)
{
    const unsigned first = EnvNumber("QUILLANE_ROUNDTRIP_FIRST", 1);
    const unsigned count = EnvNumber("QUILLANE_ROUNDTRIP_SEEDS", 40);
    for (unsigned seed = first; seed < first + count && !HasFatalFailure(); seed++) {
        RunSeed(seed, BlankProject);
        if (HasFailure()) break;  // one seed's report is enough to go on with
    }
    EXPECT_TRUE(reports.empty()) << reports[0];
}

// Every category's templates, one picked by the seed, as the template library opens them.
TEST_F(RoundTripTest, TemplatesOfEveryCategoryComeBackAfterEdits)
{
    std::string names;
    ASSERT_TRUE(FtLib::ReadLib(0, ProgramDir() + "/data/stdfs.dat", names));
    const std::string folder = ProgramDir() + "/tmpf";
    const std::vector<std::string> files = ListFiles(folder);
    ASSERT_GE(files.size(), 11u) << "the built-in template collections";
    unsigned seed = 1;
    for (const std::string& file : files) {
        TemplateFile t;
        ASSERT_TRUE(t.Load(folder + "/" + file)) << file;
        ASSERT_GT(t.Count(), 0) << file;
        for (int round = 0; round < 2 && !HasFailure(); round++, seed++) {
            RunSeed(seed, [&](PqScene& doc, Rng& rng) {
                const int i = Pick(rng, 0, t.Count() - 1);
                t.scenes[size_t(i)]->CopyScene(&doc);
                doc.type = PQO_SCENE;  // as the template library leaves the opened copy
                return file + " template " + std::to_string(i);
            });
        }
    }
    EXPECT_TRUE(reports.empty()) << reports[0];
}

// Projects of every old layout, opened and then edited and saved in the current one.
TEST_F(RoundTripTest, ProjectsOfEveryOldVersionComeBackAfterEdits)
{
    OldRecord shape, text;
    text.objtype = 0;
    text.text = "Hi";
    text.outline = false;
    for (int version = 0; version <= 9 && !HasFailure(); version++) {
        // The record layouts each version could hold: the oldest write whole numbers.
        shape.outer = text.outer = version >= 3 ? 1 : 0;
        shape.base = text.base = version >= 3 ? 3 : version >= 1 ? 1 : 0;
        const std::string path = dir.file("old-" + std::to_string(version) + ".qlp");
        const std::vector<uint8_t> payload = OldPayload(version, {shape, text, shape});
        PackToFile(payload.data(), payload.size(), path, PackKinds::Project);
        RunSeed(unsigned(100 + version), [&](PqScene& doc, Rng&) {
            const Outcome read = doc.Read(path);
            EXPECT_TRUE(read) << read.Text();
            EXPECT_EQ(doc.GetCount(), 3);
            return "version " + std::to_string(version) + " project";
        });
    }
    EXPECT_TRUE(reports.empty()) << reports[0];
}
