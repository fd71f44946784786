// The payload of the built-in font library: a uint32 count, then for every font its entry name
// (an archive string), a uint32 size and that many bytes of a complete TrueType or OpenType
// font file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FontLibEntry {
    std::string src;
    std::vector<uint8_t> data;
};

std::vector<uint8_t> WriteFontLib(const std::vector<FontLibEntry>& entries);

// Every count and size is checked against the bytes that are left before anything is
// allocated; a damaged or truncated payload throws ArchiveError. Trailing bytes are damage too.
std::vector<FontLibEntry> ReadFontLib(const uint8_t* data, size_t len);

// One entry where it lies in the payload: its name and the place of its font file's bytes.
struct FontLibSpan {
    std::string src;
    size_t offset = 0;
    uint32_t size = 0;
};

// Walks a payload of a known length entry by entry while only a first part of it is at hand,
// so that a reader may use the first fonts before the rest has been unpacked. The checks are
// ReadFontLib's.
class FontLibCursor {
public:
    enum Step { Entry, More, End, Damaged };

    explicit FontLibCursor(size_t length) : len_(length) {}

    // With the first avail bytes of the payload at data: Entry fills span with the next
    // entry, whose bytes are all at hand; More asks for Need() bytes in all; End follows the
    // last entry; Damaged is final.
    Step Next(const uint8_t* data, size_t avail, FontLibSpan& span);
    size_t Need() const { return need_; }

private:
    Step Ask(size_t n);

    size_t len_, pos_ = 0, need_ = 0;
    uint32_t count_ = 0, index_ = 0;
    bool counted_ = false, damaged_ = false;
};
