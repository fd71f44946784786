/*
 * Exercises copy and paste through an in-memory clipboard backend: the private block that carries
 * objects, the picture placed beside it, pictures from other programs, and refusal of damaged
 * blocks. The fixture installs the backend and a message presenter that records texts instead of
 * showing them; TearDown sets both back to nullptr. Tests build documents of boxes, copy them,
 * then inspect the clipboard or paste and compare the result with Order, where a capital marks a
 * selected object.
 */
#include "DocFixture.h"

#include "imaging/BitmapMan.h"
#include "imaging/PackedFile.h"
#include "imaging/PictureFile.h"
#include "platform/Archive.h"
#include "platform/Clipboard.h"
#include "platform/MemFile.h"
#include "platform/MessageBox.h"
#include "scene/ClipFormat.h"
#include "DrawnView.h"

#include <cstring>

namespace {

class ClipTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        // The backend takes ownership, so the raw pointer is kept first for the tests to reach it.
        auto owned = std::make_unique<MemoryClipboard>();
        clip = owned.get();
        SetClipboardBackend(std::move(owned));
        // Records each text and answers IdOk, so no dialog waits and tests can check that nothing
        // was shown.
        SetMessagePresenter([this](const std::string& text, int) {
            messages.push_back(text);
            return IdOk;
        });
    }
    void TearDown() override
    {
        SetMessagePresenter(nullptr);
        SetClipboardBackend(nullptr);
        DocTest::TearDown();
    }

    // Five boxes a..e side by side, 10 pixels wide with 10-pixel gaps; sel marks the selected.
    void FiveBoxes(const std::string& sel)
    {
        for (int i = 0; i < 5; i++) {
            // Box i spans x from 20 * i to 20 * i + 10: a covers 0..10 and e covers 80..90.
            BoxLeaf* b = AddAt(*doc, std::string(1, static_cast<char>('a' + i)), Rect(20 * i, 0, 20 * i + 10, 10));
            b->selected = sel[static_cast<size_t>(i)] == '1';
        }
        // The document's selection flag must agree with the boxes: set when any box is selected.
        doc->SetSelFlag(sel.find('1') != std::string::npos);
    }
    // Dereferences the stored block, so call it only after a copy has put private data there.
    std::vector<uint8_t> PrivateBlock() const { return *clip->Data(kClipFormatName); }
    void PutPrivate(std::vector<uint8_t> block)
    {
        ClipContent c;
        c.data[kClipFormatName] = std::move(block);
        c.image = PixelBuffer(4, 4, 0xff000000);  // ignored while the private data is there
        ASSERT_TRUE(clip->Set(std::move(c)));
    }

    MemoryClipboard* clip = nullptr;
    std::vector<std::string> messages;
};

TEST_F(ClipTest, PastedSelectionArrivesOnTopSelected)
{
    FiveBoxes("01010");
    doc->bgcolor = HslFromRgb(0xff0000);  // red: a selection is flattened onto white regardless
    ASSERT_TRUE(CopyToClipboard(*doc));
    ASSERT_TRUE(PasteFromClipboard(*doc));
    // The two pasted copies follow the originals and hold the selection; b and d lose theirs.
    EXPECT_EQ(Order(*doc), "abcdeBD");
    EXPECT_TRUE(doc->IsSel());
    EXPECT_TRUE(messages.empty());

    // The picture covers b to d, boxes drawn and the gaps white.
    std::optional<PixelBuffer> pb = clip->Image();
    ASSERT_TRUE(pb);
    // From b's left at 20 to d's right at 70 is 50 pixels. x 5 lies inside b, 15 in the gap before
    // c, and 45 inside d.
    EXPECT_EQ(pb->width, 50);
    EXPECT_EQ(pb->height, 10);
    EXPECT_EQ(pb->At(5, 5), 0xff0000ffu);
    EXPECT_EQ(pb->At(15, 5), 0xffffffffu);
    EXPECT_EQ(pb->At(45, 5), 0xff0000ffu);
}

TEST_F(ClipTest, NothingSelectedCopiesTheWholeDocumentWithoutItsHeaderOnPaste)
{
    FiveBoxes("00000");
    doc->fixed = 1;
    doc->SetCanvas(200, 100, doc->Dpi());
    doc->bgcolor = HslFromRgb(0xff0000);
    ASSERT_TRUE(CopyToClipboard(*doc));
    std::optional<PixelBuffer> pb = clip->Image();
    ASSERT_TRUE(pb);
    EXPECT_EQ(pb->width, 200);
    EXPECT_EQ(pb->height, 100);
    EXPECT_EQ(pb->At(0, 0), 0xffff0000u);        // the document's background
    EXPECT_EQ(pb->At(105, 55), 0xff0000ffu);     // box a at the canvas centre

    PqScene other;
    other.SetCanvas(300, other.Height(), other.Dpi());
    // The objects arrive, but the source's 200-pixel width and fixed flag do not replace the
    // target's canvas.
    ASSERT_TRUE(PasteFromClipboard(other));
    EXPECT_EQ(Order(other), "ABCDE");
    EXPECT_EQ(other.Width(), 300);
    EXPECT_EQ(other.fixed, 0);
}

