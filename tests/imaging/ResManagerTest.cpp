/*
 * Tests ResManager, which loads a packed resource file of named pictures and serves their raw
 * bytes or decoded images. Payloads are built either by BuildResPayload or by hand with
 * RawPayload, so that counts, offsets and name terminators can contradict the data, and are then
 * packed under a chosen kind. Lookups must match names exactly and case-sensitively, with the
 * first duplicate winning, and a miss must leave the caller's output alone. Damaged or missing
 * files must make Load fail with a message while the manager holds nothing, and the manager must
 * neither show that message nor end the process itself.
 */
#include "imaging/PackedFile.h"
#include "imaging/PictureFile.h"
#include "imaging/SImage.h"
#include "imaging/ResManager.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "support/TempDir.h"
#include "VeriRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace {

// Turns n bytes at p into a string so that returned data can be compared.
std::string Str(const void* p, int n) { return std::string(static_cast<const char*>(p), n); }

ResPicture Pic(const std::string& name, const std::string& bytes)
{
    return {name, std::vector<uint8_t>(bytes.begin(), bytes.end())};
}

// Packs the payload into a file at path, tagged with the given kind.
void PackTo(const std::string& path, const std::vector<uint8_t>& payload, PackKind kind)
{
    PackToFile(payload.data(), payload.size(), path, kind);
}

// Records any message shown and any end of the process, neither of which the reader causes.
class DamagedFileWatch {
public:
    // Replaces the global message presenter and exit hook with recorders, so an attempt to show a
    // message or exit is captured instead of acting; the destructor resets both to null.
    DamagedFileWatch()
    {
        SetMessagePresenter([this](const std::string& t, int) { message = t; return int(IdOk); });
        SetExitHook([this](int status) { exitStatus = status; });
    }
    ~DamagedFileWatch()
    {
        SetMessagePresenter(nullptr);
        SetExitHook(nullptr);
    }
    std::string message;
    std::optional<int> exitStatus;
};

// Appends v as four little-endian bytes.
void U32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A payload laid out by hand, so that the counts can lie.
std::vector<uint8_t> RawPayload(uint32_t n, uint32_t l, uint32_t c, const std::string& table,
                                const std::string& data)
{
    // The header holds the table's byte size, the data's byte size and the entry count, each
    // 32-bit, followed by the table and data exactly as given, so that any count can disagree with
    // what follows.
    std::vector<uint8_t> p;
    U32(p, n);
    U32(p, l);
    U32(p, c);
    p.insert(p.end(), table.begin(), table.end());
    p.insert(p.end(), data.begin(), data.end());
    return p;
}

// An entry is the name, a zero byte, then the 32-bit offset and size into the data block; an empty
// name still gets its zero byte, making nine bytes.
std::string Entry(const std::string& name, uint32_t offset, uint32_t size)
{
    std::vector<uint8_t> e(name.begin(), name.end());
    e.push_back(0);
    U32(e, offset);
    U32(e, size);
    return std::string(e.begin(), e.end());
}

// The bytes of a PNG file of a w by h picture in one opaque colour.
std::string PngOf(int w, int h, uint32_t color)
{
    // Writes a solid-colour picture to a temporary PNG and returns the file's bytes.
    TempDir dir;
    SImage img;
    img.Create(w, h, color);
    EXPECT_EQ(PictureFile::WritePng(img, dir.file("p.png").c_str(), 0, 0), 1);
    return ReadTestFile(dir.file("p.png"));
}

} // namespace

// Duplicates resolve to the first entry, so "books.png" yields "BOOKS"; misses, including changes
// of case, a missing extension, a trailing space and the empty name, must return 0.
TEST(ResManager, FindsPicturesByExactNameFirstEntryFirst)
{
    TempDir dir;
    const std::string path = dir.file("ires.dat");
    PackTo(path,
           BuildResPayload({Pic("books.png", "BOOKS"), Pic("tick_2.png", "TICK-TWO"),
                            Pic("books.png", "SECOND"), Pic("empty.png", "")}),
           PackKinds::Resource);

    ResManager res;
    ASSERT_TRUE(res.Load(path));
    EXPECT_EQ(res.Count(), 4);

    const void* p = nullptr;
    ASSERT_EQ(res.GetData("tick_2.png", &p), 8);
    EXPECT_EQ(Str(p, 8), "TICK-TWO");
    ASSERT_EQ(res.GetData("books.png", &p), 5);
    EXPECT_EQ(Str(p, 5), "BOOKS");

    for (const char* miss : {"Books.png", "BOOKS.PNG", "books", "books.png ", "", "nothing"}) {
        // Seeds the output with a recognisable non-null value, to show that a miss leaves it
        // unwritten.
        const void* untouched = &res;
        EXPECT_EQ(res.GetData(miss, &untouched), 0) << miss;
        EXPECT_EQ(untouched, &res) << miss;
    }
}

