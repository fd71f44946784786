/*
 * Unscrambles a packed block, checks its header, then inflates the payload with zlib only as far
 * as a reader's buffer asks. Open must succeed before More or Whole. Inflate drives zlib and notes
 * the stream's end. More grows the caller's buffer toward the claimed length. Whole drains the
 * rest to confirm the length, the end and that no input trails.
 */
#include "imaging/PackedStream.h"

#include "platform/FileError.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

// Each read that runs out inflates at least this much more: few enough calls into zlib for a
// large payload, little enough work and memory before a hostile one is refused.
constexpr size_t kStep = size_t(1) << 20;

} // namespace

PackedStream::PackedStream() : z_(std::make_unique<z_stream_s>()) {}

PackedStream::~PackedStream()
{
    if (live_) inflateEnd(z_.get());
}

bool PackedStream::Open(std::vector<uint8_t> block, PackKind kind)
{
    // Reopening frees the previous inflater first, so one object can read block after block.
    if (live_) inflateEnd(z_.get());
    live_ = ended_ = false;
    block_ = std::move(block);
    Scrambler::Unscramble(block_.data(), block_.size(), kind.step);
    magic_ = 0;
    if (block_.size() >= 4) std::memcpy(&magic_, block_.data(), 4);
    claimed_ = ClaimedLength(block_.data(), block_.size(), kind);
    if (claimed_ == 0) return false;
    *z_ = z_stream_s{};
    // Inflation starts past the header; zlib reads only avail_in bytes from here.
    z_->next_in = block_.data() + kPackHeaderSize;
    z_->avail_in = static_cast<uInt>(block_.size() - kPackHeaderSize);
    if (inflateInit(z_.get()) != Z_OK) return false;
    live_ = true;
    return true;
}

bool PackedStream::OpenFile(const std::string& path, PackKind kind)
{
    std::vector<uint8_t> raw;
    return ReadPackedFile(path, kind, raw) && Open(std::move(raw), kind);
}

size_t PackedStream::Inflate(uint8_t* out, size_t n)
{
    if (!live_) throw ArchiveError(ArchiveError::BadData, "packed data: nothing to unpack");
    z_->next_out = out;
    z_->avail_out = static_cast<uInt>(n);
    while (z_->avail_out > 0 && !ended_) {
        const int rc = inflate(z_.get(), Z_NO_FLUSH);
        // Z_STREAM_END also means zlib has checked the stream's checksum.
        if (rc == Z_STREAM_END) ended_ = true;
        else if (rc != Z_OK) throw ArchiveError(ArchiveError::BadData, "packed data: damaged stream");
    }
    return n - z_->avail_out;
}

void PackedStream::More(std::vector<uint8_t>& bytes, size_t need)
{
    const size_t have = bytes.size();
    // With claimed_ 5 MB, have 0 and need 100, target is 1 MB. With have 4.5 MB, target is capped
    // at 5 MB.
    const size_t target = std::min(claimed_, std::max(need, have + kStep));
    if (target <= have) return;
    bytes.resize(target);
    const size_t got = Inflate(bytes.data() + have, target - have);
    if (got != target - have) {
        // The buffer keeps only the bytes that arrived before the error is thrown.
        bytes.resize(have + got);
        throw ArchiveError(ArchiveError::BadData, "packed data: stream shorter than its header says");
    }
}

bool PackedStream::Whole()
{
    try {
        std::vector<uint8_t> scratch(std::min(claimed_, kStep));
        while (z_->total_out < claimed_) {
            // Each pass is capped at the claim's remainder, so total_out lands exactly on
            // claimed_.
            const size_t n = std::min(scratch.size(), size_t(claimed_ - z_->total_out));
            if (Inflate(scratch.data(), n) != n) return false;
        }
        // One byte more must not come: the stream ends where its header says.
        uint8_t extra = 0;
        if (!ended_ && Inflate(&extra, 1) != 0) return false;
        // avail_in of 0 means no bytes follow the stream in the block.
        return ended_ && z_->avail_in == 0;
    } catch (const ArchiveError&) {
        return false;
    }
}
