// The payload of a packed data file, unpacked as far as a reader needs it: the header is
// checked when the file opens and the stream inflates on demand into memory that nobody
// clears first, so a reader of the first part of a large file pays for that part alone. The
// bytes already unpacked never move while the object lives, so faces and views may point
// into them. A large file is mapped and unscrambled a part at a time as it inflates. Unlike
// PackedStream, which hands an archive copies of what it reads, this keeps the payload.
#pragma once

#include "imaging/PackedFile.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MappedFile;

class PackedBytes {
public:
    PackedBytes();
    ~PackedBytes();
    PackedBytes(const PackedBytes&) = delete;
    PackedBytes& operator=(const PackedBytes&) = delete;

    // Opens the file and checks its header as the readers of PackedFile do; false for a
    // missing, short or unreadable file, another kind's magic, an empty payload or a claim
    // beyond the kind's limit or beyond what the stream can hold.
    bool Open(const std::string& path, PackKind kind);

    // The payload's whole length, as the header claims it.
    size_t Length() const { return claimed_; }
    // The first Ready() bytes of the payload.
    const uint8_t* Data() const { return payload_.get(); }
    size_t Ready() const { return ready_; }
    // Inflates until n bytes of the payload are ready, or the stream ends or fails first;
    // answers Ready().
    size_t FillTo(size_t n);
    // Inflates the rest; true when the stream ends exactly at the claimed length with
    // nothing after it. A damaged stream answers false from then on.
    bool Whole();
    bool Failed() const { return failed_; }

private:
    bool Start(const uint8_t* block, size_t len, PackKind kind);
    // Unscrambles the next part of the block for the inflater; false when none is left.
    bool NextPart();
    void Finish();

    std::unique_ptr<MappedFile> map_;
    std::vector<uint8_t> raw_;        // a small file read whole, unscrambled in place
    const uint8_t* block_ = nullptr;  // the scrambled block of a mapped file, else raw_
    size_t len_ = 0, pos_ = 0;        // the block's length; where the next part starts
    std::unique_ptr<uint8_t[]> part_;
    uint32_t step_ = 0;
    bool mapped_ = false;

    std::unique_ptr<uint8_t[]> payload_;
    size_t claimed_ = 0, ready_ = 0;
    z_stream z_{};
    bool live_ = false;   // the inflater holds state to free
    bool ended_ = false, failed_ = false;
};
