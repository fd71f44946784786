// Memory blocks of a few sizes, kept in free lists by size for reuse.
//
// A document of tens of thousands of objects allocates and frees them by the thousand: each
// snapshot of the undo history, each open and each save copies the whole tree. The objects
// are a kilobyte or two, beyond the sizes the system allocator keeps in its per-thread
// caches, so every free is sorted into its lists of large chunks, which walk the chunks of
// other sizes; with a heap of many objects that walk made a snapshot ten times slower per
// object at 10,000 objects than at 1,000. A block here is taken from and given back to a
// list of its own size at a constant cost. Blocks are never returned to the system; they
// serve the next document.
#pragma once

#include <cstddef>

namespace blockpool {

// Blocks up to this size come from the pool; larger ones from operator new.
constexpr size_t kMaxBlock = 4096;

// A block of at least n bytes, aligned for any object; throws std::bad_alloc.
void* Allocate(size_t n);
// Gives back a block that Allocate(n) returned, with the same n.
void Free(void* p, size_t n) noexcept;

} // namespace blockpool
