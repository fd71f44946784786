// The payload of the resource file (inside the packed container of the resource kind): three
// uint32 little-endian counts — N, the bytes of the name table; L, the bytes of the data block;
// C, the number of entries — then the name table (per entry: the name, a zero byte, its offset
// and its size within the data block, uint32 each), then the data block with every picture's
// bytes. Entries keep file order; nothing in the format forbids two entries of one name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ResDesc {
    std::string name;
    int offset = 0;  // first byte within the data block
    int size = 0;    // bytes
};

struct ResPicture {
    std::string name;
    std::vector<uint8_t> data;
};

// The payload for these pictures, in this order, each picture's bytes stored once.
// Throws ArchiveError when the whole would not fit the format's 32-bit counts.
std::vector<uint8_t> BuildResPayload(const std::vector<ResPicture>& pictures);

// Splits a payload into its entries and data block. Returns false, leaving both outputs
// empty, when the payload is shorter than its three counts, the tables run past its end, an
// entry runs past the name table, or an entry's bytes lie beyond the data block.
bool ParseResPayload(const uint8_t* p, size_t len, std::vector<ResDesc>& entries,
                     std::vector<uint8_t>& data);
