// The binary form of every stored record: little-endian int16, int32, uint32 and float32,
// raw bytes, and strings as a length prefix followed by 8-bit characters without terminator.
// The prefix is one byte below 255; else 255 and a uint16 below 65534; else 255, the uint16
// 65535 and a uint32. Reading past the end throws ArchiveError(EndOfFile).
#pragma once

#include "platform/FileError.h"
#include "platform/MemFile.h"

#include <cstdint>
#include <string>

class Archive {
public:
    enum Mode { Store, Load };

    Archive(MemFile& file, Mode mode) : file_(file), mode_(mode) {}

    bool IsStoring() const { return mode_ == Store; }
    bool IsLoading() const { return mode_ == Load; }
    MemFile& GetFile() { return file_; }
    // Bytes left to read: readers bound the counts they are told by this.
    size_t Remaining() const { return file_.Remaining(); }

    void Write(const void* src, size_t n) { file_.Write(src, n); }
    // Reads exactly n bytes or throws ArchiveError(EndOfFile).
    void Read(void* dst, size_t n);

    Archive& operator<<(int16_t v) { return PutLE(static_cast<uint16_t>(v), 2); }
    Archive& operator<<(uint16_t v) { return PutLE(v, 2); }
    Archive& operator<<(int32_t v) { return PutLE(static_cast<uint32_t>(v), 4); }
    Archive& operator<<(uint32_t v) { return PutLE(v, 4); }
    Archive& operator<<(float v);
    Archive& operator<<(double v);
    Archive& operator<<(uint8_t v) { Write(&v, 1); return *this; }
    Archive& operator<<(const std::string& s);
    Archive& operator<<(const char* s) { return *this << std::string(s); }

    Archive& operator>>(int16_t& v) { v = static_cast<int16_t>(GetLE(2)); return *this; }
    Archive& operator>>(uint16_t& v) { v = static_cast<uint16_t>(GetLE(2)); return *this; }
    Archive& operator>>(int32_t& v) { v = static_cast<int32_t>(GetLE(4)); return *this; }
    Archive& operator>>(uint32_t& v) { v = GetLE(4); return *this; }
    Archive& operator>>(float& v);
    Archive& operator>>(double& v);
    Archive& operator>>(uint8_t& v) { Read(&v, 1); return *this; }
    Archive& operator>>(std::string& s);

    // Convenience for the common case of one int32.
    int32_t ReadInt() { int32_t v; *this >> v; return v; }
    float ReadFloat() { float v; *this >> v; return v; }

private:
    Archive& PutLE(uint32_t v, int bytes);
    uint32_t GetLE(int bytes);

    MemFile& file_;
    Mode mode_;
};
