// A project file of the current version, written once by the program's own writer and kept in
// the source tree (see fixtures/README.md): reading it must give the document it was made
// from, and saving that document again must give the same bytes. A change to the reader and
// the writer together, which every round trip of a fresh document passes, fails here.
#include "imaging/BitmapMan.h"
#include "imaging/FtLib.h"
#include "imaging/Veri.h"
#include "platform/FileIO.h"
#include "platform/MessageBox.h"
#include "scene/PqBitmap.h"
#include "scene/PqGroup.h"
#include "scene/PqScene.h"
#include "scene/PqShape.h"
#include "scene/PqText.h"
#include "scene/StBase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kFixture = "logo-v10.ql4";

std::string FixturePath()
{
    const char* src = std::getenv("QUILLANE_SOURCE_DIR");
    return std::string(src ? src : ".") + "/tests/scene/fixtures/" + kFixture;
}

// A triangle item of the JSON import at (x, y).
std::string Triangle(int x, int y)
{
    const auto n = [](int v) { return std::to_string(v); };
    return "{\"typ\":1,\"d\":[[0," + n(x) + "," + n(y) + "],[1," + n(x + 40) + "," + n(y) + "],[1," + n(x) + "," +
           n(y + 30) + "]],\"clr\":{\"b\":200,\"c\":40,\"d\":10},\"m\":{\"a\":1,\"b\":0,\"c\":0,\"d\":1,\"tx\":5,\"ty\":7}}";
}

// The document of the fixture: a shape with a stroke, a drop shadow and a glow, a group of two
// shapes with a knockout, a picture (its image under picId in the image store) and a text.
void BuildDocument(PqScene& doc, const std::string& picId)
{
    Json::Value v;
    std::istringstream in("{\"obj\":[" + Triangle(0, 0) + ",{\"typ\":0,\"obj\":[" + Triangle(30, 30) + "," +
                          Triangle(50, 10) + "]}]}");
    in >> v;
    ASSERT_EQ(doc.LoadJson(v), 1);
    PqShape* first = static_cast<PqShape*>(doc.objs[0]);
    first->objname = "star";
    first->stroke.enable = 1;
    first->stroke.style = FiStroke::kCenter;
    first->stroke.size = 3;
    first->outshad.enable = 1;
    first->outshad.distance = 12;
    first->outglow.enable = 1;
    first->outglow.spread = 40;
    first->blur = 2;
    PqGroup* group = static_cast<PqGroup*>(doc.objs[1]);
    group->objs[1]->blend = PQB_KNOCKOUT;
    group->opacity = 0.5f;
    PqBitmap* pic = static_cast<PqBitmap*>(doc.CreateObj(PQO_BITMAP));
    pic->SetBitmap(picId, "pic");
    pic->matrix = Mat4::Translate(3, 4);
    PqText* text = static_cast<PqText*>(doc.CreateObj(PQO_TEXT));
    text->text = "Logo";
    text->font = "DejaVu Sans Book";
    text->matrix = Mat4::Translate(-20, 9) * Mat4::Scale(30);
    doc.fixed = 1;
    doc.SetCanvas(320, 200, doc.Dpi());
    doc.units = 2;
    doc.SetCanvas(doc.Width(), doc.Height(), 300);
    doc.bgcolor = Vec3(10, 20, 30);
    doc.transparent = 1;
}

SImage Picture()
{
    SImage img;
    img.Create(4, 3, 0xFF102030u);
    *img.Pixel(1, 2) = 0xFFFFFFFFu;
    return img;
}

class ProjectFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(FtLib::InitLibrary(), 0);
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
    }

    TempDir dir;
    std::vector<std::string> reports, messages;
};

} // namespace

// QUILLANE_WRITE_FIXTURES=<folder> writes the fixture anew there (after a deliberate change of
// the file format) instead of checking it.
TEST_F(ProjectFixture, CheckedInFileReadsAsItsDocumentAndWritesBackTheSameBytes)
{
    if (const char* out = std::getenv("QUILLANE_WRITE_FIXTURES")) {
        PqScene doc;
        BuildDocument(doc, StBase::bitman.AddImage(Picture()));
        ASSERT_TRUE(doc.Write(std::string(out) + "/" + kFixture));
        GTEST_SKIP() << "fixture written to " << out;
    }
    const std::vector<uint8_t> fixture = ReadWholeFile(FixturePath());
    ASSERT_FALSE(fixture.empty()) << FixturePath();
    PqScene back;
    ASSERT_TRUE(back.Read(FixturePath()));
    ASSERT_EQ(back.GetCount(), 4);
    ASSERT_EQ(back.objs[2]->type, PQO_BITMAP);
    const std::string picId = static_cast<PqBitmap*>(back.objs[2])->bmid;

    // What the file says, seen through the document it reads as.
    PqScene expected;
    BuildDocument(expected, picId);
    PqSceneHolder want;
    expected.CopyScene(&want);
    EXPECT_EQ(back.IsEqual(&want), 1);
    EXPECT_EQ(back.Width(), 320);
    EXPECT_EQ(back.Dpi(), 300);
    const PqShape* first = static_cast<const PqShape*>(back.objs[0]);
    EXPECT_EQ(first->objname, "star");
    EXPECT_EQ(first->stroke.style, FiStroke::kCenter);
    EXPECT_EQ(first->outshad.distance, 12.0f);
    EXPECT_EQ(static_cast<const PqGroup*>(back.objs[1])->objs[1]->blend, PQB_KNOCKOUT);
    EXPECT_EQ(static_cast<const PqText*>(back.objs[3])->text, "Logo");
    const SImage* img = StBase::bitman.GetBitmap(picId.c_str(), nullptr);
    ASSERT_NE(img, nullptr);
    ASSERT_EQ(img->w, 4);
    EXPECT_EQ(*img->Pixel(1, 2), 0xFFFFFFFFu);
    EXPECT_EQ(*img->Pixel(0, 0), 0xFF102030u);

    const std::string again = dir.file(kFixture);
    ASSERT_TRUE(back.Write(again));
    EXPECT_EQ(ReadWholeFile(again), fixture);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(reports.empty());
}
