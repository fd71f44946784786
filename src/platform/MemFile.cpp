#include "platform/MemFile.h"

#include <algorithm>

void MemFile::Grow(size_t need) { buf_.resize(std::max(need, 2 * buf_.size())); }

void MemFile::Attach(std::vector<uint8_t> bytes)
{
    buf_ = std::move(bytes);
    len_ = buf_.size();
    pos_ = 0;
}

std::vector<uint8_t> MemFile::Detach()
{
    buf_.resize(len_);
    len_ = pos_ = 0;
    return std::move(buf_);
}
