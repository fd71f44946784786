// Damaged and hostile files through every reader of the scene model: the inputs kept under
// damaged/ (found by fuzzing, each one once ended the program), and pictures without an id
// in project files and clipboard data. Each is refused or loaded cleanly: a message where the
// reader reports, the document as it was, never a fatal-error report.
#include "LibFixture.h"

#include "platform/Clipboard.h"
#include "platform/FileIO.h"
#include "scene/ClipFormat.h"
#include "scene/PqBitmap.h"
#include "scene/PqScene.h"
#include "scene/PqStyleLib.h"
#include "scene/ShapeLib.h"
#include "scene/StBase.h"
#include "scene/TemplateFile.h"

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

// The one message of a project that does not open: the path, then why on a line of its own.
void ExpectOpenRefused(const std::vector<std::string>& messages, const std::string& path)
{
    ASSERT_EQ(messages.size(), 1u) << path;
    const std::string head = "File could not be opened: " + path + "\n";
    EXPECT_EQ(messages[0].rfind(head, 0), 0u) << messages[0];
    EXPECT_GT(messages[0].size(), head.size()) << "no reason given";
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

class DamagedInputsTest : public LibTest {
protected:
    void SetUp() override
    {
        LibTest::SetUp();
        auto owned = std::make_unique<MemoryClipboard>();
        clip = owned.get();
        SetClipboardBackend(std::move(owned));
    }
    void TearDown() override
    {
        SetClipboardBackend(nullptr);
        LibTest::TearDown();
    }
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

    MemoryClipboard* clip = nullptr;
};

} // namespace

TEST_F(DamagedInputsTest, ProjectFilesAreRefusedWithTheirMessage)
{
    const std::vector<std::string> files = Inputs("project");
    ASSERT_FALSE(files.empty());
    for (const std::string& f : files) {
        messages.clear();
        PqScene doc;
        EXPECT_FALSE(doc.Read(f)) << f;
        ExpectOpenRefused(messages, f);
        // The document stays as it was; the snapshot and the save of it work.
        EXPECT_EQ(doc.SaveUndo(), 1) << f;
        TempDir dir;
        EXPECT_EQ(doc.Write(dir.file("again.ql4")), 1) << f;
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
        if (doc.Read(f)) {
            Draw(doc);
        } else {
            ExpectOpenRefused(messages, f);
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
        EXPECT_EQ(PasteFromClipboard(doc), 1) << f;
        EXPECT_EQ(messages, std::vector<std::string>{"Invalid clipboard data"}) << f;
        EXPECT_TRUE(doc.IsEqual(&before)) << f;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(DamagedInputsTest, LibrariesAndTemplatesAreReportedAsDamaged)
{
    struct Reader {
        const char* folder;
        int (*load)(const std::string& path);  // nonzero when the file was taken
    };
    const Reader readers[] = {
        {"template",
         [](const std::string& p) {
             TemplateFile t;
             const int ok = t.Load(p);
             for (TmpScene* s : t.scenes) Draw(*s);
             return ok;
         }},
        {"shapelib",
         [](const std::string& p) {
             ShapeLib lib;
             lib.Read(p);
             return lib.GetCount();
         }},
        {"stylelib", [](const std::string& p) { return PqStyleLib().LoadFrom(p); }},
    };
    for (const Reader& r : readers) {
        const std::vector<std::string> files = Inputs(r.folder);
        ASSERT_FALSE(files.empty()) << r.folder;
        for (const std::string& f : files) {
            messages.clear();
            if (!r.load(f)) {
                EXPECT_EQ(messages, std::vector<std::string>{"File could not be opened: " + f});
            }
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
        ASSERT_EQ(doc.Write(path), 1);
        EXPECT_TRUE(messages.empty());
    }
    PqScene doc;
    EXPECT_FALSE(doc.Read(path));
    EXPECT_EQ(messages, std::vector<std::string>{"File could not be opened: " + path + "\nThe file is damaged"});
    for (const PqObj* o : doc.objs) EXPECT_NE(o->type, PQO_BITMAP);
    messages.clear();
    EXPECT_EQ(doc.SaveUndo(), 1);
    EXPECT_EQ(doc.Write(dir.file("after.ql4")), 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(DamagedInputsTest, ClipboardPictureWithoutAnIdIsRefused)
{
    {
        PqScene src;
        WithNamelessPicture(src);
        src.SelectAll(1);
        ASSERT_EQ(CopyToClipboard(src), 1);
    }
    PqScene doc;
    OneShape(doc);
    PqSceneHolder before;
    doc.CopyScene(&before);
    EXPECT_EQ(PasteFromClipboard(doc), 1);
    EXPECT_EQ(messages, std::vector<std::string>{"Invalid clipboard data"});
    EXPECT_TRUE(doc.IsEqual(&before));
    EXPECT_EQ(doc.SaveUndo(), 1);
    TempDir dir;
    EXPECT_EQ(doc.Write(dir.file("after.ql4")), 1);
    EXPECT_TRUE(reports.empty());
}
