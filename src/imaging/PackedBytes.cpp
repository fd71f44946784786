#include "imaging/PackedBytes.h"

#include "platform/FileError.h"
#include "platform/FileIO.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
// The part of a mapped block unscrambled at a time, small enough to stay in the cache.
constexpr size_t kPart = size_t(64) << 10;
// The least a fill inflates at once: asking for a few bytes more should not cost a call each.
constexpr size_t kLeastFill = size_t(64) << 10;
} // namespace

PackedBytes::PackedBytes() = default;

PackedBytes::~PackedBytes()
{
    if (live_) inflateEnd(&z_);
}

bool PackedBytes::Open(const std::string& path, PackKind kind)
{
    const FileStat st = Stat(path);
    if (!st.ok || st.size > MaxPackedSize(kind)) return false;
    try {
        if (st.size >= kMapFrom) {
            map_ = std::make_unique<MappedFile>(path);
            mapped_ = true;
            return Start(map_->Data(), map_->Size(), kind);
        }
        if (!ReadPackedFile(path, kind, raw_)) return false;
    } catch (const FileError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    Scrambler::Unscramble(raw_.data(), raw_.size(), kind.step);
    return Start(raw_.data(), raw_.size(), kind);
}

bool PackedBytes::Start(const uint8_t* block, size_t len, PackKind kind)
{
    if (!block || len < kPackHeaderSize) return false;
    uint8_t head[kPackHeaderSize];
    std::memcpy(head, block, kPackHeaderSize);
    if (mapped_) Scrambler::Unscramble(head, kPackHeaderSize, kind.step);
    claimed_ = ClaimedLength(head, len, kind);
    if (claimed_ == 0) return false;
    // Fresh memory from the system reads as zeros without being written: only the pages the
    // inflater fills are ever touched.
    payload_.reset(new (std::nothrow) uint8_t[claimed_]);
    if (mapped_) part_.reset(new (std::nothrow) uint8_t[kPart]);
    if (!payload_ || (mapped_ && !part_) || inflateInit(&z_) != Z_OK) return false;
    live_ = true;
    block_ = block;
    len_ = len;
    pos_ = kPackHeaderSize;
    step_ = kind.step;
    z_.next_out = payload_.get();
    return true;
}

bool PackedBytes::NextPart()
{
    if (pos_ >= len_) return false;
    const size_t n = mapped_ ? std::min(kPart, len_ - pos_) : len_ - pos_;
    if (mapped_) {
        std::memcpy(part_.get(), block_ + pos_, n);
        Scrambler::Unscramble(part_.get(), n, step_, pos_);
    }
    z_.next_in = mapped_ ? part_.get() : const_cast<uint8_t*>(block_ + pos_);
    z_.avail_in = static_cast<uInt>(n);
    pos_ += n;
    return true;
}

size_t PackedBytes::FillTo(size_t n)
{
    n = std::min(n, claimed_);
    while (ready_ < n && !ended_ && !failed_) {
        if (z_.avail_in == 0 && !NextPart()) {
            failed_ = true;  // the block ends before its stream
            break;
        }
        const size_t room = std::min(claimed_ - ready_, std::max(n - ready_, kLeastFill));
        z_.next_out = payload_.get() + ready_;
        z_.avail_out = static_cast<uInt>(room);
        const int rc = inflate(&z_, Z_NO_FLUSH);
        ready_ += room - z_.avail_out;
        if (rc == Z_STREAM_END) ended_ = true;
        else if (rc != Z_OK && !(rc == Z_BUF_ERROR && z_.avail_in == 0)) failed_ = true;
    }
    if (ended_ || failed_) Finish();
    return ready_;
}

bool PackedBytes::Whole()
{
    FillTo(claimed_);
    // All the claimed bytes are out; the stream must end here, with nothing after it.
    while (!ended_ && !failed_) {
        if (z_.avail_in == 0 && !NextPart()) {
            failed_ = true;
            break;
        }
        uint8_t extra;
        z_.next_out = &extra;
        z_.avail_out = 1;
        const int rc = inflate(&z_, Z_NO_FLUSH);
        if (z_.avail_out == 0) failed_ = true;  // the stream holds more than its header claims
        else if (rc == Z_STREAM_END) ended_ = true;
        else if (rc != Z_OK && rc != Z_BUF_ERROR) failed_ = true;
    }
    Finish();
    return !failed_;
}

void PackedBytes::Finish()
{
    if (!live_) return;
    // The stream ends with the block and at the claimed length.
    if (ended_ && (z_.avail_in > 0 || pos_ < len_ || ready_ != claimed_)) failed_ = true;
    inflateEnd(&z_);
    live_ = false;
    map_.reset();
    raw_ = {};
    part_.reset();
    block_ = nullptr;
}
