/*
 * Implements Archive's little-endian reads and writes over its MemFile. Every integer, float and
 * double goes through PutLE and GetLE, one to four bytes at a time. Every read ends in Read, which
 * checks the bytes remaining first. Strings are written as a length prefix of one, three or seven
 * bytes, followed by the raw characters.
 */
#include "platform/Archive.h"

#include <cstring>

void Archive::Read(void* dst, size_t n)
{
    // The check comes before any read, so a short file moves to its end and throws without a
    // partial read; any later read then fails too.
    if (file_.Remaining() < n) {
        file_.Seek(file_.GetLength());
        throw ArchiveError(ArchiveError::EndOfFile, "archive: read past the end");
    }
    file_.Read(dst, n);
}

Archive& Archive::PutLE(uint32_t v, int bytes)
{
    uint8_t b[4];
    // Lowest byte first: 0x1234 with bytes 2 writes 0x34 and then 0x12.
    for (int i = 0; i < bytes; i++) b[i] = static_cast<uint8_t>(v >> (8 * i));
    Write(b, bytes);
    return *this;
}

uint32_t Archive::GetLE(int bytes)
{
    // Zeroed so that the bytes above the count requested stay clear in the result.
    uint8_t b[4] = {0, 0, 0, 0};
    Read(b, bytes);
    uint32_t v = 0;
    for (int i = 0; i < bytes; i++) v |= static_cast<uint32_t>(b[i]) << (8 * i);
    return v;
}

Archive& Archive::operator<<(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return PutLE(bits, 4);
}

Archive& Archive::operator>>(float& v)
{
    uint32_t bits = GetLE(4);
    std::memcpy(&v, &bits, 4);
    return *this;
}

Archive& Archive::operator<<(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    // Low word first, then high, so the eight bytes are little-endian as a whole.
    PutLE(static_cast<uint32_t>(bits), 4);
    return PutLE(static_cast<uint32_t>(bits >> 32), 4);
}

Archive& Archive::operator>>(double& v)
{
    uint64_t lo = GetLE(4);
    uint64_t hi = GetLE(4);
    uint64_t bits = lo | (hi << 32);
    std::memcpy(&v, &bits, 8);
    return *this;
}

Archive& Archive::operator<<(const std::string& s)
{
    const size_t n = s.size();
    // Example: 300 characters give the byte 255 and then 300 as a uint16 (0x2C 0x01), three bytes
    // of prefix.
    if (n < 255) {
        *this << static_cast<uint8_t>(n);
    } else if (n < 65534) {
        *this << static_cast<uint8_t>(255) << static_cast<uint16_t>(n);
    } else {
        *this << static_cast<uint8_t>(255) << static_cast<uint16_t>(65535)
              << static_cast<uint32_t>(n);
    }
    Write(s.data(), n);
    return *this;
}

Archive& Archive::operator>>(std::string& s)
{
    uint8_t b;
    *this >> b;
    uint32_t n = b;
    if (b == 255) {
        uint16_t w;
        *this >> w;
        n = w;
        // The uint16 65535 marks that a uint32 length follows and replaces it.
        if (w == 65535) *this >> n;
    }
    // Bound the claimed length by what is there before allocating.
    if (n > Remaining()) {
        // Leaves the file at its end as Read does, so nothing more is read after a bad length.
        file_.Seek(file_.GetLength());
        throw ArchiveError(ArchiveError::EndOfFile, "archive: string past the end");
    }
    s.resize(n);
    if (n) Read(s.data(), n);
    return *this;
}