TEST_F(ClipTest, HugeCanvasCopiesTheObjectsWithoutAPicture)
{
    FiveBoxes("00000");
    doc->fixed = 1;
    // At the largest canvas no picture is made, yet the private block still carries the objects.
    doc->SetCanvas(PqSceneHolder::kMaxSide, PqSceneHolder::kMaxSide, doc->Dpi());
    ASSERT_TRUE(CopyToClipboard(*doc));
    EXPECT_FALSE(clip->Image());
    ASSERT_TRUE(PasteFromClipboard(*doc));
    EXPECT_EQ(Order(*doc), "abcdeABCDE");
}

// A PNG another program puts on the clipboard carries real alpha: the pasted picture keeps
// its transparent, half-covered and opaque pixels exactly as Import reads the same file.
TEST_F(ClipTest, PictureFromAnotherProgramKeepsItsAlphaAsImportDoes)
{
    FiveBoxes("10000");
    // Alpha 0, 0x80 and 0xff on one colour, checked against what ReadPng gives for the same
    // encoded file.
    const uint32_t straight[] = {0x00336699u, 0x80336699u, 0xFF336699u};
    PixelBuffer made(3, 1);
    std::copy(std::begin(straight), std::end(straight), made.pixels.begin());
    const std::vector<uint8_t> png = PictureFile::EncPng(made);
    ASSERT_FALSE(png.empty());
    SImage imported;
    ASSERT_EQ(PictureFile::ReadPng(imported, nullptr, png.data(), int(png.size())), 1);

    ClipContent c;
    c.image = PictureFile::DecPng(png);
    ASSERT_TRUE(c.image);
    ASSERT_TRUE(clip->Set(c));
    DrawView(*doc);
    ASSERT_TRUE(PasteFromClipboard(*doc));
    ASSERT_EQ(doc->GetCount(), 6);
    const PqObj* top = doc->objs.back();
    ASSERT_EQ(top->type, PQO_BITMAP);
    EXPECT_EQ(top->objname, "image from clipboard");
    // A picture from another program arrives unselected, and the view is marked for redrawing.
    EXPECT_EQ(top->selected, 0);
    EXPECT_EQ(doc->objs[0]->selected, 1);  // the selection stays as it was
    EXPECT_FALSE(doc->IsViewValid());
    const PqBitmap* pic = static_cast<const PqBitmap*>(top);
    SImage* img = StBase::bitman.GetBitmap(pic->bmid.c_str(), nullptr);
    ASSERT_NE(img, nullptr);
    ASSERT_EQ(img->w, 3);
    for (int x = 0; x < 3; x++) {
        SCOPED_TRACE(x);
        EXPECT_EQ(*img->Pixel(x, 0) >> 24, straight[x] >> 24);
        EXPECT_EQ(*img->Pixel(x, 0), *imported.Pixel(x, 0));
    }
    EXPECT_EQ(*img->Pixel(0, 0), 0u);  // no black where the picture is transparent
}

TEST_F(ClipTest, PicturesSurviveCopyAndPaste)
{
    PqBitmap* pic = AddPicture(*doc, 6, 4, "photo");
    pic->selected = 1;
    doc->SetSelFlag(1);
    const std::string id = pic->bmid;
    ASSERT_TRUE(CopyToClipboard(*doc));
    // Removing the objects and freeing the pictures drops the id from the bitmap manager, so only
    // the clipboard can bring the pixels back.
    doc->DeleteAll();
    doc->FreeBitmaps();
    ASSERT_FALSE(StBase::bitman.Has(id));

    ASSERT_TRUE(PasteFromClipboard(*doc));
    ASSERT_EQ(doc->GetCount(), 1);
    const PqBitmap* pasted = static_cast<const PqBitmap*>(doc->objs[0]);
    EXPECT_EQ(pasted->objname, "photo");
    EXPECT_EQ(pasted->bmid, id);
    EXPECT_TRUE(StBase::bitman.Has(id));
}

