// Every writer of a document refuses, before it writes, what its reader would refuse, and
// its reader takes back all it wrote: documents of exactly as many objects as a reader holds
// and of one more, imported from real JSON and grown by a real edit.
#include "LibFixture.h"

#include "imaging/PackedFile.h"
#include "platform/Clipboard.h"
#include "platform/FileIO.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "scene/ClipFormat.h"
#include "scene/PqScene.h"
#include "scene/PqStyleLib.h"
#include "scene/SceneEdit.h"
#include "scene/TemplateFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCap = PqGroup::kMaxObjects;
constexpr const char* kTooLarge = "The document is too large";

// The JSON text of n small triangles, each of its own place and colour.
std::string Triangles(int n)
{
    std::string text = "{\"obj\":[";
    for (int i = 0; i < n; i++) {
        const int x = i % 400, y = i / 400;
        const std::string x0 = std::to_string(x), y0 = std::to_string(y);
        text += (i ? ",{\"typ\":1,\"d\":[[0," : "{\"typ\":1,\"d\":[[0,") + x0 + "," + y0 + "],[1," +
                std::to_string(x + 3) + "," + y0 + "],[1," + x0 + "," + std::to_string(y + 3) +
                "]],\"clr\":{\"b\":" + std::to_string(i % 256) + ",\"c\":9,\"d\":99}}";
    }
    return text + "]}";
}

void WriteText(const std::string& path, const std::string& text)
{
    WriteFileAtomic(path, text.data(), text.size());
}

std::vector<uint8_t> BytesOf(const std::string& path) { return FileExists(path) ? ReadWholeFile(path) : std::vector<uint8_t>(); }

// The objects of a and b are the same work, one by one.
bool SameObjects(const PqGroup& a, const PqGroup& b)
{
    if (a.GetCount() != b.GetCount()) return false;
    for (int i = 0; i < a.GetCount(); i++)
        if (!a.objs[size_t(i)]->IsEqual(b.objs[size_t(i)], PqObj::kEqualWork)) return false;
    return true;
}

// One object more, as the user makes it: the last one duplicated; and back.
void GrowByOne(PqScene& doc)
{
    SceneEdit edit(doc);
    doc.SelectOnly(doc.objs[doc.objs.size() - 1]);
    doc.DuplicateSelected();
    doc.SetSelected(0);
}
void ShrinkByOne(PqScene& doc) { doc.objs.erase(doc.objs.size() - 1); }

class WriterLimitsTest : public ClipLibTest {
protected:

    // The document of kCap triangles, imported once for every test of the suite.
    static PqScene& AtCap(const std::string& folder)
    {
        if (!atcap_) {
            atcap_ = std::make_unique<PqScene>();
            const std::string path = folder + "/cap.json";
            WriteText(path, Triangles(kCap));
            EXPECT_TRUE(atcap_->Read(path));
        }
        return *atcap_;
    }
    static void TearDownTestSuite() { atcap_.reset(); }

    TempDir dir;

private:
    static std::unique_ptr<PqScene> atcap_;
};

std::unique_ptr<PqScene> WriterLimitsTest::atcap_;

// One writer and its reader: write stores the document, read brings back what was stored
// (into a document, as a group of objects), stored is what the reader would read now.
struct Pair {
    const char* name;
    std::function<Outcome(PqScene&)> write;
    std::function<bool(PqScene&)> read;
    std::function<std::vector<uint8_t>()> stored;
    std::string refusal;  // the first line of a refusal; the second is kTooLarge
};

} // namespace

