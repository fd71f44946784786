#include "platform/MemFile.h"

#include <algorithm>

void MemFile::Grow(size_t need) { buf_.resize(std::max(need, 2 * buf_.size())); }

void MemFile::Pull(size_t need)
{
    need = std::min(need, src_->Length());
    if (need <= len_) return;
    buf_.resize(len_);
    src_->More(buf_, need);
    len_ = std::min(buf_.size(), src_->Length());
}

void MemFile::Attach(std::vector<uint8_t> bytes)
{
    buf_ = std::move(bytes);
    len_ = buf_.size();
    pos_ = 0;
    src_ = nullptr;
}

std::vector<uint8_t> MemFile::Detach()
{
    buf_.resize(len_);
    len_ = pos_ = 0;
    src_ = nullptr;
    return std::move(buf_);
}
