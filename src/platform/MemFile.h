// A growable in-memory file: the byte buffer under every archive stream.
//
// An archive writes a document field by field, a few bytes at a time, millions of times for a
// large one; so the buffer grows ahead by doubling and a write is one bounds check and a copy.
// The buffer is plain heap memory grown with realloc: the room ahead is never zero-filled, and
// a large block grows by remapping its pages instead of copying them into fresh ones, so that
// storing a big document costs the same per byte at any size.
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
    explicit MemFile(std::vector<uint8_t> bytes) { Attach(std::move(bytes)); }
    // A file to read whose bytes come from source, which must outlive it.
    explicit MemFile(Source& source) : src_(&source) {}
    MemFile(const MemFile&) = delete;
    MemFile& operator=(const MemFile&) = delete;
    MemFile(MemFile&& o) noexcept { Take(o); }
    MemFile& operator=(MemFile&& o) noexcept
    {
        if (this != &o) {
            Release();
            Take(o);
        }
        return *this;
    }
    ~MemFile();

    // Reads up to n bytes at the position; returns how many were read.
    size_t Read(void* dst, size_t n)
    {
        if (src_ && n > len_ - pos_) Pull(pos_ + n);
        if (n > len_ - pos_) n = len_ - pos_;
        if (n) std::memcpy(dst, buf_ + pos_, n);
        pos_ += n;
        return n;
    }
    void Write(const void* src, size_t n)
    {
        if (n == 0) return;
        if (n > cap_ - pos_) Grow(pos_ + n);
        std::memcpy(buf_ + pos_, src, n);
        pos_ += n;
        if (pos_ > len_) len_ = pos_;
    }

    size_t GetPosition() const { return pos_; }
    // Seeking never draws on the source: a reader that gives up seeks to the end.
    void Seek(size_t pos) { pos_ = pos > len_ ? len_ : pos; }
    void SeekToBegin() { pos_ = 0; }
    size_t GetLength() const { return src_ ? src_->Length() : len_; }
    size_t Remaining() const { return GetLength() - pos_; }
    // Makes room for n bytes in all, so that a writer that knows roughly how much it will write
    // grows the buffer once. Throws std::bad_alloc when memory is short.
    void Reserve(size_t n);

    // Takes over the bytes (position 0), reading them where they are: a file read whole is
    // not copied again / hands the bytes back, leaving this file empty.
    void Attach(std::vector<uint8_t> bytes);
    std::vector<uint8_t> Detach();

    const uint8_t* Data() const { return buf_; }
    // A copy of the file's bytes (of a file with a source, those drawn so far).
    std::vector<uint8_t> Bytes() const { return std::vector<uint8_t>(buf_, buf_ + len_); }

private:
    void Grow(size_t need);
    // Draws on the source until the file holds need bytes (or all it will have).
    void Pull(size_t need);
    void Release();
    // Takes o's buffer and place, leaving o empty.
    void Take(MemFile& o) noexcept
    {
        attached_ = std::move(o.attached_);
        buf_ = o.buf_;
        cap_ = o.cap_;
        len_ = o.len_;
        pos_ = o.pos_;
        src_ = o.src_;
        o.src_ = nullptr;
        o.buf_ = nullptr;
        o.cap_ = o.len_ = o.pos_ = 0;
        o.attached_.clear();
    }

    uint8_t* buf_ = nullptr;  // the bytes, then room to grow into; attached_'s while it holds them
    std::vector<uint8_t> attached_;
    size_t cap_ = 0;
    size_t len_ = 0;
    size_t pos_ = 0;
    Source* src_ = nullptr;
};
