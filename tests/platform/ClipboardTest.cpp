/*
 * Each test installs a fresh memory clipboard as the backend and resets it to null afterwards, and
 * works only through the Clipboard() accessor. The tests check three things: everything handed to
 * one Set is offered together and replaced together, a Set or read on an unreachable clipboard
 * fails while the earlier content stays, and a null backend still gives a clipboard that answers,
 * only empty.
 */
#include "platform/Clipboard.h"

#include <gtest/gtest.h>

namespace {

class ClipboardTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto owned = std::make_unique<MemoryClipboard>();
        // The raw pointer is taken before ownership moves, so a test can still switch reachability
        // on the backend it installed.
        memory = owned.get();
        SetClipboardBackend(std::move(owned));
    }
    void TearDown() override { SetClipboardBackend(nullptr); }

    MemoryClipboard* memory = nullptr;
};

ClipContent Sample()
{
    ClipContent c;
    c.data["QRX-TZV"] = {1, 2, 3};
    c.image = PixelBuffer(2, 1, 0xff102030);
    return c;
}

TEST_F(ClipboardTest, OffersWhatWasPutThereTogether)
{
    ASSERT_TRUE(Clipboard().Set(Sample()));
    auto formats = Clipboard().Formats();
    ASSERT_TRUE(formats);
    EXPECT_TRUE(formats->HasData("QRX-TZV"));
    // Format names are matched with their case.
    EXPECT_FALSE(formats->HasData("qrx-tzv"));
    EXPECT_TRUE(formats->image);
    EXPECT_FALSE(formats->text);
    EXPECT_EQ(*Clipboard().Data("QRX-TZV"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(Clipboard().Image()->At(1, 0), 0xff102030u);
    EXPECT_FALSE(Clipboard().Text());
    EXPECT_FALSE(Clipboard().Data("other"));

    // A new content replaces every format of the old one.
    ClipContent text;
    text.text = "<img src=\"logo.png\">";
    ASSERT_TRUE(Clipboard().Set(text));
    EXPECT_FALSE(Clipboard().Data("QRX-TZV"));
    EXPECT_FALSE(Clipboard().Image());
    EXPECT_EQ(*Clipboard().Text(), "<img src=\"logo.png\">");
}

TEST_F(ClipboardTest, UnreachableClipboardFailsAndKeepsItsContent)
{
    ASSERT_TRUE(Clipboard().Set(Sample()));
    memory->SetReachable(false);
    EXPECT_FALSE(Clipboard().Set(ClipContent{}));
    EXPECT_FALSE(Clipboard().Formats());
    EXPECT_FALSE(Clipboard().Data("QRX-TZV"));
    EXPECT_FALSE(Clipboard().Image());
    memory->SetReachable(true);
    // The content from before the failed Set is back once the clipboard is reachable again.
    EXPECT_EQ(Clipboard().Data("QRX-TZV")->size(), 3u);
}

TEST_F(ClipboardTest, ResettingInstallsAnEmptyClipboard)
{
    ASSERT_TRUE(Clipboard().Set(Sample()));
    SetClipboardBackend(nullptr);
    auto formats = Clipboard().Formats();
    ASSERT_TRUE(formats);
    EXPECT_TRUE(formats->data.empty());
    EXPECT_FALSE(formats->image);
}

}  // namespace
