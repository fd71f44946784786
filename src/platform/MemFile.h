// A growable in-memory file: the byte buffer under every archive stream.
//
// An archive writes a document field by field, a few bytes at a time, millions of times for a
// large one; so the buffer grows ahead by doubling and a write is one bounds check and a copy.
//
// A file being read may also draw its bytes from a source as the reads reach them (a packed
// payload unpacked a step at a time): its length is the one the source announces, and a
// reader that refuses what it read first never waits for, or holds, the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class MemFile {
public:
    // Where the bytes of a file being read come from after those it holds.
    class Source {
    public:
        virtual ~Source() = default;
        // The whole length the file will have.
        virtual size_t Length() const = 0;
        // Appends the next bytes to bytes, at least up to need in all (need never exceeds
        // Length); throws ArchiveError when the bytes cannot be had.
        virtual void More(std::vector<uint8_t>& bytes, size_t need) = 0;
    };

    MemFile() = default;
    explicit MemFile(std::vector<uint8_t> bytes) : buf_(std::move(bytes)), len_(buf_.size()) {}
    // A file to read whose bytes come from source, which must outlive it.
    explicit MemFile(Source& source) : src_(&source) {}

    // Reads up to n bytes at the position; returns how many were read.
    size_t Read(void* dst, size_t n)
    {
        if (src_ && n > len_ - pos_) Pull(pos_ + n);
        if (n > len_ - pos_) n = len_ - pos_;
        if (n) std::memcpy(dst, buf_.data() + pos_, n);
        pos_ += n;
        return n;
    }
    void Write(const void* src, size_t n)
    {
        if (n == 0) return;
        if (n > buf_.size() - pos_) Grow(pos_ + n);
        std::memcpy(buf_.data() + pos_, src, n);
        pos_ += n;
        if (pos_ > len_) len_ = pos_;
    }

    size_t GetPosition() const { return pos_; }
    // Seeking never draws on the source: a reader that gives up seeks to the end.
    void Seek(size_t pos) { pos_ = pos > len_ ? len_ : pos; }
    void SeekToBegin() { pos_ = 0; }
    size_t GetLength() const { return src_ ? src_->Length() : len_; }
    size_t Remaining() const { return GetLength() - pos_; }

    // Takes over a buffer (position 0) / hands the buffer back, leaving this file empty.
    void Attach(std::vector<uint8_t> bytes);
    std::vector<uint8_t> Detach();

    const uint8_t* Data() const { return buf_.data(); }
    // The file's bytes (of a file with a source, those drawn so far); the room ahead is given
    // up first, so that the vector holds them exactly.
    const std::vector<uint8_t>& Bytes() const
    {
        buf_.resize(len_);
        return buf_;
    }

private:
    void Grow(size_t need);
    // Draws on the source until the file holds need bytes (or all it will have).
    void Pull(size_t need);

    mutable std::vector<uint8_t> buf_;  // the bytes, then room to grow into
    size_t len_ = 0;
    size_t pos_ = 0;
    Source* src_ = nullptr;
};