TEST_F(ClipTest, InvalidPrivateDataIsReportedAndChangesNothing)
{
    FiveBoxes("01000");
    ASSERT_TRUE(CopyToClipboard(*doc));
    const std::vector<uint8_t> good = PrivateBlock();
    std::vector<uint8_t> unpacked;
    {
        std::vector<uint8_t> b = good;
        // The raw payload that the damaged cases are rebuilt from.
        ASSERT_GT(UnpackBuffer(b.data(), b.size(), PackKinds::Clipboard, unpacked), 0u);
    }
    auto packed = [](const std::vector<uint8_t>& data, PackKind kind) {
        return PackBuffer(data.data(), data.size(), kind);
    };
    // A header claiming 4 GB in front of a tiny stream.
    std::vector<uint8_t> huge = packed(unpacked, PackKinds::Clipboard);
    // The block is unscrambled, patched and scrambled again, so that only the claimed length is
    // wrong.
    Scrambler::Unscramble(huge.data(), huge.size(), PackKinds::Clipboard.step);
    huge[4] = huge[5] = huge[6] = huge[7] = 0xff;
    Scrambler::Scramble(huge.data(), huge.size(), PackKinds::Clipboard.step);

    // Half the raw payload, packed properly, so the cut falls inside the records rather than in
    // the packing.
    std::vector<uint8_t> cut(unpacked.begin(), unpacked.begin() + static_cast<long>(unpacked.size() / 2));
    // Whole data of more objects than a document holds, told by the top group's count (the
    // payload's last word, after the one selected box with no children of its own).
    std::vector<uint8_t> many;
    {
        PqSceneHolder none;
        MemFile mf;
        Archive ar(mf, Archive::Store);
        // Storing an empty holder gives the bytes of a whole document, whose last word is then
        // overwritten.
        none.Store(ar);
        many = mf.Detach();
        const int32_t count = PqGroup::kMaxObjects + 1;
        std::memcpy(many.data() + many.size() - 4, &count, 4);
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> block;
        const char* says = "Invalid clipboard data";
    } cases[] = {
        {"too many objects", packed(many, PackKinds::Clipboard), "The document is too large"},
        {"wrong kind", packed(unpacked, PackKinds::Project)},
        {"truncated block", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"zero length", {}},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
        {"huge header length", huge},
        {"payload ends inside a record", packed(cut, PackKinds::Clipboard)},
        {"not a document", packed(std::vector<uint8_t>(64, 0), PackKinds::Clipboard)},
    };
    // Each refused paste must leave the document equal to this snapshot.
    PqSceneHolder before;
    doc->CopyScene(&before);
    // Earlier reports are cleared, so the final check judges only the pastes.
    reports.clear();
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        PutPrivate(c.block);
        const Outcome pasted = PasteFromClipboard(*doc);
        EXPECT_FALSE(pasted);
        // Only the object-count case words its refusal differently; none shows a message, since
        // the refusal comes back in the outcome.
        EXPECT_EQ(pasted.Text(), c.says);
        EXPECT_TRUE(messages.empty());
        EXPECT_TRUE(doc->IsEqual(&before));
        EXPECT_EQ(Order(*doc), "aBcde");
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(ClipTest, UnreachableClipboardKeepsItsContent)
{
    FiveBoxes("11000");
    ASSERT_TRUE(CopyToClipboard(*doc));
    const std::vector<uint8_t> first = PrivateBlock();
    doc->SetSelected(1);
    // While the clipboard cannot be reached, copy and paste both stop, paste is not offered and
    // the document keeps its five boxes.
    clip->SetReachable(false);
    EXPECT_TRUE(CopyToClipboard(*doc).IsStopped());
    EXPECT_TRUE(PasteFromClipboard(*doc).IsStopped());
    EXPECT_EQ(CanPaste(), 0);
    EXPECT_EQ(doc->GetCount(), 5);
    clip->SetReachable(true);
    // The second copy, with every box selected, never reached the clipboard, so the first block is
    // still there.
    EXPECT_EQ(PrivateBlock(), first);
}

TEST_F(ClipTest, PasteIsOfferedForPrivateDataOrAPicture)
{
    EXPECT_EQ(CanPaste(), 0);
    ClipContent text;
    text.text = "hello";
    ASSERT_TRUE(clip->Set(text));
    EXPECT_EQ(CanPaste(), 0);
    // Plain text is not offered, and pasting it succeeds without adding anything.
    EXPECT_TRUE(PasteFromClipboard(*doc));  // nothing to paste: nothing happens
    EXPECT_EQ(doc->GetCount(), 0);
    ClipContent other;
    // Data under another format name is not offered either; only a picture or this program's block
    // is.
    other.data["some-other-format"] = {1};
    ASSERT_TRUE(clip->Set(other));
    EXPECT_EQ(CanPaste(), 0);
    ClipContent pic;
    pic.image = PixelBuffer(1, 1);
    ASSERT_TRUE(clip->Set(pic));
    EXPECT_EQ(CanPaste(), 1);
    FiveBoxes("00000");
    ASSERT_TRUE(CopyToClipboard(*doc));
    EXPECT_EQ(CanPaste(), 1);
}

}  // namespace
