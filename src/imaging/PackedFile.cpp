#include "imaging/PackedFile.h"

#include "imaging/DeflateStreams.h"

#include "platform/FileError.h"
#include "platform/FileIO.h"
#include "platform/FileSystem.h"
#include "platform/MemFile.h"

#include <zlib.h>

#include <algorithm>

#include <cstring>
#include <memory>
#include <new>

namespace {

// Deflate never shrinks data by more than about 1032 to 1, so a header that claims more than
// that (plus a little for tiny streams) cannot be honest and is refused before allocating.
constexpr uint64_t kMaxRatio = 1040;
constexpr uint64_t kRatioSlack = 64;

void PutLE32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetLE32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Level 9, and above a megabyte of payload with a shorter match search: at most 1024
// candidates down a hash chain instead of 4096, and a match of 128 bytes taken as good enough
// instead of 258. The records of a large document repeat one another, so the full search spent
// most of a save following chains through them for a few bytes; the stream stays within about
// 3% of the full search's. Such a payload is also compressed in half-megabyte pieces on the
// pixel workers, each starting from the 32 KiB before it, which costs a few bytes a piece.
// Either way the result is one ordinary zlib stream, which every reader takes as before.
// Smaller payloads take milliseconds either way and keep the very bytes one call gives.
constexpr size_t kShortSearchFrom = size_t(1) << 20;
constexpr int kGoodLength = 32, kMaxLazy = 258, kNiceLength = 128, kMaxChain = 1024;
constexpr size_t kPieceBytes = size_t(1) << 19;

// Deflates len bytes into the cap bytes at out in one call and answers the stream's length.
size_t DeflateWhole(const Bytef* data, size_t len, Bytef* out, uLongf cap)
{
    z_stream z{};
    if (deflateInit(&z, 9) != Z_OK) throw std::bad_alloc();
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(len);
    z.next_out = out;
    z.avail_out = static_cast<uInt>(cap);
    const int rc = deflate(&z, Z_FINISH);
    const size_t packed = z.total_out;
    deflateEnd(&z);
    if (rc != Z_STREAM_END) throw std::bad_alloc();  // the room always suffices; only memory can fail
    return packed;
}

// The same in pieces: a zlib header of level 9, the pieces, the Adler-32 of the whole. 0 when
// the pieces would not fit the room (they always do: each adds a few bytes to what a stored
// copy of it would take, far within the room's one per cent).
size_t DeflateInPieces(const Bytef* data, size_t len, Bytef* out, size_t cap)
{
    DeflateStreams streams({9, false, kGoodLength, kMaxLazy, kNiceLength, kMaxChain});
    std::vector<std::vector<uint8_t>> pieces;
    uint32_t adler = 1;
    if (!streams.Pieces(data, len, kPieceBytes, nullptr, 0, true, pieces, adler)) throw std::bad_alloc();
    size_t total = 2 + 4;
    for (const std::vector<uint8_t>& p : pieces) total += p.size();
    if (total > cap) return 0;
    Bytef* at = out;
    *at++ = 0x78;  // deflate with a 32 KiB window
    *at++ = 0xDA;  // the highest level, no dictionary
    for (const std::vector<uint8_t>& p : pieces) at = std::copy(p.begin(), p.end(), at);
    for (int shift = 24; shift >= 0; shift -= 8) *at++ = static_cast<Bytef>(adler >> shift);
    return total;
}

size_t Deflate(const Bytef* data, size_t len, Bytef* out, uLongf cap)
{
    if (len >= kShortSearchFrom)
        if (const size_t packed = DeflateInPieces(data, len, out, cap)) return packed;
    return DeflateWhole(data, len, out, cap);
}

// The part of a mapped block unscrambled at a time, small enough to stay in the cache.
constexpr size_t kChunk = size_t(64) << 10;

// Unpacks the scrambled block buf of len bytes, which is left as it is, into out; the same
// checks as UnpackBuffer: the header's kind and claim, a whole stream of exactly the claimed
// length, and nothing after it.
size_t UnpackConst(const uint8_t* buf, size_t len, PackKind kind, std::vector<uint8_t>& out)
{
    if (!buf || len < kPackHeaderSize) return 0;
    uint8_t head[kPackHeaderSize];
    std::memcpy(head, buf, kPackHeaderSize);
    Scrambler::Unscramble(head, kPackHeaderSize, kind.step);
    const uint32_t claimed = ClaimedLength(head, len, kind);
    if (claimed == 0) return 0;
    std::vector<uint8_t> payload;
    std::unique_ptr<uint8_t[]> chunk;
    try {
        payload.resize(claimed);
        chunk.reset(new uint8_t[kChunk]);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return 0;
    z.next_out = payload.data();
    z.avail_out = claimed;
    bool ended = false, failed = false;
    for (size_t pos = kPackHeaderSize; pos < len && !ended && !failed; pos += kChunk) {
        const size_t n = std::min(kChunk, len - pos);
        std::memcpy(chunk.get(), buf + pos, n);
        Scrambler::Unscramble(chunk.get(), n, kind.step, pos);
        z.next_in = chunk.get();
        z.avail_in = static_cast<uInt>(n);
        while (z.avail_in > 0 && !ended && !failed) {
            const int rc = inflate(&z, Z_NO_FLUSH);
            ended = rc == Z_STREAM_END;
            // No room left for a stream that goes on is a claim shorter than the stream.
            failed = rc != Z_OK && !ended;
        }
        // The stream ends with the block: nothing may follow it.
        if (ended && (z.avail_in > 0 || pos + n < len)) failed = true;
    }
    const bool whole = ended && !failed && z.total_out == claimed;
    inflateEnd(&z);
    if (!whole) return 0;
    out = std::move(payload);
    return claimed;
}

} // namespace

uint64_t MaxPackedSize(PackKind kind)
{
    return kPackHeaderSize + uint64_t(kind.limit) + kind.limit / 100 + 20;
}

const std::vector<NamedPackKind>& AllPackKinds()
{
    static const std::vector<NamedPackKind> kinds = {
        {"resource", PackKinds::Resource},   {"shapes", PackKinds::ShapeLib},
        {"clipboard", PackKinds::Clipboard}, {"gradients", PackKinds::GradSet},
        {"project", PackKinds::Project},     {"styles", PackKinds::StyleLib},
        {"fonts", PackKinds::FontLib},       {"templates", PackKinds::Templates},
    };
    return kinds;
}

const NamedPackKind* FindPackKind(const std::string& name)
{
    for (const NamedPackKind& k : AllPackKinds())
        if (name == k.name) return &k;
    return nullptr;
}

std::vector<uint8_t> PackBuffer(const void* data, size_t len, PackKind kind)
{
    if (len > kind.limit) throw ArchiveError(ArchiveError::BadData, "payload too large to pack");
    uLongf cap = static_cast<uLongf>(len + len / 100 + 20);
    std::vector<uint8_t> out(kPackHeaderSize + cap);
    PutLE32(out.data(), kind.magic);
    PutLE32(out.data() + 4, static_cast<uint32_t>(len));
    const size_t packed = Deflate(static_cast<const Bytef*>(data), len, out.data() + kPackHeaderSize, cap);
    out.resize(kPackHeaderSize + packed);
    Scrambler::Scramble(out.data(), out.size(), kind.step);
    return out;
}

void PackToFile(const void* data, size_t len, const std::string& path, PackKind kind)
{
    WriteFileAtomic(path, PackBuffer(data, len, kind));
}

void PackMemFile(MemFile& mf, const std::string& path, PackKind kind)
{
    PackToFile(mf.Data(), mf.GetLength(), path, kind);
    mf = MemFile();
}

uint32_t ClaimedLength(const uint8_t* buf, size_t len, PackKind kind)
{
    if (!buf || len < kPackHeaderSize || GetLE32(buf) != kind.magic) return 0;
    const uint32_t claimed = GetLE32(buf + 4);
    const uint64_t streamLen = len - kPackHeaderSize;
    if (claimed > kind.limit || claimed > streamLen * kMaxRatio + kRatioSlack) return 0;
    return claimed;
}

size_t UnpackBuffer(uint8_t* buf, size_t len, PackKind kind, std::vector<uint8_t>& out)
{
    if (!buf || len < kPackHeaderSize) return 0;
    Scrambler::Unscramble(buf, len, kind.step);
    const uint32_t claimed = ClaimedLength(buf, len, kind);
    if (claimed == 0) return 0;
    const uint64_t streamLen = len - kPackHeaderSize;

    std::vector<uint8_t> payload;
    try {
        payload.resize(claimed);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    uLongf got = claimed;
    uLong used = static_cast<uLong>(streamLen);
    int rc = uncompress2(payload.data(), &got, buf + kPackHeaderSize, &used);
    if (rc != Z_OK || got != claimed || used != streamLen) return 0;
    out = std::move(payload);
    return claimed;
}

bool ReadPackedFile(const std::string& path, PackKind kind, std::vector<uint8_t>& raw)
{
    const FileStat st = Stat(path);
    if (!st.ok || st.size > MaxPackedSize(kind)) return false;
    try {
        raw = ReadWholeFile(path);
    } catch (const FileError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

size_t UnpackFileBuffer(const std::string& path, PackKind kind, std::vector<uint8_t>& out)
{
    const FileStat st = Stat(path);
    if (st.ok && st.size >= kMapFrom && st.size <= MaxPackedSize(kind)) {
        try {
            const MappedFile mapped(path);
            return UnpackConst(mapped.Data(), mapped.Size(), kind, out);
        } catch (const FileError&) {
            return 0;
        }
    }
    std::vector<uint8_t> raw;
    if (!ReadPackedFile(path, kind, raw)) return 0;
    return UnpackBuffer(raw.data(), raw.size(), kind, out);
}

size_t UnpackFile(const std::string& path, MemFile& mf, PackKind kind)
{
    std::vector<uint8_t> payload;
    size_t n = UnpackFileBuffer(path, kind, payload);
    if (n) mf.Attach(std::move(payload));
    return n;
}
