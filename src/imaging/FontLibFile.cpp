#include "imaging/FontLibFile.h"

#include "platform/Archive.h"

namespace {
// The smallest entry: an empty name (one byte) and a size.
constexpr size_t kMinEntryBytes = 1 + 4;
}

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
    MemFile mf(std::vector<uint8_t>(data, data + len));
    Archive ar(mf, Archive::Load);
    uint32_t count;
    ar >> count;
    if (count > ar.Remaining() / kMinEntryBytes)
        throw ArchiveError(ArchiveError::BadData, "font library: count past the end");
    std::vector<FontLibEntry> entries(count);
    for (FontLibEntry& e : entries) {
        uint32_t size;
        ar >> e.src >> size;
        if (size > ar.Remaining())
            throw ArchiveError(ArchiveError::EndOfFile, "font library: font past the end");
        e.data.resize(size);
        ar.Read(e.data.data(), size);
    }
    if (ar.Remaining() != 0) throw ArchiveError(ArchiveError::BadData, "font library: bytes after the last font");
    return entries;
}
