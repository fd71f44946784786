#include "platform/MemFile.h"

#include <algorithm>
#include <cstdlib>
#include <new>

MemFile::~MemFile() { Release(); }

void MemFile::Release()
{
    if (attached_.empty()) std::free(buf_);
    std::vector<uint8_t>().swap(attached_);
    buf_ = nullptr;
    cap_ = len_ = pos_ = 0;
    src_ = nullptr;
}

void MemFile::Reserve(size_t n)
{
    if (n <= cap_) return;
    if (!attached_.empty()) {
        // Written past the bytes taken over: from here on the buffer is our own.
        void* own = std::malloc(n);
        if (!own) throw std::bad_alloc();
        std::memcpy(own, buf_, len_);
        std::vector<uint8_t>().swap(attached_);
        buf_ = static_cast<uint8_t*>(own);
        cap_ = n;
        return;
    }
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

// The bytes drawn from a source are kept in the vector it appends to.
void MemFile::Pull(size_t need)
{
    need = std::min(need, src_->Length());
    if (need <= len_) return;
    if (attached_.empty() && buf_) {
        attached_.assign(buf_, buf_ + len_);
        std::free(buf_);
        buf_ = nullptr;
    }
    attached_.resize(len_);
    // Should the source fail part-way, the file still holds what it held.
    buf_ = attached_.empty() ? nullptr : attached_.data();
    cap_ = attached_.size();
    src_->More(attached_, need);
    len_ = std::min(attached_.size(), src_->Length());
    buf_ = attached_.empty() ? nullptr : attached_.data();
    cap_ = attached_.size();
}

void MemFile::Attach(std::vector<uint8_t> bytes)
{
    Release();
    if (bytes.empty()) return;
    attached_ = std::move(bytes);
    buf_ = attached_.data();
    cap_ = len_ = attached_.size();
}

std::vector<uint8_t> MemFile::Detach()
{
    std::vector<uint8_t> bytes = Bytes();
    Release();
    return bytes;
}
