/*
 * Writes and reads the font library payload. WriteFontLib streams the count and each entry's name,
 * size and bytes through an Archive into a memory file. ReadFontLib runs a FontLibCursor over the
 * whole payload and copies out each entry it reports. The cursor keeps its place between calls and
 * bounds every count and size by the payload length before reading past it.
 */
#include "imaging/FontLibFile.h"

#include "platform/Archive.h"

namespace {
// The smallest entry: an empty name (one byte) and a size.
constexpr size_t kMinEntryBytes = 1 + 4;

// Little-endian value of n bytes: bytes 2C 01 with n 2 give 0x012C, which is 300.
uint32_t GetLE(const uint8_t* p, int n)
{
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint32_t(p[i]) << (8 * i);
    return v;
}
} // namespace

std::vector<uint8_t> WriteFontLib(const std::vector<FontLibEntry>& entries)
{
    MemFile mf;
    Archive ar(mf, Archive::Store);
    ar << static_cast<uint32_t>(entries.size());
    for (const FontLibEntry& e : entries) {
        ar << e.src << static_cast<uint32_t>(e.data.size());
        ar.Write(e.data.data(), e.data.size());
    }
    return mf.Detach();
}

std::vector<FontLibEntry> ReadFontLib(const uint8_t* data, size_t len)
{
    FontLibCursor cursor(len);
    std::vector<FontLibEntry> entries;
    FontLibSpan span;
    for (;;) {
        switch (cursor.Next(data, len, span)) {
        case FontLibCursor::Entry:
            // The cursor has already bounded offset and size by the payload length.
            entries.push_back({std::move(span.src), std::vector<uint8_t>(data + span.offset, data + span.offset + span.size)});
            break;
        case FontLibCursor::End:
            return entries;
        default:  // with the whole payload at hand, wanting more is damage too
            throw ArchiveError(ArchiveError::BadData, "font library: damaged");
        }
    }
}

// Stores the total byte count the caller must supply; a total beyond the payload makes the damage
// final.
FontLibCursor::Step FontLibCursor::Ask(size_t n)
{
    // What lies past the payload's end never comes.
    if (n > len_) {
        damaged_ = true;
        return Damaged;
    }
    need_ = n;
    return More;
}

FontLibCursor::Step FontLibCursor::Next(const uint8_t* data, size_t avail, FontLibSpan& span)
{
    if (damaged_) return Damaged;
    if (!counted_) {
        if (avail < 4) return Ask(4);
        count_ = GetLE(data, 4);
        pos_ = 4;
        counted_ = true;
        // Each entry takes at least five bytes, so a 14-byte payload holds at most (14 - 4) / 5 =
        // 2 entries.
        if (count_ > (len_ - pos_) / kMinEntryBytes) return damaged_ = true, Damaged;
    }
    if (index_ == count_) {
        if (pos_ != len_) return damaged_ = true, Damaged;  // bytes after the last font
        return End;
    }
    // The name: a length byte, widened by 0xFF to 16 bits and by 0xFFFF to 32.
    size_t at = pos_;
    if (avail < at + 1) return Ask(at + 1);
    size_t n = data[at++];
    if (n == 255) {
        if (avail < at + 2) return Ask(at + 2);
        n = GetLE(data + at, 2);
        at += 2;
        if (n == 65535) {
            if (avail < at + 4) return Ask(at + 4);
            n = GetLE(data + at, 4);
            at += 4;
        }
    }
    // Compared by subtraction so that a huge 32-bit length cannot overflow at + n.
    if (n > len_ - at) return damaged_ = true, Damaged;
    if (avail < at + n + 4) return Ask(at + n + 4);
    const size_t nameAt = at;
    at += n;
    const uint32_t size = GetLE(data + at, 4);
    at += 4;
    if (size > len_ - at) return damaged_ = true, Damaged;
    if (avail < at + size) return Ask(at + size);
    span.src.assign(reinterpret_cast<const char*>(data + nameAt), n);
    span.offset = at;
    span.size = size;
    // pos_ moves only past a whole entry, so after More the next call parses this entry again from
    // its start.
    pos_ = at + size;
    ++index_;
    return Entry;
}
