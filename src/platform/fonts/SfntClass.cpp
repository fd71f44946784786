/*
 * Finds where the face's table directory starts, following a collection header to the face's
 * entry, then scans that directory for the OS/2 table and reads its family class and first PANOSE
 * digit. IsPictureFace opens the file, calls FaceStart and then ReadClass, and tests the two
 * values read.
 */
#include "platform/fonts/SfntClass.h"

#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

struct FileClose {
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileClose>;

// Big-endian bytes at offset `at`; false when the file ends first.
bool ReadAt(FILE* f, long at, unsigned char* out, size_t n)
{
    // A failed seek or a short read both give false.
    return std::fseek(f, at, SEEK_SET) == 0 && std::fread(out, 1, n, f) == n;
}

uint32_t Be(const unsigned char* p, int bytes)
{
    uint32_t v = 0;
    // For example, bytes 01 02 give 0x0102.
    for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
    return v;
}

// Where the face's table directory starts: in a collection, its entry of the header's list.
bool FaceStart(FILE* f, int index, long& start)
{
    unsigned char head[12];
    if (!ReadAt(f, 0, head, sizeof head)) return false;
    start = 0;
    // A single-face file has its directory at offset 0, whatever the index.
    if (Be(head, 4) != 0x74746366) return true;  // 'ttcf'
    const uint32_t faces = Be(head + 8, 4);
    if (index < 0 || uint32_t(index) >= faces) return false;
    unsigned char entry[4];
    // The offsets list starts at byte 12, four bytes per face.
    if (!ReadAt(f, 12 + 4L * index, entry, sizeof entry)) return false;
    start = long(Be(entry, 4));
    return true;
}

// The OS/2 table's family class (bytes 30-31) and first PANOSE digit (byte 32).
bool ReadClass(FILE* f, long start, int& familyClass, int& panoseFamily)
{
    unsigned char dir[6];
    if (!ReadAt(f, start, dir, sizeof dir)) return false;
    const uint32_t tables = Be(dir + 4, 2);
    for (uint32_t i = 0; i < tables; ++i) {
        unsigned char rec[16];
        // Records are 16 bytes from byte 12 of the directory: tag, checksum, offset at 8, length
        // at 12.
        if (!ReadAt(f, start + 12 + 16L * i, rec, sizeof rec)) return false;
        if (Be(rec, 4) != 0x4F532F32) continue;  // 'OS/2'
        unsigned char os2[33];
        // An OS/2 table shorter than 33 bytes gives false.
        if (Be(rec + 12, 4) < sizeof os2 || !ReadAt(f, long(Be(rec + 8, 4)), os2, sizeof os2)) return false;
        familyClass = int(Be(os2 + 30, 2));
        panoseFamily = os2[32];
        return true;
    }
    return false;
}

constexpr int kSymbolicClass = 12;
constexpr int kPictorialPanose = 5;

}  // namespace

bool IsPictureFace(const std::string& file, int index)
{
    FilePtr f(std::fopen(file.c_str(), "rb"));
    long start = 0;
    int familyClass = 0, panoseFamily = 0;
    // The mask drops the named-instance bits.
    if (!f || !FaceStart(f.get(), index & 0xFFFF, start) || !ReadClass(f.get(), start, familyClass, panoseFamily))
        return false;
    // The class's high byte is the class and the low byte its subclass, so 0x0C03 >> 8 gives 12.
    return (familyClass >> 8) == kSymbolicClass || panoseFamily == kPictorialPanose;
}
