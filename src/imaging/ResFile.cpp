/*
 * Builds and parses the resource payload: BuildResPayload lays the pictures out after three counts
 * as a table of zero-ended names, each with a little-endian offset and size, followed by their
 * bytes. ParseResPayload checks every count against the buffer before it copies anything out. Both
 * refuse sizes beyond the int32 range, so each offset and size fits the int fields of ResDesc.
 */
#include "imaging/ResFile.h"

#include "platform/FileError.h"

#include <cstring>
#include <limits>

namespace {

constexpr size_t kCountsSize = 12;
// An entry is at least its zero byte, its offset and its size.
constexpr size_t kMinEntrySize = 9;
// The program's pictures number in the hundreds. A table claiming more entries than this is
// damaged: held as strings, each 9-byte entry would cost several times its size.
constexpr uint64_t kMaxEntries = 1u << 16;

// Appends v as four little-endian bytes. A value above the int32 maximum throws, so a built
// payload always parses back into int offsets and sizes.
void PutU32(std::vector<uint8_t>& out, uint64_t v)
{
    if (v > std::numeric_limits<int32_t>::max())
        throw ArchiveError(ArchiveError::BadData, "resource file too large");
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t GetU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

std::vector<uint8_t> BuildResPayload(const std::vector<ResPicture>& pictures)
{
    std::vector<uint8_t> table, data;
    for (const ResPicture& pic : pictures) {
        if (pic.name.find('\0') != std::string::npos)
            throw ArchiveError(ArchiveError::BadData, "resource name holds a zero byte");
        table.insert(table.end(), pic.name.begin(), pic.name.end());
        table.push_back(0);
        PutU32(table, data.size());
        PutU32(table, pic.data.size());
        data.insert(data.end(), pic.data.begin(), pic.data.end());
    }
    std::vector<uint8_t> out;
    PutU32(out, table.size());
    PutU32(out, data.size());
    PutU32(out, pictures.size());
    // The three counts are each already bounded, but this checks that the whole stays in int32
    // range. For example, a 1 GiB table and a 1.5 GiB data block each pass alone but together
    // exceed it.
    if (kCountsSize + table.size() + data.size() > std::numeric_limits<int32_t>::max())
        throw ArchiveError(ArchiveError::BadData, "resource file too large");
    out.insert(out.end(), table.begin(), table.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

bool ParseResPayload(const uint8_t* p, size_t len, std::vector<ResDesc>& entries,
                     std::vector<uint8_t>& data)
{
    entries.clear();
    data.clear();
    if (!p || len < kCountsSize) return false;
    // Sizes in 64 bits: three 32-bit counts cannot overflow their sum.
    const uint64_t n = GetU32(p), l = GetU32(p + 4), c = GetU32(p + 8);
    // Each entry takes at least 9 table bytes, so a 27-byte table admits at most 3 entries. Bytes
    // after the table and the data block are never read.
    if (kCountsSize + n + l > len || l > std::numeric_limits<int32_t>::max() ||
        c > n / kMinEntrySize || c > kMaxEntries)
        return false;

    const uint8_t* table = p + kCountsSize;
    std::vector<ResDesc> found;
    found.reserve(static_cast<size_t>(c));
    size_t pos = 0;
    for (uint64_t i = 0; i < c; ++i) {
        const void* zero = std::memchr(table + pos, 0, static_cast<size_t>(n - pos));
        if (!zero) return false;
        const size_t nameEnd = static_cast<const uint8_t*>(zero) - table;
        // The zero byte must leave room for the entry's 8 bytes of offset and size inside the
        // table.
        if (nameEnd + kMinEntrySize > n) return false;
        const uint64_t offset = GetU32(table + nameEnd + 1), size = GetU32(table + nameEnd + 5);
        // The sum is taken in 64 bits. Since l is within int32, an offset and size that pass this
        // check both fit in int.
        if (offset + size > l) return false;
        found.push_back({std::string(reinterpret_cast<const char*>(table + pos), nameEnd - pos),
                         static_cast<int>(offset), static_cast<int>(size)});
        pos = nameEnd + kMinEntrySize;
    }
    entries = std::move(found);
    data.assign(table + n, table + n + l);
    return true;
}