// Loads the default resource file and decodes every name the interface uses, expecting 16 by 16
// except for the four listed product pictures; a name that failed would leave a report in the
// recorder.
TEST(ResManager, TheBuiltResourceFileHoldsEveryPictureTheInterfaceAsksFor)
{
    // The test environment points the program folder at the build tree, whose data folder the
    // build fills.
    ResManager res;
    ASSERT_TRUE(res.Load());
    static const char* const names[] = {
        "160.png", "application_form_edit.png", "application_go.png",
        "application_view_detail.png", "application_view_gallery.png",
        "application_view_icons.png", "application_view_tile.png", "arrow_circle_225.png",
        "arrow_circle_double_135.png", "arrow_rotate_anticlockwise.png", "block.png",
        "books.png", "chart_organisation.png", "color_wheel.png", "cross_circle.png",
        "cursor24.png", "disk_2.png", "document_horizontal_text.png", "door_out.png",
        "exclamation_2.png", "folder.png", "help.png", "house.png", "image_add.png",
        "image_edit.png", "lightbulb.png", "lightning.png", "lock.png", "magnifier_2.png",
        "magnifier_zoom_in.png", "page.png", "page_copy.png", "page_paste.png",
        "page_refresh.png", "page_save.png", "printer_2.png", "qbadge.png", "quill14.png",
        "quill20.png", "shape_group.png", "shape_handles.png", "shape_move_back.png",
        "shape_move_front.png", "shape_square_add.png", "shape_square_edit.png",
        "shape_square_key.png", "table_edit.png", "tick_2.png", "tick_circle.png",
        "quillane.png"};
    // The product's own pictures have their places' sizes; the icons and markers are 16 by 16.
    const struct {
        std::string name;
        int w, h;
    } sizes[] = {{"quill20.png", 751, 501}, {"quill14.png", 182, 45}, {"qbadge.png", 110, 34},
                 {"quillane.png", 48, 48}};
    VeriRecorder veri;  // a missing name would show the report
    for (const char* name : names) {
        SCOPED_TRACE(name);
        int w = 16, h = 16;
        for (const auto& s : sizes)
            if (s.name == name) w = s.w, h = s.h;
        SImage img;
        EXPECT_EQ(res.GetImage(name, img), 1);
        EXPECT_EQ(img.w, w);
        EXPECT_EQ(img.h, h);
    }
    EXPECT_TRUE(veri.reports.empty());
}

// GetImage decodes the PNG to premultiplied pixels, so opaque red reads back with 254; an entry
// present but not a picture must return 0 without a report.
TEST(ResManager, GetImageDecodesThePictureAndReportsAMissingName)
{
    TempDir dir;
    const std::string path = dir.file("ires.dat");
    PackTo(path, BuildResPayload({Pic("red.png", PngOf(3, 2, 0xFFFF0000u)),
                                  Pic("junk.png", "not a picture")}),
           PackKinds::Resource);
    ResManager res;
    ASSERT_TRUE(res.Load(path));

    SImage img;
    ASSERT_EQ(res.GetImage("red.png", img), 1);
    ASSERT_EQ(img.w, 3);
    ASSERT_EQ(img.h, 2);
    EXPECT_EQ(*img.Pixel(2, 1), 0xFFFE0000u);  // premultiplied: an opaque 255 is kept as 254

    VeriRecorder veri;
    EXPECT_EQ(res.GetImage("junk.png", img), 0);
    EXPECT_TRUE(veri.reports.empty());

    SImage kept;
    kept.Create(1, 1, 0x12345678u);
    // A missing name must raise the dsz>0 report and leave the target image at its 1 by 1 size and
    // pixel.
    EXPECT_EQ(res.GetImage("Red.png", kept), 0);
    EXPECT_TRUE(veri.Reported("dsz>0")) << (veri.reports.empty() ? "" : veri.reports[0]);
    ASSERT_EQ(kept.w, 1);
    EXPECT_EQ(*kept.Pixel(0, 0), 0x12345678u);
}

