// The display-independent parts of the desktop clipboard: which targets a content offers, what
// another owner's targets mean, the Latin-1 of STRING, and the pieces of a large transfer. The
// conversations with real X programs are covered end to end under Xvfb.
#include "platform/window/X11Clipboard.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using Names = std::vector<std::string>;

TEST(X11ClipboardTargets, OfferEveryFormatOfTheContent)
{
    ClipContent c;
    c.data["QRX-TZV"] = {1, 2};
    c.data["application/x-other"] = {};
    c.image = PixelBuffer(1, 1);
    c.text = "t";
    EXPECT_EQ(ClipTargetsFor(c, true),
              (Names{"TARGETS", "TIMESTAMP", "MULTIPLE", "QRX-TZV", "application/x-other", "image/png", "UTF8_STRING",
                     "text/plain;charset=utf-8", "STRING", "TEXT"}));
    // Without a way to encode it the picture is not offered.
    EXPECT_EQ(ClipTargetsFor(c, false),
              (Names{"TARGETS", "TIMESTAMP", "MULTIPLE", "QRX-TZV", "application/x-other", "UTF8_STRING",
                     "text/plain;charset=utf-8", "STRING", "TEXT"}));
    EXPECT_EQ(ClipTargetsFor(ClipContent(), true), (Names{"TARGETS", "TIMESTAMP", "MULTIPLE"}));

    // Private formats that would pose as a protocol, text or picture target are left out.
    ClipContent posing;
    for (const char* name : {"", "TARGETS", "MULTIPLE", "INCR", "UTF8_STRING", "STRING", "image/png"}) posing.data[name] = {1};
    EXPECT_EQ(ClipTargetsFor(posing, true), (Names{"TARGETS", "TIMESTAMP", "MULTIPLE"}));
}

TEST(X11ClipboardTargets, ReadAnotherOwnersList)
{
    struct Case {
        Names targets;
        Names data;
        bool image, text;
    };
    const Case cases[] = {
        {{}, {}, false, false},
        {{"TARGETS", "TIMESTAMP", "MULTIPLE", "SAVE_TARGETS"}, {}, false, false},
        {{"TARGETS", "UTF8_STRING"}, {}, false, true},
        {{"STRING"}, {}, false, true},
        {{"TEXT"}, {}, false, true},
        {{"text/plain;charset=utf-8"}, {}, false, true},
        {{"TARGETS", "image/png"}, {}, true, false},
        // Everything else is a format of its own, listed once.
        {{"TARGETS", "QRX-TZV", "image/bmp", "QRX-TZV", "text/html", "image/png", "UTF8_STRING"},
         {"QRX-TZV", "image/bmp", "text/html"},
         true,
         true},
    };
    for (const Case& c : cases) {
        ClipFormats f = ClipFormatsFromTargets(c.targets);
        std::string where = ::testing::PrintToString(c.targets);
        EXPECT_EQ(f.data, c.data) << where;
        EXPECT_EQ(f.image, c.image) << where;
        EXPECT_EQ(f.text, c.text) << where;
    }
    // What we offer reads back as what we put there.
    ClipContent ours;
    ours.data["QRX-TZV"] = {7};
    ours.text = "x";
    ClipFormats back = ClipFormatsFromTargets(ClipTargetsFor(ours, true));
    EXPECT_EQ(back.data, Names{"QRX-TZV"});
    EXPECT_FALSE(back.image);
    EXPECT_TRUE(back.text);
}

TEST(X11ClipboardText, Latin1BothWays)
{
    struct Case {
        const char* utf8;
        const char* latin1;
    };
    const Case cases[] = {
        {"plain ASCII\n", "plain ASCII\n"},
        {"caf\xC3\xA9 \xC3\xBF \xC2\xA0", "caf\xE9 \xFF \xA0"},  // the top of the two-byte range
        {"\xE2\x82\xAC 5", "? 5"},                               // beyond Latin-1: the euro sign
        {"\xF0\x9F\x98\x80!", "?!"},                              // four bytes, one character
        {"\xC3", "?"},                                            // cut short
        {"a\x80z", "a?z"},                                        // a lone continuation byte
        {"\xC0\xAF", "??"},                                       // an overlong slash
        {"\xE0\x80\xAF.", "???."},                                // and a longer overlong one
    };
    for (const Case& c : cases) EXPECT_EQ(Latin1FromUtf8(c.utf8), c.latin1) << c.utf8;

    std::string all;
    for (int b = 1; b < 256; b++) all += static_cast<char>(b);
    EXPECT_EQ(Latin1FromUtf8(Utf8FromLatin1(all)), all);
    EXPECT_EQ(Utf8FromLatin1("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(Utf8FromLatin1("\xFF"), "\xC3\xBF");
}

// Every piece within the limit, the pieces together the data, then one empty piece and no more.
TEST(X11ClipboardIncr, PiecesCoverTheDataAndEndOnce)
{
    for (std::size_t size : {0u, 1u, 9u, 10u, 11u, 30u, 1001u}) {
        auto bytes = std::make_shared<std::vector<uint8_t>>(size);
        std::iota(bytes->begin(), bytes->end(), uint8_t(0));
        IncrPieces pieces(bytes, 10);
        std::vector<uint8_t> joined;
        int empties = 0;
        for (int step = 0; step < 1000 && !pieces.Done(); step++) {
            std::span<const uint8_t> p = pieces.Next();
            EXPECT_LE(p.size(), 10u) << size;
            if (p.empty()) empties++;
            joined.insert(joined.end(), p.begin(), p.end());
        }
        EXPECT_TRUE(pieces.Done()) << size;
        EXPECT_EQ(empties, 1) << size;
        EXPECT_EQ(joined, *bytes) << size;
        EXPECT_TRUE(pieces.Next().empty()) << size;
    }
}

}  // namespace
