/*
 * Tests saving and opening project files. The current format is a header holding a kind word and
 * the payload length, then one zlib stream of the stored scene, all of it scrambled with the
 * kind's step. The fixture captures verification reports and message-box texts, so a test can show
 * that nothing reached the user. Helpers build JSON shape items, a large varied document and a
 * level-9 reference pack. The tests round-trip documents and pictures, read legacy record layouts
 * and JSON, and check that a failed or stopped open or save leaves both the document and the file
 * on disk unchanged.
 */
#include "imaging/BitmapMan.h"
#include "imaging/FtLib.h"
#include "imaging/PackedFile.h"
#include "imaging/Veri.h"
#include "platform/Archive.h"
#include "platform/FileIO.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/window/Wnd.h"
#include "scene/FileProgress.h"
#include "scene/ExportFakes.h"
#include "HostileProjects.h"
#include "OldProjects.h"
#include "scene/OldObjReader.h"
#include "scene/PqBitmap.h"
#include "scene/PqScene.h"
#include "scene/PqShape.h"
#include "scene/PqText.h"
#include "scene/ShapeFixture.h"
#include "scene/StBase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <json/json.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A JSON item of a shape: a triangle at (x, y), a fill colour and a placement.
std::string ShapeItem(int x, int y, int typ = 1)
{
    // The three points (x, y), (x+10, y) and (x, y+20) make the triangle, so ShapeItem(30, 30)
    // gives (30,30), (40,30), (30,50). The "m" block is an identity linear part with a translation
    // of (5, 7). A typ of 2 reads back as a text, as the several-lines test asserts.
    return "{\"typ\":" + std::to_string(typ) + ",\"d\":[[0," + std::to_string(x) + "," + std::to_string(y) +
           "],[1," + std::to_string(x + 10) + "," + std::to_string(y) + "],[1," + std::to_string(x) + "," +
           std::to_string(y + 20) + "]],\"clr\":{\"b\":200,\"c\":40,\"d\":10},"
           "\"m\":{\"a\":1,\"b\":0,\"c\":0,\"d\":1,\"tx\":5,\"ty\":7}}";
}

// Used only on JSON that the tests build themselves. The malformed cases are written to files and
// go through Read instead, where the failure is reported rather than raised here.
Json::Value ParseJson(const std::string& text)
{
    Json::Value v;
    std::istringstream in(text);
    in >> v;
    return v;
}

// A document of n shapes, each with its own outline, place, colour, name and effects, and a
// group every forty shapes holding the next five.
void BuildLargeDocument(PqScene& doc, int n)
{
    // Stays null until the first pass: i = 0 satisfies i % 40 == 0, so a group exists before any i
    // % 40 < 5 shape is pushed into it.
    PqGroup* group = nullptr;
    for (int i = 0; i < n; i++) {
        auto s = std::make_unique<PqShape>();
        // Every fifth shape is a ring. The others are rectangles of 10 + i%90 by 20 + i%70; for
        // example, i = 7 gives 17 by 27.
        s->SetOutline(i % 5 ? SquareOutline(0, 0, float(10 + i % 90), float(20 + i % 70)) : RingOutline());
        // Shapes are spread in rows of 211, with a scale from 0.5 up to 2.0 in eighths. For i =
        // 300: translation (89, 1), and 300 % 13 = 1 gives a scale of 0.625.
        s->matrix = Mat4::Translate(float(i % 211), float(i / 211)) * Mat4::Scale(0.5f + float(i % 13) / 8);
        s->grad.color = Vec3(float(i % 240), 200, float(40 + i % 160));
        s->objname = "shape " + std::to_string(i);
        s->opacity = float(i % 100) / 100;
        s->blur = float(i % 4);
        // Each effect switches on at a different period, so the document mixes many combinations
        // of stroke, shadow, glow and reflection.
        s->stroke.enable = i % 3 == 0;
        s->stroke.size = float(1 + i % 9);
        s->outshad.enable = i % 4 == 0;
        s->outshad.distance = float(i % 30);
        s->outglow.enable = i % 6 == 0;
        s->outglow.spread = float(i % 50);
        s->inshad.enable = i % 10 == 0;
        s->reflect.enable = i % 25 == 0;
        // For n = 3000 there are 75 groups of 5 shapes and 2625 loose shapes, so the scene's top
        // level holds 2700 objects.
        if (i % 40 == 0) group = doc.objs.push_back(std::make_unique<PqGroup>());
        if (i % 40 < 5) group->objs.push_back(std::move(s));
        else doc.objs.push_back(std::move(s));
    }
}

// The packed file the writer made before its match search was cut short: level 9, full search.
std::vector<uint8_t> FullSearchPack(const std::vector<uint8_t>& payload)
{
    // compressBound is zlib's worst case for compress, so compress2 never runs out of room. The
    // buffer is trimmed to the real size afterwards.
    uLongf cap = compressBound(uLong(payload.size()));
    std::vector<uint8_t> out(kPackHeaderSize + cap);
    // The header's first two 32-bit words are the kind's magic and the uncompressed length, copied
    // in host byte order.
    const uint32_t head[2] = {PackKinds::Project.magic, uint32_t(payload.size())};
    std::memcpy(out.data(), head, sizeof head);
    // EXPECT rather than ASSERT, because gtest's fatal assertions may only be used in functions
    // that return void.
    EXPECT_EQ(compress2(out.data() + kPackHeaderSize, &cap, payload.data(), uLong(payload.size()), 9), Z_OK);
    out.resize(kPackHeaderSize + cap);
    // The whole buffer is scrambled, header included, as the writer scrambles a project, so the
    // reader sees this file exactly like one written earlier.
    Scrambler::Scramble(out.data(), out.size(), PackKinds::Project.step);
    return out;
}

class ProjectFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A return value of 0 is taken as a working font library; the documents here hold texts.
        ASSERT_EQ(FtLib::InitLibrary(), 0);
        // Reports are recorded and answered with 1, so verification failures surface as assertions
        // instead of dialogs.
        SetVeriPresenter([this](const std::string& r) {
            reports.push_back(r);
            return 1;
        });
        // Every message box is answered with OK at once and its text kept, so a test can require
        // that none was shown.
        SetMessagePresenter([this](const std::string& t, int) {
            messages.push_back(t);
            return int(IdOk);
        });
        doc = std::make_unique<PqScene>();
    }
    void TearDown() override
    {
        // The document goes first, while the presenters still point into this fixture. The
        // presenters are cleared before the fixture's lists are destroyed, because their lambdas
        // capture this.
        doc.reset();
        SetMessagePresenter(nullptr);
        SetVeriPresenter(nullptr);
    }

    void WritePacked(const std::string& path, const std::vector<uint8_t>& payload, PackKind kind = PackKinds::Project)
    {
        PackToFile(payload.data(), payload.size(), path, kind);
    }

    // A fresh temporary folder per test, so file names such as bad.ql4 never carry over between
    // tests.
    TempDir dir;
    std::unique_ptr<PqScene> doc;
    std::vector<std::string> reports, messages;
};

} // namespace

TEST_F(ProjectFileTest, CurrentVersionRoundTripsHeaderObjectsAndPictures)
{
    // Typ 0 is a group holding the two inner shapes, so the document starts with a shape at index
    // 0 and a group at index 1.
    ASSERT_EQ(doc->LoadJson(ParseJson("{\"obj\":[" + ShapeItem(0, 0) + ",{\"typ\":0,\"obj\":[" + ShapeItem(30, 30) +
                                      "," + ShapeItem(60, 0) + "]}]}")),
              1);
    SImage img;
    // One pixel differs from the fill, so a picture restored as a flat colour would not compare
    // equal.
    img.Create(16, 8, 0xFF102030u);
    img.Pixel(3, 2)[0] = 0xFFFFFFFFu;
    PqBitmap* pic = static_cast<PqBitmap*>(doc->CreateObj(PQO_BITMAP));
    const std::string id = StBase::bitman.AddImage(img);
    pic->SetBitmap(id, "pic");
    pic->matrix = Mat4::Translate(3, 4);
    // A picture whose image has gone is kept, but the picture section leaves it out.
    static_cast<PqBitmap*>(doc->CreateObj(PQO_BITMAP))->SetBitmap("gone", "lost");
    PqText* text = static_cast<PqText*>(doc->CreateObj(PQO_TEXT));
    text->text = "Hello";
    text->font = "DejaVu Sans Book";
    text->matrix = Mat4::Translate(-20, 9) * Mat4::Scale(30);
    doc->objs[0]->objname = "first";
    // SetCanvas is called twice because it also sets the dpi. The second call keeps 801 by 601 and
    // sets 300 dpi after units changes to 2.
    doc->fixed = 1;
    doc->SetCanvas(801, 601, doc->Dpi());
    doc->units = 2;
    doc->SetCanvas(doc->Width(), doc->Height(), 300);
    doc->bgcolor = Vec3(10, 20, 30);
    doc->transparent = 1;
    const std::string path = dir.file("logo.ql4");
    ASSERT_TRUE(doc->Write(path));
    PqSceneHolder written;
    // A snapshot is taken before Clear, because the comparison after reading must not depend on
    // the document that was freed.
    doc->CopyScene(&written);

    // Free the picture so that it can only come back from the file.
    doc->Clear();
    ASSERT_FALSE(StBase::bitman.Has(id));
    PqScene back;
    ASSERT_TRUE(back.Read(path));
    // Objects, header and pictures must all match the snapshot. The picture's image exists again
    // only because Read loaded it from the file.
    EXPECT_EQ(back.IsEqual(&written), 1);
    ASSERT_EQ(back.GetCount(), 5);
    EXPECT_EQ(static_cast<PqBitmap*>(back.objs[3])->bmid, "gone");
    EXPECT_FALSE(StBase::bitman.Has("gone"));
    ASSERT_EQ(back.objs[4]->type, PQO_TEXT);
    EXPECT_EQ(static_cast<PqText*>(back.objs[4])->text, "Hello");
    EXPECT_EQ(back.objs[1]->type, PQO_GROUP);
    EXPECT_EQ(static_cast<PqGroup*>(back.objs[1])->GetCount(), 2);
    ASSERT_TRUE(StBase::bitman.Has(id));
    SImage* level0 = StBase::bitman.GetBitmap(id.c_str(), nullptr);
    ASSERT_NE(level0, nullptr);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(reports.empty());
}

