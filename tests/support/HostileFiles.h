// Packed files whose payload is long runs of repeated bytes, built without deflating the whole
// payload: each distinct piece is deflated once as a self-contained block and its blocks are
// repeated, so a test makes a file that really inflates to a gigabyte in a few milliseconds.
#pragma once

#include "imaging/PackedFile.h"
#include "imaging/Scrambler.h"

#include <zlib.h>

#include <cstdint>
#include <map>
#include <vector>

struct RepeatedPiece {
    std::vector<uint8_t> bytes;
    uint32_t times = 1;
};

// Raw deflate blocks of bytes that refer to nothing before them and end byte-aligned. Pieces
// recur (a megabyte of zeros in every file), so each is deflated once.
inline std::vector<uint8_t> DeflatedBlocks(const std::vector<uint8_t>& bytes)
{
    static std::map<std::vector<uint8_t>, std::vector<uint8_t>> done;
    if (auto it = done.find(bytes); it != done.end()) return it->second;
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&z, bytes.size()) + 16);
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FULL_FLUSH);
    // Erase rather than resize: the result only ever shrinks, and resize's growing path
    // makes the sanitized build warn of an impossible fill.
    out.erase(out.end() - z.avail_out, out.end());
    deflateEnd(&z);
    return done[bytes] = out;
}

// A zlib stream of the pieces in order, each repeated its number of times.
inline std::vector<uint8_t> RepeatedStream(const std::vector<RepeatedPiece>& pieces)
{
    std::vector<uint8_t> out = {0x78, 0xDA};
    uLong adler = adler32(0, nullptr, 0);
    for (const RepeatedPiece& p : pieces) {
        const std::vector<uint8_t> blocks = DeflatedBlocks(p.bytes);
        const uLong one = adler32(1, p.bytes.data(), static_cast<uInt>(p.bytes.size()));
        for (uint32_t i = 0; i < p.times; i++) {
            out.insert(out.end(), blocks.begin(), blocks.end());
            adler = adler32_combine(adler, one, static_cast<z_off_t>(p.bytes.size()));
        }
    }
    // An empty final block with fixed codes, then the checksum, high byte first.
    out.push_back(0x03);
    out.push_back(0x00);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(adler >> shift));
    return out;
}

// The packed file of that stream, its header claiming claimed bytes.
inline std::vector<uint8_t> PackedRepeats(PackKind kind, uint32_t claimed, const std::vector<RepeatedPiece>& pieces)
{
    std::vector<uint8_t> out(kPackHeaderSize);
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<uint8_t>(kind.magic >> (8 * i));
        out[4 + i] = static_cast<uint8_t>(claimed >> (8 * i));
    }
    const std::vector<uint8_t> z = RepeatedStream(pieces);
    out.insert(out.end(), z.begin(), z.end());
    Scrambler::Scramble(out.data(), out.size(), kind.step);
    return out;
}

// A gigabyte less one byte of zeros, honestly claimed, as a file of about a megabyte.
inline std::vector<uint8_t> PackedGigabyteOfZeros(PackKind kind)
{
    const uint32_t mib = 1u << 20;
    return PackedRepeats(kind, (1u << 30) - 1,
                         {{std::vector<uint8_t>(mib), 1023}, {std::vector<uint8_t>(mib - 1), 1}});
}
