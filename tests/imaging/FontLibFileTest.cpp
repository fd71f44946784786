/*
 * Tests the font-library payload format two ways. ReadFontLib parses a whole buffer and throws
 * ArchiveError on damage. FontLibCursor parses incrementally, asking for more bytes until it can
 * give an entry, the end, or damage. Walk drives the cursor as a streaming reader would, growing
 * the available prefix to exactly what Need asks for. The test requires both readers to agree on
 * good payloads and both to reject each damaged one.
 */
#include "imaging/FontLibFile.h"

#include "platform/FileError.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

std::vector<uint8_t> Bytes(size_t n, uint8_t first)
{
    std::vector<uint8_t> v(n);
    // Bytes count up from first and wrap past 255, so each entry has recognisable contents.
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(first + i);
    return v;
}

// Every entry the cursor gives when the payload's bytes come avail at a time, as many more
// as it asks for; the final step goes to last.
std::vector<FontLibEntry> Walk(const std::vector<uint8_t>& payload, FontLibCursor::Step& last)
{
    FontLibCursor cursor(payload.size());
    std::vector<FontLibEntry> out;
    size_t avail = 0;
    FontLibSpan span;
    for (;;) {
        // The cursor sees only the first avail bytes; span offsets index into the whole payload.
        last = cursor.Next(payload.data(), avail, span);
        if (last == FontLibCursor::Entry) {
            EXPECT_LE(span.offset + span.size, avail);
            out.push_back({span.src, std::vector<uint8_t>(payload.begin() + long(span.offset),
                                                          payload.begin() + long(span.offset + span.size))});
        } else if (last == FontLibCursor::More) {
            // Each More must ask for strictly more than is available but no more than the payload
            // holds, so the loop always advances and ends.
            EXPECT_GT(cursor.Need(), avail);
            EXPECT_LE(cursor.Need(), payload.size());
            avail = cursor.Need();
        } else {
            return out;
        }
    }
}

} // namespace

// Walked as its bytes arrive, a payload gives the entries the whole read gives; each kind
// of damage is found both ways, whatever part is at hand.
TEST(FontLibFile, CursorWalksAsTheWholeReadDoes)
{
    const std::vector<FontLibEntry> entries = {
        {"short", Bytes(40, 1)}, {"", Bytes(3, 9)}, {std::string(300, 'n'), Bytes(700, 2)}, {"empty", {}}};
    const std::vector<uint8_t> good = WriteFontLib(entries);
    const auto changed = [&](const std::function<void(std::vector<uint8_t>&)>& change) {
        std::vector<uint8_t> v = good;
        change(v);
        return v;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> payload;
        bool good;
    } cases[] = {
        {"the good payload", good, true},
        {"no entries", WriteFontLib({}), true},
        {"a byte after the last font", changed([](auto& v) { v.push_back(0); }), false},
        {"cut in the last font", changed([](auto& v) { v.erase(v.end() - 10, v.end()); }), false},
        {"cut in the count", changed([](auto& v) { v.resize(3); }), false},
        {"a count past the end", changed([](auto& v) { v[3] = 0x7F; }), false},
        {"a name past the end", changed([](auto& v) { v[4] = 250; v.resize(100); }), false},
        {"a size past the end", changed([](auto& v) { v[4 + 1 + 5 + 3] = 0x40; }), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FontLibCursor::Step last;
        const std::vector<FontLibEntry> walked = Walk(c.payload, last);
        EXPECT_EQ(last, c.good ? FontLibCursor::End : FontLibCursor::Damaged);
        if (!c.good) {
            // Damage that the cursor found must also make the whole read throw.
            EXPECT_THROW(ReadFontLib(c.payload.data(), c.payload.size()), ArchiveError);
            continue;
        }
        const std::vector<FontLibEntry> read = ReadFontLib(c.payload.data(), c.payload.size());
        ASSERT_EQ(walked.size(), read.size());
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(walked[i].src, read[i].src);
            EXPECT_EQ(walked[i].data, read[i].data);
        }
    }
    // Beyond agreeing with the cursor, the whole read must return exactly what WriteFontLib was
    // given.
    const std::vector<FontLibEntry> read = ReadFontLib(good.data(), good.size());
    ASSERT_EQ(read.size(), entries.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].src, entries[i].src);
        EXPECT_EQ(read[i].data, entries[i].data);
    }
}
