#include "platform/MemFile.h"

#include <cstring>

size_t MemFile::Read(void* dst, size_t n)
{
    if (n > Remaining()) n = Remaining();
    if (n) std::memcpy(dst, buf_.data() + pos_, n);
    pos_ += n;
    return n;
}

void MemFile::Write(const void* src, size_t n)
{
    if (!n) return;
    if (pos_ + n > buf_.size()) buf_.resize(pos_ + n);
    std::memcpy(buf_.data() + pos_, src, n);
    pos_ += n;
}

void MemFile::Attach(std::vector<uint8_t> bytes)
{
    buf_ = std::move(bytes);
    pos_ = 0;
}

std::vector<uint8_t> MemFile::Detach()
{
    pos_ = 0;
    return std::move(buf_);
}
