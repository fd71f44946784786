// Damaged and hostile files through every reader of the scene model: the inputs kept under
// damaged/ (found by fuzzing, each one once ended the program), and pictures without an id
// in project files and clipboard data. Each is refused or loaded cleanly: a refusal that says
// why (the readers themselves show nothing), the document as it was, never a fatal-error
// report.
#include "LibFixture.h"

#include "platform/Clipboard.h"
#include "platform/FileIO.h"
#include "platform/Settings.h"
#include "scene/ClipFormat.h"
#include "scene/PqBitmap.h"
#include "scene/PqScene.h"
#include "scene/PqStyleLib.h"
#include "scene/ShapeLib.h"
#include "scene/StBase.h"
#include "scene/SvgReader.h"
#include "scene/TemplateFile.h"
#include "scene/TmpScene.h"
#include "support/ChildPeak.h"
#include "support/HostileFiles.h"
#include "HostileProjects.h"
#include "OldProjects.h"

#include <cmath>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

// The refusal of a project that does not open: the path, then why on a line of its own.
void ExpectOpenRefused(const Outcome& read, const std::string& path)
{
    EXPECT_FALSE(read) << path;
    EXPECT_EQ(read.Text().rfind("File could not be opened: " + path + "\n", 0), 0u) << read.Text();
    EXPECT_FALSE(read.reason.empty()) << "no reason given";
}

// The damaged inputs of one reader, by name.
std::vector<std::string> Inputs(const std::string& reader)
{
    const char* src = std::getenv("QUILLANE_SOURCE_DIR");
    const fs::path dir = fs::path(src ? src : ".") / "tests" / "scene" / "damaged" / reader;
    std::vector<std::string> files;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// Brings every object up to date and draws the tree, as the canvas and the galleries do.
void Draw(PqGroup& g)
{
    const Mat4 id = Mat4::Identity();
    g.SetSelected(1);
    g.Update(id, id, id);
    SImage img;
    ASSERT_TRUE(img.Create(200, 200, 0));
    g.Render(img, Point(100, 100));
}

class DamagedInputsTest : public ClipLibTest {
protected:
    // A document of one shape, the state every refusal must leave alone.
    void OneShape(PqScene& doc)
    {
        doc.objs.push_back(ShapeAt(Rect(10, 10, 40, 40)));
        doc.objs.back()->objname = "kept";
    }
    void PutPrivate(std::vector<uint8_t> block)
    {
        ClipContent c;
        c.data[kClipFormatName] = std::move(block);
        ASSERT_TRUE(clip->Set(std::move(c)));
    }
};

} // namespace

