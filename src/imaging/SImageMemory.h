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
// returns the kept buffers too small for it to the system, so that buffers the drawing has
// outgrown are not held beside the fresh one; and the kept buffers never hold more than a
// few tens of megabytes together.
#pragma once

#include <cstddef>

namespace SImageMemory {

// Pixel memory of bytes, cleared to zero when zero is set; null when it cannot be had.
// Released with Free, never with std::free.
void* Alloc(size_t bytes, bool zero);
// Frees or keeps memory from Alloc; null is ignored.
void Free(void* p);

// While one lives, large freed buffers are kept for reuse; the last to end returns them.
class KeepScope {
public:
    KeepScope();
    ~KeepScope();
    KeepScope(const KeepScope&) = delete;
    KeepScope& operator=(const KeepScope&) = delete;
};

}  // namespace SImageMemory
