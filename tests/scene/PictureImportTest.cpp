/*
 * Drives ImportPicture against a fixture document, routing message boxes into a list so that any
 * prompt would show up as a failure. A successful import adds one unselected picture object named
 * after the file. It invalidates the view and adds one undo step. Importing the same file again
 * reuses the store entry. A failed import returns an Outcome carrying the reason and changes
 * neither the document nor the bitmap store.
 */
#include "DocFixture.h"

#include "imaging/BitmapMan.h"
#include "imaging/PictureFile.h"
#include "platform/MessageBox.h"
#include "scene/PictureImport.h"
#include "support/TempDir.h"
#include "DrawnView.h"

namespace {

class ImportTest : public DocTest {
protected:
    // The presenter answers every message with IdOk so no test blocks on a dialog. The collected
    // texts let tests assert that none appeared.
    void SetUp() override
    {
        DocTest::SetUp();
        SetMessagePresenter([this](const std::string& text, int) {
            messages.push_back(text);
            return IdOk;
        });
    }
    void TearDown() override
    {
        // The presenter is process-wide state, so it is reset before the base fixture tears down
        // the document.
        SetMessagePresenter(nullptr);
        DocTest::TearDown();
    }

    // Writes a solid w by h PNG into the temporary directory and returns its path. WritePng is
    // expected to return 1 on success.
    std::string WritePicture(const std::string& name, int w, int h)
    {
        SImage img;
        img.Create(w, h, 0xff204060u);
        const std::string path = dir.file(name);
        EXPECT_EQ(PictureFile::WritePng(img, path.c_str(), 0, 0), 1);
        return path;
    }

    TempDir dir;
    std::vector<std::string> messages;
};

TEST_F(ImportTest, SameFileTwiceGivesTwoPicturesSharingOneStoreEntry)
{
    AddAt(*doc, "a", Rect(0, 0, 10, 10))->selected = 1;
    doc->SetSelFlag(1);
    const std::string path = WritePicture("sunset.beach.png", 12, 8);
    // The store count is sampled before the first import, so two imports of one file must add
    // exactly one entry.
    const int stored = StBase::bitman.GetCount();
    DrawView(*doc);
    ASSERT_TRUE(ImportPicture(*doc, path));
    EXPECT_FALSE(doc->IsViewValid());
    ASSERT_TRUE(ImportPicture(*doc, path));
    EXPECT_EQ(StBase::bitman.GetCount(), stored + 1);
    ASSERT_EQ(doc->GetCount(), 3);
    const auto* p1 = static_cast<const PqBitmap*>(doc->objs[1]);
    const auto* p2 = static_cast<const PqBitmap*>(doc->objs[2]);
    for (const PqBitmap* p : {p1, p2}) {
        EXPECT_EQ(p->type, PQO_BITMAP);
        // The object name keeps every dot but the last: "sunset.beach.png" gives "sunset.beach".
        EXPECT_EQ(p->objname, "sunset.beach");
        EXPECT_EQ(p->selected, 0);
    }
    EXPECT_EQ(p1->bmid, p2->bmid);
    EXPECT_TRUE(StBase::bitman.Has(p1->bmid));
    EXPECT_EQ(doc->objs[0]->selected, 1);
    EXPECT_TRUE(messages.empty());

    // Each import is one undo step.
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_EQ(doc->GetCount(), 2);
}

TEST_F(ImportTest, FileThatIsNoPictureLeavesTheDocumentAsItWas)
{
    AddAt(*doc, "a", Rect(0, 0, 10, 10));
    const std::string damaged = dir.file("broken.png");
    WriteTestFile(damaged, "not a picture at all");
    const std::string text = dir.file("notes.txt");
    WriteTestFile(text, "hello");
    struct Case { std::string path, reason; };
    const Case cases[] = {
        {damaged, "The picture is damaged or of a kind that cannot be read"},
        {text, "Only PNG and JPEG pictures can be read"},
        {dir.file("missing.jpg"), "The file does not exist"},
    };
    // For each bad path the failure text is the fixed prefix, the path, a newline and the reason.
    // No message box is raised and no store entry is added.
    for (const Case& c : cases) {
        const std::string& path = c.path;
        SCOPED_TRACE(path);
        const int stored = StBase::bitman.GetCount();
        const Outcome imported = ImportPicture(*doc, path);
        EXPECT_FALSE(imported);
        EXPECT_EQ(imported.Text(), "File couldn't be loaded: " + path + "\n" + c.reason);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(doc->GetCount(), 1);
        EXPECT_EQ(StBase::bitman.GetCount(), stored);
    }
    // The snapshot taken before the failed load equals the document: Undo restores it.
    PqSceneHolder now;
    doc->CopyScene(&now);
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_TRUE(doc->IsEqual(&now));
}

}  // namespace
