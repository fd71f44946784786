// A growable in-memory file: the byte buffer under every archive stream.
//
// An archive writes a document field by field, a few bytes at a time, millions of times for a
// large one; so the buffer grows ahead by doubling and a write is one bounds check and a copy.
// The buffer is plain heap memory grown with realloc: the room ahead is never zero-filled, and
// a large block grows by remapping its pages instead of copying them into fresh ones, so that
// storing a big document costs the same per byte at any size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class MemFile {
public:
    MemFile() = default;
    explicit MemFile(std::vector<uint8_t> bytes) { Attach(std::move(bytes)); }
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
    void Seek(size_t pos) { pos_ = pos > len_ ? len_ : pos; }
    void SeekToBegin() { pos_ = 0; }
    size_t GetLength() const { return len_; }
    size_t Remaining() const { return len_ - pos_; }
    // Makes room for n bytes in all, so that a writer that knows roughly how much it will write
    // grows the buffer once. Throws std::bad_alloc when memory is short.
    void Reserve(size_t n);

    // Takes over the bytes (position 0), reading them where they are: a file read whole is
    // not copied again / hands the bytes back, leaving this file empty.
    void Attach(std::vector<uint8_t> bytes);
    std::vector<uint8_t> Detach();

    const uint8_t* Data() const { return buf_; }
    // A copy of the file's bytes.
    std::vector<uint8_t> Bytes() const { return std::vector<uint8_t>(buf_, buf_ + len_); }

private:
    void Grow(size_t need);
    void Release();
    // Takes o's buffer and place, leaving o empty.
    void Take(MemFile& o) noexcept
    {
        attached_ = std::move(o.attached_);
        buf_ = o.buf_;
        cap_ = o.cap_;
        len_ = o.len_;
        pos_ = o.pos_;
        o.buf_ = nullptr;
        o.cap_ = o.len_ = o.pos_ = 0;
        o.attached_.clear();
    }

    uint8_t* buf_ = nullptr;  // the bytes, then room to grow into; attached_'s while it holds them
    std::vector<uint8_t> attached_;
    size_t cap_ = 0;
    size_t len_ = 0;
    size_t pos_ = 0;
};
