// The packed container shared by every data file and by the private clipboard data: an 8-byte
// header (kind magic, unpacked length, both uint32 little-endian), the payload as a zlib stream,
// and the whole block passed through the scrambler with the kind's step.
//
// Readers answer the unpacked length, 0 for failure: a missing or unreadable file, fewer than
// 8 bytes, another kind's magic, a claimed length beyond the kind's limit or beyond what the
// stream can hold, a damaged stream, or a stream whose real length differs from the header. An
// empty payload also answers 0, so no kind stores one. Writers throw FileError; a save never destroys the previous file.
#pragma once

#include "imaging/Scrambler.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class MemFile;

// Each kind also bounds its payload: no reader allocates more than its kind's real files need,
// whatever a header claims (a few megabytes of deflated zeros claim a gigabyte honestly). The
// built-in files are far below their limits (the largest, the font library, unpacks to about
// 5 MB); documents and what is copied from them hold pictures, and keep the most room.
struct PackKind {
    uint32_t magic;
    uint32_t step;
    uint32_t limit;  // the largest payload packed or unpacked, in bytes
};

inline constexpr uint32_t kMiB = 1u << 20;

namespace PackKinds {
// Group A: three kinds that share both magic and step.
inline constexpr PackKind Resource{0x8D6Au, Scrambler::kStepA, 16 * kMiB};    // "\data\ires.dat"
inline constexpr PackKind ShapeLib{0x8D6Au, Scrambler::kStepA, 64 * kMiB};    // "\data\out7.dat"
inline constexpr PackKind Clipboard{0x8D6Au, Scrambler::kStepA, 256 * kMiB};  // private clipboard block
inline constexpr PackKind GradSet{0x34915099u, Scrambler::kStepB, 4 * kMiB};  // "\data\gset.dat"
inline constexpr PackKind Project{0x39DFu, Scrambler::kStepC, 256 * kMiB};    // project files
inline constexpr PackKind StyleLib{0xA934B209u, Scrambler::kStepD, 64 * kMiB}; // "\data\style.dat"
inline constexpr PackKind FontLib{0x2D97u, Scrambler::kStepE, 64 * kMiB};     // "\data\stdfs.dat"
inline constexpr PackKind Templates{0xF039A2B4u, Scrambler::kStepF, 128 * kMiB}; // "\tmpf\<name>.dat"
} // namespace PackKinds

// Every kind by a short name, for the data tool and the tests.
struct NamedPackKind {
    const char* name;
    PackKind kind;
};
const std::vector<NamedPackKind>& AllPackKinds();
// The kind of that name, or null.
const NamedPackKind* FindPackKind(const std::string& name);

// The header is followed by the zlib stream; nothing follows the stream.
inline constexpr size_t kPackHeaderSize = 8;
// The room PackBuffer gives the stream of the kind's largest payload: no packed file of the
// kind is longer, so a longer one is refused before it is read.
uint64_t MaxPackedSize(PackKind kind);
// Files from this size on are mapped instead of read: the built-in font, shape and picture
// libraries, which are not copied into fresh memory first. Smaller ones cost less to read, and
// a user's file of that size is read whole before it is used.
inline constexpr size_t kMapFrom = size_t(64) << 10;
// A new packed block of len bytes of data. Throws ArchiveError for a payload above the kind's
// limit, which no reader would take back.
std::vector<uint8_t> PackBuffer(const void* data, size_t len, PackKind kind);
// Packs and writes the file atomically (temporary file, then rename).
void PackToFile(const void* data, size_t len, const std::string& path, PackKind kind);
// Packs the bytes an archive stored into mf and writes them; mf is left empty.
void PackMemFile(MemFile& mf, const std::string& path, PackKind kind);

// The payload length the header of an unscrambled block of len bytes claims; 0 for a block
// refused before inflating (short, another kind's magic, an empty payload, a claim beyond the
// kind's limit or beyond what the stream can hold).
uint32_t ClaimedLength(const uint8_t* buf, size_t len, PackKind kind);
// Reads the whole file into raw; false when it cannot be read or is longer than any packed
// file of the kind.
bool ReadPackedFile(const std::string& path, PackKind kind, std::vector<uint8_t>& raw);
// Unscrambles buf in place, checks the magic and unpacks the payload into out.
size_t UnpackBuffer(uint8_t* buf, size_t len, PackKind kind, std::vector<uint8_t>& out);
// Reads the whole file and unpacks it into out.
size_t UnpackFileBuffer(const std::string& path, PackKind kind, std::vector<uint8_t>& out);
// Reads and unpacks the file and attaches the payload to mf at position 0, ready for an
// archive to load; mf is untouched on failure.
size_t UnpackFile(const std::string& path, MemFile& mf, PackKind kind);
