// A growable in-memory file: the byte buffer under every archive stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class MemFile {
public:
    MemFile() = default;
    explicit MemFile(std::vector<uint8_t> bytes) : buf_(std::move(bytes)) {}

    // Reads up to n bytes at the position; returns how many were read.
    size_t Read(void* dst, size_t n);
    void Write(const void* src, size_t n);

    size_t GetPosition() const { return pos_; }
    void Seek(size_t pos) { pos_ = pos > buf_.size() ? buf_.size() : pos; }
    void SeekToBegin() { pos_ = 0; }
    size_t GetLength() const { return buf_.size(); }
    size_t Remaining() const { return buf_.size() - pos_; }

    // Takes over a buffer (position 0) / hands the buffer back, leaving this file empty.
    void Attach(std::vector<uint8_t> bytes);
    std::vector<uint8_t> Detach();

    const uint8_t* Data() const { return buf_.data(); }
    const std::vector<uint8_t>& Bytes() const { return buf_; }

private:
    std::vector<uint8_t> buf_;
    size_t pos_ = 0;
};