// Every damaged layout must make Load return the damaged-file message, with no entries held, no
// message shown and no exit requested.
TEST(ResManager, DamagedFilesEndTheProgramWithTheMessage)
{
    const std::string goodTable = Entry("a.png", 0, 3);
    std::string many;
    // 70000 entries, each with an empty name, offset 0 and size 1, are all within bounds, so only
    // their number is refused.
    for (int i = 0; i < 70000; i++) many += Entry("", 0, 1);
    const struct Case {
        const char* what;
        std::vector<uint8_t> payload;  // empty: the file written as it is below
        std::string rawFile;
        PackKind kind;
    } cases[] = {
        {"an empty file", {}, "", PackKinds::Resource},
        {"not a packed file", {}, "just some text, not packed", PackKinds::Resource},
        {"another kind", BuildResPayload({Pic("a.png", "abc")}), "", PackKinds::Project},
        {"shorter than the counts", std::vector<uint8_t>{1, 0, 0, 0, 0}, "", PackKinds::Resource},
        {"data block past the end", RawPayload(uint32_t(goodTable.size()), 4, 1, goodTable, "abc"), "", PackKinds::Resource},
        {"counts that overflow 32 bits", RawPayload(0xFFFFFFF0u, 0x20u, 1, goodTable, "abc"), "", PackKinds::Resource},
        {"an entry past the table", RawPayload(uint32_t(goodTable.size()), 3, 2, goodTable, "abc"), "", PackKinds::Resource},
        {"a name without its zero byte", RawPayload(5, 3, 1, "a.png", "abc"), "", PackKinds::Resource},
        {"an entry cut before its size", RawPayload(10, 3, 1, goodTable.substr(0, 10), "abc"), "", PackKinds::Resource},
        {"a huge entry count", RawPayload(uint32_t(goodTable.size()), 3, 0xFFFFFFFFu, goodTable, "abc"), "", PackKinds::Resource},
        {"offset plus size beyond the data", RawPayload(uint32_t(goodTable.size()), 3, 1, Entry("a.png", 2, 2), "abc"), "", PackKinds::Resource},
        {"offset plus size wrapping 32 bits", RawPayload(uint32_t(goodTable.size()), 3, 1, Entry("a.png", 0xFFFFFFFFu, 2), "abc"), "", PackKinds::Resource},
        {"more entries than any program has", RawPayload(uint32_t(many.size()), 3, 70000, many, "abc"), "", PackKinds::Resource},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("ires.dat");
        // An empty payload marks the raw-file cases, which write rawFile directly instead of
        // packing it.
        if (c.payload.empty()) WriteTestFile(path, c.rawFile);
        else PackTo(path, c.payload, c.kind);

        DamagedFileWatch watch;
        ResManager res;
        EXPECT_EQ(res.Load(path).Text(), ResFileDamagedMessage());
        // Ending the program is the application's to do, after it showed the message.
        EXPECT_TRUE(watch.message.empty());
        EXPECT_FALSE(watch.exitStatus.has_value());
        EXPECT_EQ(res.Count(), 0);
        const void* p = nullptr;
        EXPECT_EQ(res.GetData("a.png", &p), 0);
    }
}

TEST(ResManager, MissingFileFailsWithAMessageNamingTheWebSite)
{
    TempDir dir;
    DamagedFileWatch watch;
    ResManager res;
    // The outcome must fail with the reinstall message's fixed prefix, followed by further text,
    // and still show nothing and request no exit.
    const Outcome loaded = res.Load(dir.file("missing.dat"));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(loaded.message.rfind("Data file (ires.dat) is not valid or corrupted, please reinstall "
                                  "software from the official website ", 0),
              0u);
    EXPECT_GT(loaded.message.size(), std::strlen("Data file (ires.dat) is not valid or corrupted, "
                                                 "please reinstall software from the official "
                                                 "website "));
    EXPECT_TRUE(watch.message.empty());
    EXPECT_FALSE(watch.exitStatus.has_value());
}

TEST(ResManager, TheSmallestValidFileHoldsOneEmptyName)
{
    // The bounds are exact: a table entry that ends on the table's last byte and a picture
    // that ends on the data block's last byte are accepted.
    TempDir dir;
    const std::string path = dir.file("ires.dat");
    // The nine-byte entry fills the table exactly, and offset 1 plus size 2 ends on the last byte
    // of "xyz", so the lookup returns "yz".
    const std::string table = Entry("", 1, 2);
    PackTo(path, RawPayload(uint32_t(table.size()), 3, 1, table, "xyz"), PackKinds::Resource);
    ResManager res;
    ASSERT_TRUE(res.Load(path));
    const void* p = nullptr;
    ASSERT_EQ(res.GetData("", &p), 2);
    EXPECT_EQ(Str(p, 2), "yz");
}