// An empty document whose canvas follows its objects remembers their size as 0 by 0 (Image
// Options does so on opening); objects added later do not change it. Whatever size such a
// canvas remembers, the file opens with the objects and the rest of the header.
TEST_F(ProjectFileTest, FreeCanvasOpensWhateverSizeItRemembers)
{
    struct Case {
        int32_t width, height;
        int32_t readw, readh;  // brought into the range of a fixed canvas
    };
    // A width past kMaxSide is brought down to kMaxSide while the height is kept; widths of 0 stay
    // 0.
    const Case cases[] = {
        {0, 0, 0, 0},
        {0, 37, 0, 37},
        {PqSceneHolder::kMaxSide + 10000, 12, PqSceneHolder::kMaxSide, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        PqScene d;
        ASSERT_EQ(d.LoadJson(ParseJson("{\"obj\":[" + ShapeItem(5, 5) + "]}")), 1);
        // The free canvas is set before SetCanvas, so the size given is what the header remembers.
        d.fixed = 0;
        d.SetCanvas(c.width, c.height, 150);
        d.units = 1;
        const std::string path = dir.file("free.ql4");
        ASSERT_TRUE(d.Write(path));
        PqScene back;
        ASSERT_TRUE(back.Read(path));
        EXPECT_EQ(back.fixed, 0);
        EXPECT_EQ(back.Width(), c.readw);
        EXPECT_EQ(back.Height(), c.readh);
        EXPECT_EQ(back.Dpi(), 150);
        EXPECT_EQ(back.units, 1);
        ASSERT_EQ(back.GetCount(), 1);
        // The clamped case no longer equals the written document, because its width changed, so
        // whole-document equality is checked only where the width survived.
        if (c.readw == c.width) {
            EXPECT_EQ(back.IsEqual(&d), 1);
        }
    }
    EXPECT_TRUE(messages.empty());
}

// Megabytes of payload, which the writer compresses in pieces with a shorter search than level
// 9's full one: the file is still one zlib stream of exactly the payload, close to the full
// search's in size, and both it and a file of the full search read back as the document, every
// object and effect: the document read stores the very bytes the original stored.
TEST_F(ProjectFileTest, LargeDocumentRoundTripsAndFilesOfTheFullSearchStillOpen)
{
    PqScene big;
    BuildLargeDocument(big, 3000);
    MemFile mf;
    Archive ar(mf, Archive::Store);
    ASSERT_EQ(big.Store(ar), 1);
    // The bytes Store wrote are the reference. Both files must unpack to them, and both documents
    // read back must store them again.
    const std::vector<uint8_t> payload = mf.Bytes();
    ASSERT_GT(payload.size(), size_t(1) << 20);
    PqSceneHolder want;
    big.CopyScene(&want);

    const std::string path = dir.file("big.ql4"), oldPath = dir.file("big-full-search.ql4");
    const Outcome written = big.Write(path);
    ASSERT_TRUE(written) << written.Text();
    std::vector<uint8_t> raw = ReadWholeFile(path);
    Scrambler::Unscramble(raw.data(), raw.size(), PackKinds::Project.step);
    // The output buffer is exactly the payload's size. Z_OK therefore means the stream ended
    // within it, and `got` and the comparison below show it is no shorter.
    std::vector<uint8_t> out(payload.size());
    uLongf got = uLongf(out.size());
    uLong used = uLong(raw.size() - kPackHeaderSize);
    // uncompress2 reports through `used` how many compressed bytes the stream consumed. Comparing
    // that count with the file's remaining length shows nothing trails the stream.
    ASSERT_EQ(uncompress2(out.data(), &got, raw.data() + kPackHeaderSize, &used), Z_OK);
    EXPECT_EQ(used, raw.size() - kPackHeaderSize);  // nothing follows the stream
    EXPECT_TRUE(out == payload);

    const std::vector<uint8_t> full = FullSearchPack(payload);
    WriteFileAtomic(oldPath, full);
    // The writer's shorter search may cost at most 10 percent: for a 400 KB full-search file, the
    // written file must stay under 440 KB.
    EXPECT_LT(double(raw.size()), 1.1 * double(full.size()));

    for (const std::string& p : {path, oldPath}) {
        PqScene back;
        const Outcome read = back.Read(p);
        ASSERT_TRUE(read) << p << ": " << read.Text();
        EXPECT_EQ(back.GetCount(), want.GetCount());
        EXPECT_EQ(back.IsEqual(&want), 1) << p;
        // Storing the document again must give the original bytes, not merely an equal scene, so
        // no field is lost or rewritten on the way through a file.
        MemFile again;
        Archive store(again, Archive::Store);
        ASSERT_EQ(back.Store(store), 1);
        EXPECT_TRUE(again.Bytes() == payload) << p;
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(ProjectFileTest, FileIsTheScrambledPackOfThePayload)
{
    const std::string path = dir.file("tiny.ql4");
    ASSERT_TRUE(doc->Write(path));
    MemFile mf;
    Archive ar(mf, Archive::Store);
    PqScene empty;
    ASSERT_EQ(empty.Store(ar), 1);
    std::vector<uint8_t> bytes = ReadWholeFile(path);
    ASSERT_GE(bytes.size(), kPackHeaderSize);
    // The step is named directly here rather than taken from PackKinds::Project, so the header
    // check also pins the step that project files use.
    Scrambler::Unscramble(bytes.data(), bytes.size(), Scrambler::kStepC);
    const size_t len = mf.GetLength();
    // The length follows the first four bytes in little-endian order, low byte first: a payload of
    // 0x01F4 bytes gives F4 01 00 00.
    const uint8_t head[8] = {0xDF, 0x39, 0, 0, uint8_t(len), uint8_t(len >> 8), uint8_t(len >> 16), uint8_t(len >> 24)};
    EXPECT_EQ(std::memcmp(bytes.data(), head, 8), 0);
    // The payload starts with magic and version.
    std::vector<uint8_t> out;
    std::vector<uint8_t> packed = ReadWholeFile(path);
    // UnpackBuffer returns the unpacked length, which must equal what Store wrote for the empty
    // scene.
    ASSERT_EQ(UnpackBuffer(packed.data(), packed.size(), PackKinds::Project, out), len);
    const uint8_t start[8] = {0xDF, 0x39, 0, 0, 10, 0, 0, 0};
    EXPECT_EQ(std::memcmp(out.data(), start, 8), 0);
    EXPECT_EQ(out, mf.Bytes());
}

TEST_F(ProjectFileTest, DamagedFilesAreReportedWithTheReasonAndLeaveTheDocumentAsItWas)
{
    MemFile good;
    {
        Archive ar(good, Archive::Store);
        PqScene d;
        d.LoadJson(ParseJson("{\"obj\":[" + ShapeItem(0, 0) + "," + ShapeItem(9, 9) + "]}"));
        d.Store(ar);
    }
    const std::vector<uint8_t>& payload = good.Bytes();
    // A fixed canvas: its size is the canvas drawn, so a size out of range marks damage.
    auto header = [&](int32_t v, int32_t w, int32_t h, int32_t u, int32_t dpi) {
        MemFile mf;
        Archive ar(mf, Archive::Store);
        ar << PqSceneHolder::kMagic << v << int32_t(1) << w << h << u << dpi << Vec3() << int32_t(0);
        std::vector<uint8_t> b = mf.Detach();
        b.insert(b.end(), payload.begin() + 44, payload.end());
        return b;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> file;  // the bytes on disk
        // Cases that name no reason expect this general one.
        const char* reason = "The file is damaged";
    };
    std::vector<Case> cases;
    cases.push_back({"0 bytes", {}, "The file is empty"});
    // A pack cut to 7 bytes is too short to hold even its header.
    cases.push_back({"7 bytes", PackBuffer(payload.data(), payload.size(), PackKinds::Project)});
    cases.back().file.resize(7);
    // A whole, valid pack of another kind: only the kind's magic tells it apart.
    cases.push_back({"wrong kind", PackBuffer(payload.data(), payload.size(), PackKinds::StyleLib),
                     "The file is not a Quillane project"});
    // The other headers here write version 10 and read as valid; 11 must be refused as newer.
    cases.push_back({"version 11", PackBuffer(header(11, 800, 600, 0, 72).data(), payload.size(), PackKinds::Project),
                     "Made by a newer version"});
    // Each of these cases changes one field of an otherwise good fixed-canvas header.
    cases.push_back({"width 0", PackBuffer(header(10, 0, 600, 0, 72).data(), payload.size(), PackKinds::Project)});
    cases.push_back({"height 60001", PackBuffer(header(10, 800, 60001, 0, 72).data(), payload.size(), PackKinds::Project)});
    cases.push_back({"units 3", PackBuffer(header(10, 800, 600, 3, 72).data(), payload.size(), PackKinds::Project)});
    cases.push_back({"dpi 10001", PackBuffer(header(10, 800, 600, 0, 10001).data(), payload.size(), PackKinds::Project)});
    {
        // A valid magic and a claimed length of 100 over filler bytes, so the header passes and
        // the zlib stream is what fails.
        std::vector<uint8_t> b(40, 0x5A);
        const uint32_t magic = PackKinds::Project.magic, len = 100;
        std::memcpy(b.data(), &magic, 4);
        std::memcpy(b.data() + 4, &len, 4);
        Scrambler::Scramble(b.data(), b.size(), PackKinds::Project.step);
        cases.push_back({"corrupt zlib", b});
    }
    // The header and the stream agree here; the scene record itself ends 30 bytes early.
    cases.push_back({"truncated payload", PackBuffer(payload.data(), payload.size() - 30, PackKinds::Project)});
    {
        std::vector<uint8_t> b = PackBuffer(payload.data(), payload.size(), PackKinds::Project);
        Scrambler::Unscramble(b.data(), b.size(), PackKinds::Project.step);
        // The claimed length far exceeds anything the file's compressed bytes could expand to.
        const uint32_t len = 0x3FFFFFFFu;
        std::memcpy(b.data() + 4, &len, 4);
        Scrambler::Scramble(b.data(), b.size(), PackKinds::Project.step);
        cases.push_back({"length far beyond the file", b});
    }
    {
        OldRecord r;
        r.base = 0;
        // An old record whose font count is near the largest int32, well beyond its payload.
        r.fontcount = 0x7FFFFFF0;
        const std::vector<uint8_t> b = OldPayload(0, {r});
        cases.push_back({"old font count", PackBuffer(b.data(), b.size(), PackKinds::Project)});
    }
    {
        // Streams that do not end where the header says: a byte more than claimed, and bytes
        // after the stream's end.
        std::vector<uint8_t> b = PackBuffer(payload.data(), payload.size(), PackKinds::Project);
        Scrambler::Unscramble(b.data(), b.size(), PackKinds::Project.step);
        std::vector<uint8_t> after = b;
        // The stream inflates to one byte more than the header claims.
        const uint32_t less = uint32_t(payload.size() - 1);
        std::memcpy(b.data() + 4, &less, 4);
        Scrambler::Scramble(b.data(), b.size(), PackKinds::Project.step);
        cases.push_back({"stream longer than its claim", b});
        // The stream is intact, with four bytes following its end.
        after.insert(after.end(), {1, 2, 3, 4});
        Scrambler::Scramble(after.data(), after.size(), PackKinds::Project.step);
        cases.push_back({"bytes after the stream", after});
    }
    {
        // More objects than a document holds, told by the count before any record: in the
        // current layout (the top group's count, the last word of a payload without objects)
        // and in an old one.
        MemFile mf;
        Archive ar(mf, Archive::Store);
        PqScene none;
        none.Store(ar);
        // In a payload without objects, the top group's count is the last word, so overwriting
        // those four bytes changes only the count.
        std::vector<uint8_t> b = mf.Detach();
        // One more than the largest count accepted; the old-layout test opens a file of exactly
        // kMaxObjects records.
        const int32_t many = PqGroup::kMaxObjects + 1;
        std::memcpy(b.data() + b.size() - 4, &many, 4);
        cases.push_back({"too many objects", PackBuffer(b.data(), b.size(), PackKinds::Project),
                         "The document is too large"});
        std::vector<uint8_t> old = OldPayload(9, {});
        const size_t countAt = 8 + 12;  // magic, version, background colour
        std::memcpy(old.data() + countAt, &many, 4);
        cases.push_back({"too many old records", PackBuffer(old.data(), old.size(), PackKinds::Project),
                         "The document is too large"});
    }
    cases.push_back({"picture named ql4", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13},
                     "The file is not a Quillane project"});
    // No bytes are written for this case, so Read meets a path that does not exist.
    cases.push_back({"missing", {}, "The file does not exist"});

    // The open work, with a step to undo: a file that fails must leave all of it.
    doc->LoadJson(ParseJson("{\"obj\":[" + ShapeItem(40, 40) + "]}"));
    // An undo step, a changed width and an object's placement all have to survive each failed read
    // unchanged.
    doc->SaveUndo();
    doc->SetCanvas(123, doc->Height(), doc->Dpi());
    const Mat4 placed = doc->objs[0]->matrix;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool missing = std::strcmp(c.name, "missing") == 0;
        // The missing case uses its own name, so an earlier case's bad.ql4 cannot stand in for it.
        const std::string path = dir.file(missing ? "missing.ql4" : "bad.ql4");
        if (!missing) WriteFileAtomic(path, c.file);
        const Outcome read = doc->Read(path);
        EXPECT_FALSE(read);
        // Outcome keeps the message and the reason apart, and Text joins them with a newline.
        EXPECT_EQ(read.message, "File could not be opened: " + path);
        EXPECT_EQ(read.reason, c.reason);
        EXPECT_EQ(read.Text(), "File could not be opened: " + path + "\n" + c.reason);
        EXPECT_EQ(doc->GetCount(), 1);
        EXPECT_FALSE(doc->objs[0]->matrix != placed);
        EXPECT_EQ(doc->Width(), 123);
        EXPECT_EQ(doc->CanUndo(), 1);
    }
    // The reader only says why; the application shows it.
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(ProjectFileTest, FailedSaveIsReportedAndKeepsThePreviousFile)
{
    doc->LoadJson(ParseJson("{\"obj\":[" + ShapeItem(0, 0) + "]}"));
    const std::string path = dir.file("keep.ql4");
    ASSERT_TRUE(doc->Write(path));
    const std::vector<uint8_t> before = ReadWholeFile(path);
    doc->LoadJson(ParseJson("{\"obj\":[" + ShapeItem(5, 5) + "]}"));
    // The disk-full failure stays on only for this write. -1 turns it off, so the remaining cases
    // fail only because of their paths.
    SetAtomicWriteFailAfter(10);  // the disk fills up part-way
    const Outcome full = doc->Write(path);
    SetAtomicWriteFailAfter(-1);
    // The old file must be byte-for-byte intact after the save failed part-way.
    EXPECT_EQ(ReadWholeFile(path), before);
    const std::string nowhere = dir.file("no/such/folder/x.ql4");
    struct Case { Outcome written; std::string text; };
    const Case cases[] = {
        {full, "File could not be saved: " + path + "\nNo space left on device"},
        {doc->Write(""), "File could not be saved: \nThe folder does not exist"},
        {doc->Write(nowhere), "File could not be saved: " + nowhere + "\nThe folder does not exist"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.written) << c.text;
        // A failure must never look like a stop, which the progress test reaches through the close
        // box.
        EXPECT_FALSE(c.written.IsStopped()) << c.text;
        EXPECT_EQ(c.written.Text(), c.text);
    }
    EXPECT_TRUE(messages.empty());
}

// A pipe named as the project would hold the program waiting for a writer with a half-drawn
// window: it is refused at once, and the document stays.
TEST_F(ProjectFileTest, APipeNamedAsTheProjectIsRefusedAtOnce)
{
    doc->LoadJson(ParseJson("{\"obj\":[" + ShapeItem(0, 0) + "]}"));
    const std::string fifo = dir.file("logo.ql4");
    // A named pipe at the project's path: opening it for reading would wait for a writer, so Read
    // must answer without opening it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(doc->Read(fifo).Text(), "File could not be opened: " + fifo + "\n" + kNotAFile);
    EXPECT_EQ(doc->GetCount(), 1);
}

TEST_F(ProjectFileTest, OldVersionsConvertTheirObjectsAndKeepWhatTheyLack)
{
    OldRecord shape;
    OldRecord emptytext;
    emptytext.objtype = 0;
    emptytext.text = "";
    // These records are written with outline set to false, so only the shape's defaults carry an
    // outline.
    emptytext.outline = false;
    OldRecord picture;
    picture.objtype = 2;
    picture.outline = false;
    OldRecord text;
    text.objtype = 0;
    text.text = "Hi";
    text.outline = false;
    struct Case {
        int version, outer, base;
        int fixed, width, height;  // what the document holds afterwards
    };
    // Before the read: fixed 0, 640 by 480, units 1, dpi 150, transparent 1.
    const Case cases[] = {
        {0, 0, 0, 0, 640, 480},
        {1, 0, 1, 0, 640, 480},
        {3, 1, 2, 1, 320, 240},
        {3, 1, 3, 1, 320, 240},
        {9, 1, 3, 1, 320, 240},
    };
    for (const Case& c : cases) {
        // A case's trace reads as version, outer and base digits: {3, 1, 2} shows as 312.
        SCOPED_TRACE(c.version * 100 + c.outer * 10 + c.base);
        shape.outer = c.outer;
        shape.base = c.base;
        const std::string path = dir.file("old.ql8");
        text.outer = c.outer;
        text.base = c.base;
        WritePacked(path, OldPayload(c.version, {emptytext, shape, picture, text}));
        // The document is reset before each read, so units, dpi, transparency and the free canvas
        // are known, and the assertions show which of them the old file leaves alone.
        doc->fixed = 0;
        doc->SetCanvas(640, 480, doc->Dpi());
        doc->units = 1;
        doc->SetCanvas(doc->Width(), doc->Height(), 150);
        doc->transparent = 1;
        ASSERT_TRUE(doc->Read(path));
        EXPECT_EQ(doc->fixed, c.fixed);
        EXPECT_EQ(doc->Width(), c.width);
        EXPECT_EQ(doc->Height(), c.height);
        EXPECT_EQ(doc->units, 1);
        EXPECT_EQ(doc->Dpi(), 150);
        EXPECT_EQ(doc->transparent, 1);
        EXPECT_TRUE(doc->bgcolor == Vec3(1, 2, 200));
        // Only the shape and the text are imported, the shape centred where its record put it.
        ASSERT_EQ(doc->GetCount(), 2);
        ASSERT_EQ(doc->objs[1]->type, PQO_TEXT);
        EXPECT_EQ(static_cast<PqText*>(doc->objs[1])->text, "Hi");
        const PqShape* s = dynamic_cast<const PqShape*>(doc->objs[0]);
        ASSERT_NE(s, nullptr);
        const Vec3 centre = s->matrix.Apply(Vec3(0, 0));
        EXPECT_FLOAT_EQ(centre.x, 100);
        EXPECT_FLOAT_EQ(centre.y, 50);
        EXPECT_EQ(s->stroke.enable, 1);
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(ProjectFileTest, OldRecordsDecodeTheirFontNames)
{
    for (int base : {0, 1, 3}) {
        OldRecord r;
        r.base = base;
        r.font = "Tahoma Bold";
        MemFile mf;
        Archive out(mf, Archive::Store);
        WriteOldRecord(out, r);
        mf.SeekToBegin();
        Archive in(mf, Archive::Load);
        PqOldObj rec;
        ASSERT_EQ(ReadOldObj(in, rec), 1) << base;
        EXPECT_EQ(rec.font, "Tahoma Bold") << base;
        EXPECT_FLOAT_EQ(rec.width, 40) << base;
        EXPECT_EQ(rec.objtype, 1);
        // Nothing is left after the record, so the reader consumed exactly what WriteOldRecord
        // wrote for every base.
        EXPECT_EQ(mf.Remaining(), 0u) << base;
    }
    // Newer record versions are refused.
    for (int v : {2, 4}) {
        MemFile mf;
        Archive out(mf, Archive::Store);
        // Writes the two words 2, 0 or 0, 4; ReadOldObj must return 0 for both.
        out << int32_t(v == 2 ? 2 : 0) << int32_t(v == 4 ? 4 : 0);
        mf.SeekToBegin();
        Archive in(mf, Archive::Load);
        PqOldObj rec;
        EXPECT_EQ(ReadOldObj(in, rec), 0) << v;
    }
}

TEST_F(ProjectFileTest, JsonOverSeveralLinesReadsAsOnOneLine)
{
    const std::string one = "{\"obj\":[" + ShapeItem(0, 0) + "," + ShapeItem(40, 10, 2) + "]}";
    std::string many;
    for (char ch : one) {
        many += ch;
        // Line breaks go after every comma and opening bracket. None appears inside a string in
        // this JSON, so only the layout changes.
        if (ch == ',' || ch == '[') many += "\r\n";
    }
    // New texts draw their font at random; both reads must draw the same.
    SetRandSource([] { return 7; });
    WriteTestFile(dir.file("one.json"), one);
    // An upper-case extension, so reading does not depend on the extension's case.
    WriteTestFile(dir.file("many.JSON"), many + "\n");
    ASSERT_TRUE(doc->Read(dir.file("one.json")));
    PqSceneHolder first;
    doc->CopyScene(&first);
    ASSERT_EQ(first.GetCount(), 2);
    EXPECT_EQ(first.objs[1]->type, PQO_TEXT);  // a text reads the same keys as a shape
    ASSERT_TRUE(doc->Read(dir.file("many.JSON")));
    SetRandSource(nullptr);
    EXPECT_EQ(doc->IsEqual(&first), 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ProjectFileTest, JsonPatternBecomesAMaskGroupOnItsBox)
{
    const std::string text = "{\"obj\":[{\"typ\":1,\"d\":[[0,0,0],[1,10,0],[1,0,10]],\"clr\":{\"b\":1,\"c\":2,\"d\":3},"
                             "\"pat\":{\"g\":{\"obj\":[" + ShapeItem(0, 0) + "," + ShapeItem(3, 3) + "]}},"
                             "\"bb\":{\"v0\":{\"x\":10,\"y\":20},\"v1\":{\"x\":50,\"y\":30}}}]}";
    WriteTestFile(dir.file("pat.json"), text);
    ASSERT_TRUE(doc->Read(dir.file("pat.json")));
    ASSERT_EQ(doc->GetCount(), 1);
    ASSERT_EQ(doc->objs[0]->type, PQO_GROUP);
    PqGroup* g = static_cast<PqGroup*>(doc->objs[0]);
    // The pattern's own shape comes first with the overlay blend, and the two pattern shapes
    // follow with intersect, which makes the first the mask group's base.
    ASSERT_EQ(g->GetCount(), 3);
    EXPECT_EQ(g->objs[0]->blend, PQB_OVERLAY);
    EXPECT_EQ(g->objs[1]->blend, PQB_INTERSECT);
    EXPECT_EQ(g->objs[2]->blend, PQB_INTERSECT);
    int base = -1;
    EXPECT_EQ(g->IsMaskGroup(&base), 1);
    EXPECT_EQ(base, 0);
    // The group's matrix maps the unit square centred on the origin onto the "bb" box from (10,20)
    // to (50,30).
    const Vec3 lo = g->matrix.Apply(Vec3(-0.5f, -0.5f)), hi = g->matrix.Apply(Vec3(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(lo.x, 10);
    EXPECT_FLOAT_EQ(lo.y, 20);
    EXPECT_FLOAT_EQ(hi.x, 50);
    EXPECT_FLOAT_EQ(hi.y, 30);
}

// Every JSON file that cannot be imported whole is reported, and the open document stays.
TEST_F(ProjectFileTest, JsonFailuresAreReportedAndKeepTheDocument)
{
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"wrong type part-way", "{\"obj\":[" + ShapeItem(0, 0) + ",{\"typ\":1,\"d\":\"nope\"}," + ShapeItem(1, 1) + "]}"},
        {"typ is a string", "{\"obj\":[" + ShapeItem(0, 0) + ",{\"typ\":\"1\"}]}"},
        {"empty pattern", "{\"obj\":[{\"typ\":1,\"d\":[[0,0,0],[1,1,1]],\"pat\":{\"g\":{\"obj\":[]}}}]}"},
        {"root is an array", "[1,2]"},
        {"does not parse", "{\"obj\":["},
        {"nested too deep", std::string(300, '[') + std::string(300, ']')},
    };
    doc->LoadJson(ParseJson("{\"obj\":[" + ShapeItem(40, 40) + "]}"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case, so a message from one file cannot hide another's.
        messages.clear();
        const std::string path = dir.file("bad.json");
        WriteTestFile(path, c.text);
        EXPECT_EQ(doc->Read(path).Text(), "File could not be opened: " + path + "\nThe file is damaged");
        EXPECT_EQ(doc->GetCount(), 1);
        EXPECT_TRUE(messages.empty());
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(ProjectFileTest, VectorExportIsTheCanvasOverItsBackground)
{
    doc->LoadJson(ParseJson("{\"obj\":[" + ShapeItem(0, 0) + "]}"));
    doc->fixed = 1;
    doc->SetCanvas(100, 50, doc->Dpi());
    for (int transparent : {0, 1}) {
        doc->transparent = transparent;
        const std::string path = dir.file("logo.svg");
        EXPECT_TRUE(doc->ExportVector(path));
        const std::string svg = ReadTestFile(path);
        EXPECT_NE(svg.find("width=\"100px\" height=\"50px\""), std::string::npos);
        // The full-canvas rectangle is the background; a transparent canvas must leave it out.
        const bool background = svg.find("<rect x=\"0\" y=\"0\" width=\"100\" height=\"50\"") != std::string::npos;
        EXPECT_EQ(background, transparent == 0);
        EXPECT_NE(svg.find("<path"), std::string::npos);
    }
    // A folder that does not exist makes the export fail rather than write elsewhere.
    EXPECT_FALSE(doc->ExportVector(dir.file("no/folder/x.svg")));
    EXPECT_TRUE(reports.empty());
}

// An open or a save that runs longer than a moment shows the progress dialog with its own
// words; its close box stops the work and leaves the file and the document as they were. A
// quick one shows nothing.
TEST_F(ProjectFileTest, ALongOpenOrSaveShowsProgressAndCanBeStopped)
{
    ScriptedUi ui;
    Wnd owner;
    uint64_t now = 0;
    uint64_t tick = 0;  // milliseconds each look at the clock takes
    // Each look at the clock advances it by tick. With tick at 0 no time passes, so no job is slow
    // enough for a dialog.
    SetTickSource([&] { return now += tick; });
    doc->LoadJson(ParseJson("{\"obj\":[" + ShapeItem(0, 0) + "]}"));
    const std::string path = dir.file("slow.ql4");

    ASSERT_TRUE(doc->Write(path, &owner));
    ASSERT_TRUE(doc->Read(path, &owner));
    EXPECT_EQ(ui.opened, 0) << "a quick job shows no dialog";
    EXPECT_EQ(ui.waits, 0);

    // Every look at the clock now moves it by the full delay, so both jobs pass the threshold and
    // show their dialogs.
    tick = FileProgress::kShowAfter;
    ASSERT_TRUE(doc->Write(path, &owner));
    ASSERT_TRUE(doc->Read(path, &owner));
    EXPECT_EQ(ui.texts, (std::vector<std::string>{"Saving Project. Please Wait...", "Opening Project. Please Wait..."}));
    EXPECT_EQ(ui.closed, 2);
    EXPECT_EQ(ui.waits, 0);
    // The progress positions of the save and then the open, in the order the dialogs received
    // them.
    EXPECT_EQ(ui.steps, (std::vector<int>{40, 100, 30, 60, 95}));

    // Stopped part-way: nothing is reported, nothing changes.
    const std::vector<uint8_t> before = ReadWholeFile(path);
    doc->LoadJson(ParseJson("{\"obj\":[" + ShapeItem(9, 9) + "]}"));
    messages.clear();
    ui.steps.clear();
    // A stop at the first step must abandon the save, with the file on disk keeping its earlier
    // bytes.
    ui.stopAtStep = 0;
    EXPECT_TRUE(doc->Write(path, &owner).IsStopped());
    EXPECT_EQ(ReadWholeFile(path), before);
    // A stop at each of the open's first three steps. The document keeps the object read back
    // earlier and the one added after it.
    for (int stop : {0, 1, 2}) {
        SCOPED_TRACE(stop);
        ui.steps.clear();
        ui.stopAtStep = stop;
        EXPECT_TRUE(doc->Read(path, &owner).IsStopped());
        EXPECT_EQ(doc->GetCount(), 2);
    }
    EXPECT_TRUE(messages.empty());
    SetTickSource(nullptr);
}

TEST_F(ProjectFileTest, OldLayoutFilesOfManyRecordsOpen)
{
    // The oldest layout counts its records before 28 more bytes of header: the records
    // repeated after those bytes make files of any length that the old program wrote.
    OldRecord shape;
    // Comparing payloads of one and two records finds the bytes of a single repeated record, so
    // PackedCopies can write files of any count.
    const CopiesLayout old = LayoutOfCopies(OldPayload(9, {shape}), OldPayload(9, {shape, shape}));
    ASSERT_FALSE(old.copy.empty());
    // kMaxObjects is the largest count accepted, one below the count that the damaged-file test
    // refuses.
    for (uint32_t n : {2u, 1000u, uint32_t(PqGroup::kMaxObjects)}) {
        SCOPED_TRACE(n);
        const std::string path = dir.file("old.ql8");
        WriteFileAtomic(path, PackedCopies(old, n, PackKinds::Project));
        ASSERT_TRUE(doc->Read(path));
        ASSERT_EQ(doc->GetCount(), int(n));
        // The last record must be read as well as the first, placed at the record's own position.
        const PqShape* last = dynamic_cast<const PqShape*>(doc->objs[n - 1]);
        ASSERT_NE(last, nullptr);
        const Vec3 centre = last->matrix.Apply(Vec3(0, 0));
        EXPECT_FLOAT_EQ(centre.x, shape.posx);
        EXPECT_FLOAT_EQ(centre.y, shape.posy);
    }
    EXPECT_TRUE(messages.empty());
}