TEST_F(WriterLimitsTest, WritersRefuseWhatTheirReadersWouldRefuse)
{
    PqScene& doc = AtCap(dir.path());
    ASSERT_EQ(doc.GetCount(), kCap);
    const std::string project = dir.file("big.ql4"), styles = dir.file("style.dat");
    const std::string collection = WritablePath(TemplateFile::CodeName("big"));
    PqStyleLib lib;
    const Pair pairs[] = {
        {"project", [&](PqScene& d) { return d.Write(project); },
         [&](PqScene& back) { return bool(back.Read(project)); }, [&] { return BytesOf(project); },
         "File could not be saved: " + project},
        {"clipboard",
         [&](PqScene& d) { return CopyToClipboard(d); },
         [&](PqScene& back) {
             SceneEdit edit(back);
             return bool(PasteFromClipboard(back));
         },
         [&] { return *clip->Data(kClipFormatName); }, ""},
        {"template collection",
         [&](PqScene& d) {
             TemplateFile f;
             return f.AddScene(d, "big");
         },
         [&](PqScene& back) {
             TemplateFile f;
             if (!f.Load(TemplateFile::CodeName("big")) || f.Count() < 1) return false;
             f.scenes[0]->CopyChildrenTo(&back);
             return true;
         },
         [&] { return BytesOf(collection); }, "File could not be saved: " + collection},
        {"style library",
         [&](PqScene& d) {
             // The library that wrote the file last, as in a running program.
             lib.DeleteAll();
             d.CopyChildrenTo(&lib);
             lib.objs[0]->objname = PqStyleLib::kRecentName;
             return lib.SaveTo(styles);
         },
         [&](PqScene& back) {
             PqStyleLib read;
             if (!read.LoadFrom(styles)) return false;
             read.objs[0]->objname.clear();
             read.CopyChildrenTo(&back);
             return true;
         },
         [&] { return BytesOf(styles); }, "File could not be saved: " + styles},
    };

    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(p.write(doc));
        PqScene back;
        ASSERT_TRUE(p.read(back));
        EXPECT_TRUE(SameObjects(back, doc));
    }

    GrowByOne(doc);
    ASSERT_EQ(doc.GetCount(), kCap + 1);
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        const std::vector<uint8_t> before = p.stored();
        const Outcome refused = p.write(doc);
        EXPECT_FALSE(refused);
        EXPECT_EQ(refused.Text(), p.refusal.empty() ? kTooLarge : p.refusal + "\n" + kTooLarge);
        EXPECT_EQ(p.stored(), before);
    }
    ShrinkByOne(doc);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(WriterLimitsTest, JsonImportHoldsWhatAProjectHolds)
{
    // At the cap the import is the document the other tests share.
    ASSERT_EQ(AtCap(dir.path()).GetCount(), kCap);
    PqScene doc, before;
    WriteText(dir.file("one.json"), Triangles(1));
    ASSERT_TRUE(doc.Read(dir.file("one.json")));
    doc.CopyChildrenTo(&before);
    // A pattern's group and its shapes count as the objects they become.
    const std::string path = dir.file("more.json");
    std::string pattern = Triangles(kCap - 3);
    pattern.insert(pattern.size() - 2,
                   ",{\"typ\":1,\"d\":[[0,0,0],[1,1,0],[1,0,1]],\"pat\":{\"g\":{\"obj\":[{\"typ\":1,\"d\":[[0,0,0],"
                   "[1,1,0],[1,0,1]]},{\"typ\":1,\"d\":[[0,0,0],[1,1,0],[1,0,1]]}]}},"
                   "\"bb\":{\"v0\":{\"x\":0,\"y\":0},\"v1\":{\"x\":9,\"y\":9}}}");
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"one shape more", [&] { WriteText(path, Triangles(kCap + 1)); }},
        {"a pattern of four objects where three fit", [&] { WriteText(path, pattern); }},
        {"text longer than the parser is given", [&] {
             WriteText(path, "{\"obj\":[]}");
             ASSERT_EQ(::truncate(path.c_str(), off_t(PqScene::kMaxJsonBytes) + 1), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        const Outcome read = doc.Read(path);
        EXPECT_EQ(read.Text(), "File could not be opened: " + path + "\n" + kTooLarge);
        EXPECT_TRUE(SameObjects(doc, before));
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(WriterLimitsTest, ATemplateTooLargeLeavesTheCollectionReadable)
{
    PqScene& cap = AtCap(dir.path());
    // A template of one shape, then the large document as a second template of the same
    // collection: the second is refused, the first still shows on the next load.
    PqScene one;
    WriteText(dir.file("one.json"), Triangles(1));
    ASSERT_TRUE(one.Read(dir.file("one.json")));
    {
        TemplateFile f;
        const Outcome first = f.AddScene(one, "mine");
        ASSERT_TRUE(first) << first.Text();
    }
    GrowByOne(cap);
    TemplateFile f;
    const Outcome added = f.AddScene(cap, "mine");
    ShrinkByOne(cap);
    EXPECT_EQ(added.reason, kTooLarge);
    TemplateFile later;
    ASSERT_TRUE(later.Load(TemplateFile::CodeName("mine")));
    ASSERT_EQ(later.Count(), 1);
    EXPECT_EQ(later.scenes[0]->GetCount(), 1);
}
