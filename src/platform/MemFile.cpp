#include "platform/MemFile.h"

#include <algorithm>
#include <cstdlib>
#include <new>

MemFile::~MemFile() { Release(); }

void MemFile::Release()
{
    std::free(buf_);
    buf_ = nullptr;
    cap_ = len_ = pos_ = 0;
}

void MemFile::Reserve(size_t n)
{
    if (n <= cap_) return;
    void* grown = std::realloc(buf_, n);
    if (!grown) throw std::bad_alloc();
    buf_ = static_cast<uint8_t*>(grown);
    cap_ = n;
}

void MemFile::Grow(size_t need)
{
    if (need < pos_) throw std::bad_alloc();  // the size wrapped around
    Reserve(std::max({need, 2 * cap_, size_t(256)}));
}

void MemFile::Attach(const std::vector<uint8_t>& bytes)
{
    Release();
    Reserve(bytes.size());
    if (!bytes.empty()) std::memcpy(buf_, bytes.data(), bytes.size());
    len_ = bytes.size();
}

std::vector<uint8_t> MemFile::Detach()
{
    std::vector<uint8_t> bytes = Bytes();
    Release();
    return bytes;
}
