// The pixel memory of images and masks. Every buffer carries its size in a small header, so
// that a buffer freed while a KeepScope lives can be kept and handed to the next image that
// fits in it.
//
// A large export draws each piece into fresh images for every object, frees them all, and
// makes them again for the next piece. Fresh memory of that size comes straight from the
// system: each page faults in on first touch, twice when it is read before it is written (as
// compositing does), and every such fault and every unmapping flushes the other cores' page
// tables. That was a quarter of a large export's time. Kept buffers are cleared instead, on
// the pixel threads, and only where the image asks to be cleared.
//
// A kept buffer serves a request of at least half its size; a request that none serves first
// returns kept buffers too small for it to the system, as many as the fresh one needs room for
// among the kept, so that buffers the drawing has outgrown are not held beside it; and the kept
// buffers never hold more together than the live scopes allow: a few tens of megabytes for the
// program's own drawing, more while an export draws pieces whose images together are larger.
#pragma once

#include <cstddef>

namespace SImageMemory {

// Pixel memory of bytes, cleared to zero when zero is set; null when it cannot be had.
// Released with Free, never with std::free.
void* Alloc(size_t bytes, bool zero);
// Frees or keeps memory from Alloc; null is ignored.
void Free(void* p);
// Memory from Alloc made at least bytes long, its bytes kept; what is added is not cleared.
// A large buffer grows where it lies or is moved by the system's page tables, without a
// copy, so that a large picture is never held twice to grow it. Null when the memory cannot
// be had; p is then still valid.
void* Grow(void* p, size_t bytes);

// What the kept buffers may hold together while only scopes of the default size live.
constexpr size_t kKeepDefault = size_t(24) << 20;

// While one lives, large freed buffers are kept for reuse, up to the most bytes that any live
// scope allows; a scope that ends returns what the others do not allow, the last all of it.
class KeepScope {
public:
    explicit KeepScope(size_t most = kKeepDefault);
    ~KeepScope();
    KeepScope(const KeepScope&) = delete;
    KeepScope& operator=(const KeepScope&) = delete;

private:
    size_t most_;
};

// What the kept buffers hold now, for the export's memory checks.
size_t KeptBytes();

}  // namespace SImageMemory