TEST_F(DamagedInputsTest, ProjectFilesAreRefusedWithTheirMessage)
{
    const std::vector<std::string> files = Inputs("project");
    ASSERT_FALSE(files.empty());
    for (const std::string& f : files) {
        messages.clear();
        PqScene doc;
        ExpectOpenRefused(doc.Read(f), f);
        // The reader says nothing itself; the document stays as it was, and the snapshot and
        // the save of it work.
        EXPECT_TRUE(messages.empty()) << f;
        EXPECT_EQ(doc.SaveUndo(), 1) << f;
        TempDir dir;
        EXPECT_TRUE(doc.Write(dir.file("again.ql4"))) << f;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(DamagedInputsTest, ProjectsThatLoadAlsoDraw)
{
    const std::vector<std::string> files = Inputs("project_render");
    ASSERT_FALSE(files.empty());
    for (const std::string& f : files) {
        messages.clear();
        PqScene doc;
        const Outcome read = doc.Read(f);
        if (read) {
            Draw(doc);
        } else {
            ExpectOpenRefused(read, f);
        }
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(DamagedInputsTest, ClipboardDataIsRefusedAndChangesNothing)
{
    const std::vector<std::string> files = Inputs("clip");
    ASSERT_FALSE(files.empty());
    for (const std::string& f : files) {
        PqScene doc;
        OneShape(doc);
        PqSceneHolder before;
        doc.CopyScene(&before);
        messages.clear();
        PutPrivate(ReadWholeFile(f));
        const Outcome pasted = PasteFromClipboard(doc);
        EXPECT_FALSE(pasted) << f;
        EXPECT_EQ(pasted.Text(), "Invalid clipboard data") << f;
        EXPECT_TRUE(messages.empty()) << f;
        EXPECT_TRUE(doc.IsEqual(&before)) << f;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(DamagedInputsTest, LibrariesAndTemplatesAreReportedAsDamaged)
{
    struct Reader {
        const char* folder;
        Outcome (*load)(const std::string& path);
    };
    const Reader readers[] = {
        {"template",
         [](const std::string& p) {
             TemplateFile t;
             Outcome loaded = t.Load(p);
             for (TmpScene* s : t.scenes) Draw(*s);
             return loaded;
         }},
        {"shapelib", [](const std::string& p) { return ShapeLib().Read(p); }},
        {"stylelib", [](const std::string& p) { return PqStyleLib().LoadFrom(p); }},
    };
    for (const Reader& r : readers) {
        const std::vector<std::string> files = Inputs(r.folder);
        ASSERT_FALSE(files.empty()) << r.folder;
        for (const std::string& f : files) {
            const Outcome loaded = r.load(f);
            if (!loaded) {
                EXPECT_EQ(loaded.message, "File could not be opened: " + f);
                EXPECT_FALSE(loaded.reason.empty()) << f;
            }
        }
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(reports.empty());
}

namespace {

// Five million shapes: a project payload of a gigabyte.
std::vector<uint8_t> FiveMillionShapes(const TempDir& dir)
{
    return ProjectOfCopies([] { return ShapeAt(Rect(10, 10, 40, 40)); }, 5000000, dir.file("scratch.ql4"));
}

} // namespace

TEST_F(DamagedInputsTest, HostilePackedFilesAreRefusedAtOnceInBoundedMemory)
{
    // Headers that claim a gigabyte of payload, their streams really that long: a gigabyte of
    // deflated zeros in a file of about a megabyte, and five million shapes in five. Each
    // reader refuses them with its message and the child grows by little more than the
    // file it read (a few copies while it is read and unscrambled), never by the payload.
    TempDir dir;
    struct Reader {
        const char* name;
        PackKind kind;
        std::string expect;  // the message of the refusal, after the path for the files
        std::string (*load)(const std::string& path);  // what the refusal says; empty when taken
    };
    const Reader readers[] = {
        {"project", PackKinds::Project, "File could not be opened: ",
         [](const std::string& p) { return PqScene().Read(p).Text(); }},
        {"template", PackKinds::Templates, "File could not be opened: ",
         [](const std::string& p) { return TemplateFile().Load(p).Text(); }},
        {"shapelib", PackKinds::ShapeLib, "File could not be opened: ",
         [](const std::string& p) { return ShapeLib().Read(p).Text(); }},
        {"stylelib", PackKinds::StyleLib, "File could not be opened: ",
         [](const std::string& p) { return PqStyleLib().LoadFrom(p).Text(); }},
    };
    struct File {
        const Reader& reader;
        std::string path;
        std::vector<uint8_t> bytes;
    };
    std::vector<File> files;
    for (const Reader& r : readers)
        files.push_back({r, dir.file(std::string(r.name) + "-zeros.dat"), PackedGigabyteOfZeros(r.kind)});
    files.push_back({readers[0], dir.file("five-million-shapes.ql4"), FiveMillionShapes(dir)});
    for (const File& file : files) {
        const Reader& r = file.reader;
        const std::string& path = file.path;
        SCOPED_TRACE(path);
        WriteFileAtomic(path, file.bytes);
        const ChildPeak got = MeasureInChild([&] {
            messages.clear();
            const std::string refusal = r.load(path);
            if (refusal.empty()) return 1;
            // A project's refusal says why on a second line; the first is the reader's own.
            const bool said = refusal.substr(0, refusal.find('\n')) == r.expect + path;
            return said && messages.empty() && reports.empty() ? 0 : 2;
        });
        ASSERT_TRUE(got.ran);
        EXPECT_EQ(got.result, 0);
        EXPECT_LT(got.growthKb, int64_t(file.bytes.size()) * 4 / 1024 + 8 * 1024);
    }
}

TEST_F(DamagedInputsTest, PayloadsNearTheirLimitAreRefusedEarly)
{
    // Honest payloads just under their kind's limit: shape records by the hundred thousand in
    // the oldest layout and in the current one, and deflated zeros. Each reader refuses them
    // with its message, by the count of objects or the header it reads first, in moments and
    // in little more memory than the block itself, as a project, a clipboard block and a
    // template collection alike.
    TempDir dir;
    const std::string scratch = dir.file("scratch.ql4");
    OldRecord old;
    const CopiesLayout legacy = LayoutOfCopies(OldPayload(9, {old}), OldPayload(9, {old, old}));
    const CopiesLayout current = ProjectCopies([] { return ShapeAt(Rect(10, 10, 40, 40)); }, scratch);
    ASSERT_FALSE(legacy.copy.empty());
    ASSERT_FALSE(current.copy.empty());
    const uint32_t mib = 1u << 20;
    const PackKind project = PackKinds::Project;
    struct Input {
        const char* name;
        std::vector<uint8_t> project, clip, collection;  // empty where not tried
        const char* reason;                              // of the project's refusal
    };
    std::vector<Input> inputs;
    inputs.push_back({"150,000 old shape records", PackedCopies(legacy, 150000, project),
                      PackedCopies(legacy, 150000, PackKinds::Clipboard),
                      PackedCopies(InTemplateCollection(legacy), 150000, PackKinds::Templates), "The document is too large"});
    inputs.push_back({"old shape records up to the limit", PackedCopies(legacy, MostCopies(legacy, project), project),
                      {}, {}, "The document is too large"});
    inputs.push_back({"shapes up to the limit", PackedCopies(current, MostCopies(current, project), project),
                      PackedCopies(current, MostCopies(current, PackKinds::Clipboard), PackKinds::Clipboard),
                      PackedCopies(InTemplateCollection(current), MostCopies(InTemplateCollection(current), PackKinds::Templates),
                                   PackKinds::Templates),
                      "The document is too large"});
    inputs.push_back({"zeros up to the limit",
                      PackedRepeats(project, project.limit - 1,
                                    {{std::vector<uint8_t>(mib), project.limit / mib - 1}, {std::vector<uint8_t>(mib - 1), 1}}),
                      {}, {}, "The file is damaged"});
    // In moments: a small part of the seconds that inflating the whole payload takes.
    constexpr int64_t kCpuMs = 2000;
    PqScene doc;
    OneShape(doc);
    PqSceneHolder before;
    doc.CopyScene(&before);
    for (const Input& in : inputs) {
        SCOPED_TRACE(in.name);
        const int64_t boundKb = int64_t(in.project.size()) * 4 / 1024 + 16 * 1024;
        const std::string path = dir.file("near-limit.ql4");
        WriteFileAtomic(path, in.project);
        ChildPeak got = MeasureInChild([&] {
            const Outcome read = doc.Read(path);
            return !read && read.Text() == "File could not be opened: " + path + "\n" + in.reason &&
                           doc.IsEqual(&before) ? 0 : 1;
        });
        ASSERT_TRUE(got.ran);
        EXPECT_EQ(got.result, 0) << "as a project";
        EXPECT_LT(got.growthKb, boundKb) << "as a project";
        EXPECT_LT(got.cpuMs, kCpuMs) << "as a project";
        if (!in.clip.empty()) {
            PutPrivate(in.clip);
            got = MeasureInChild([&] {
                const Outcome pasted = PasteFromClipboard(doc);
                // The clipboard words its refusal as the project does.
                return pasted.Text() == in.reason && doc.IsEqual(&before) ? 0 : 1;
            });
            ASSERT_TRUE(got.ran);
            EXPECT_EQ(got.result, 0) << "as clipboard data";
            EXPECT_LT(got.growthKb, boundKb) << "as clipboard data";
            EXPECT_LT(got.cpuMs, kCpuMs) << "as clipboard data";
        }
        if (!in.collection.empty()) {
            const std::string file = dir.file("near-limit.dat");
            WriteFileAtomic(file, in.collection);
            got = MeasureInChild([&] {
                TemplateFile t;
                return t.Load(file).Text() == "File could not be opened: " + file + "\n" + in.reason ? 0 : 1;
            });
            ASSERT_TRUE(got.ran);
            EXPECT_EQ(got.result, 0) << "as a template collection";
            EXPECT_LT(got.growthKb, boundKb) << "as a template collection";
            EXPECT_LT(got.cpuMs, kCpuMs) << "as a template collection";
        }
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(DamagedInputsTest, LargeButHonestInputsLoadInBoundedMemory)
{
    // A project naming fifty thousand picture ids, and a settings file of a megabyte (ninety
    // thousand keys): both are read whole, in a few tens of megabytes.
    constexpr int64_t kBoundKb = 96 * 1024;
    for (const std::string& f : Inputs("project_slow")) {
        SCOPED_TRACE(f);
        const ChildPeak got = MeasureInChild([&] {
            messages.clear();
            PqScene doc;
            const Outcome read = doc.Read(f);
            return read || read.message == "File could not be opened: " + f ? 0 : 1;
        });
        ASSERT_TRUE(got.ran);
        EXPECT_EQ(got.result, 0);
        EXPECT_LT(got.growthKb, kBoundKb);
    }
    TempDir dir;
    std::string ini = "[s]\n";
    char line[32];
    for (int i = 0; ini.size() < (1u << 20); i++) {
        std::snprintf(line, sizeof line, "k%07d=1\n", i);
        ini += line;
    }
    WriteTestFile(dir.file("settings.ini"), ini);
    EnvVar file("QUILLANE_SETTINGS_FILE", dir.file("settings.ini"));
    const ChildPeak got = MeasureInChild([] {
        return Settings::GetString("s", "k0090000", "") == "1" && Settings::GetInt("s", "k0000001", 0) == 1 ? 0 : 1;
    });
    ASSERT_TRUE(got.ran);
    EXPECT_EQ(got.result, 0);
    EXPECT_LT(got.growthKb, kBoundKb);
}

TEST_F(DamagedInputsTest, HostileClipboardDataIsRefusedAtOnceInBoundedMemory)
{
    PqScene doc;
    OneShape(doc);
    PqSceneHolder before;
    doc.CopyScene(&before);
    PutPrivate(PackedGigabyteOfZeros(PackKinds::Clipboard));
    const ChildPeak got = MeasureInChild([&] {
        const Outcome pasted = PasteFromClipboard(doc);
        if (pasted.IsStopped()) return 1;
        return pasted.Text() == "Invalid clipboard data" && doc.IsEqual(&before) ? 0 : 2;
    });
    ASSERT_TRUE(got.ran);
    EXPECT_EQ(got.result, 0);
    EXPECT_LT(got.growthKb, 16 * 1024);
}

TEST_F(DamagedInputsTest, SvgNumbersBeyondFloatRangeGiveNoGeometry)
{
    const std::vector<std::string> files = Inputs("svg");
    ASSERT_FALSE(files.empty());
    for (const std::string& f : files) {
        SvgRead svg;
        EXPECT_EQ(svg.Read(f), 0) << f;
        // The arcs are refused whole; what the fuzzed file keeps is drawn.
        if (fs::path(f).filename().string().rfind("arc-", 0) == 0) {
            EXPECT_TRUE(svg.shapes.empty()) << f;
        }
        PqGroup g;
        for (auto& s : svg.shapes) g.objs.push_back(std::move(s));
        Draw(g);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(DamagedInputsTest, TemplatesMeasuredWithTheFontsLoaded)
{
    // As at start-up: the built-in font library of the program folder (the build's, where
    // this test program lies) is loaded, and the templates' texts are laid out with it.
    std::string istr;
    const fs::path lib = fs::read_symlink("/proc/self/exe").parent_path() / "data" / "stdfs.dat";
    ASSERT_TRUE(FtLib::ReadLib(0, lib.string(), istr));
    for (const std::string& f : Inputs("templatefonts")) {
        messages.clear();
        TemplateFile t;
        const Outcome loaded = t.Load(f);
        if (!loaded) {
            EXPECT_EQ(loaded.message, "File could not be opened: " + f);
            EXPECT_FALSE(loaded.reason.empty()) << f;
        }
        // The templates read before a refusal stay, measured: the canvas of the first spans
        // more than an int holds, which once gave it a negative aspect.
        for (TmpScene* s : t.scenes) {
            EXPECT_TRUE(std::isfinite(s->aspect) && s->aspect > 0) << f << ": " << s->aspect;
            Draw(*s);
        }
    }
    EXPECT_TRUE(reports.empty());
}

namespace {

// A document with a shape and a picture whose id is empty, as a damaged file holds it.
void WithNamelessPicture(PqScene& doc)
{
    doc.objs.push_back(ShapeAt(Rect(10, 10, 40, 40)));
    PqBitmap* b = static_cast<PqBitmap*>(doc.CreateObj(PQO_BITMAP));
    b->SetBitmap("", "no id");
}

} // namespace

TEST_F(DamagedInputsTest, PictureWithoutAnIdIsRefusedAndSavingGoesOn)
{
    TempDir dir;
    const std::string path = dir.file("nameless.ql4");
    {
        // The writer leaves the picture out of the picture section instead of failing.
        PqScene doc;
        WithNamelessPicture(doc);
        EXPECT_EQ(doc.SaveUndo(), 1);
        ASSERT_TRUE(doc.Write(path));
        EXPECT_TRUE(messages.empty());
    }
    PqScene doc;
    EXPECT_EQ(doc.Read(path).Text(), "File could not be opened: " + path + "\nThe file is damaged");
    for (const PqObj* o : doc.objs) EXPECT_NE(o->type, PQO_BITMAP);
    EXPECT_EQ(doc.SaveUndo(), 1);
    EXPECT_TRUE(doc.Write(dir.file("after.ql4")));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(DamagedInputsTest, ClipboardPictureWithoutAnIdIsRefused)
{
    {
        PqScene src;
        WithNamelessPicture(src);
        src.SelectAll(1);
        ASSERT_TRUE(CopyToClipboard(src));
    }
    PqScene doc;
    OneShape(doc);
    PqSceneHolder before;
    doc.CopyScene(&before);
    EXPECT_EQ(PasteFromClipboard(doc).Text(), "Invalid clipboard data");
    EXPECT_TRUE(doc.IsEqual(&before));
    EXPECT_EQ(doc.SaveUndo(), 1);
    TempDir dir;
    EXPECT_TRUE(doc.Write(dir.file("after.ql4")));
    EXPECT_TRUE(reports.empty());
}
