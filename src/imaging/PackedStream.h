// A packed block unpacked as it is read. The header is checked at once (as UnpackBuffer does),
// and the stream is inflated a step at a time as an archive's reads reach it, so that the
// reader's own limits (a header value out of range, more objects than a document holds, a
// record that does not fit) refuse a hostile payload after its first steps, instead of after
// inflating everything its header claims.
#pragma once

#include "imaging/PackedFile.h"
#include "platform/MemFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct z_stream_s;

class PackedStream : public MemFile::Source {
public:
    PackedStream();
    ~PackedStream() override;
    PackedStream(const PackedStream&) = delete;
    PackedStream& operator=(const PackedStream&) = delete;

    // Takes the block, unscrambles it and checks its header; false for what UnpackBuffer
    // refuses before inflating (a short block, another kind's magic, an empty payload, a
    // claim beyond the kind's limit or beyond what the stream can hold).
    bool Open(std::vector<uint8_t> block, PackKind kind);
    // Reads the whole file, bounded as UnpackFileBuffer does, and opens it; false also when
    // the file cannot be read.
    bool OpenFile(const std::string& path, PackKind kind);
    // The block's first word once unscrambled (0 for a block shorter than a word): another
    // kind's file shows it there.
    uint32_t Magic() const { return magic_; }

    // The payload's claimed length.
    size_t Length() const override { return claimed_; }
    // Throws ArchiveError(BadData) for a damaged stream or one that ends before its claim.
    void More(std::vector<uint8_t>& bytes, size_t need) override;
    // Whether the payload is whole: the stream, inflated to its end (what the reader left
    // is let go, not kept), holds exactly the claimed bytes, its checksum holds and nothing
    // follows it. A reader takes a payload only once it is.
    bool Whole();

private:
    // Inflates up to n bytes into out and answers how many came; throws for a damaged stream.
    size_t Inflate(uint8_t* out, size_t n);

    std::vector<uint8_t> block_;
    std::unique_ptr<z_stream_s> z_;
    bool live_ = false;   // the inflater holds state to free
    bool ended_ = false;  // the stream's end (and its checksum) has been read
    uint32_t magic_ = 0;
    size_t claimed_ = 0;
};
