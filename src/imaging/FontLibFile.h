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
