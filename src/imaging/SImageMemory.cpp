#include "imaging/SImageMemory.h"

#include "platform/ThreadPool.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <sys/mman.h>

namespace {

// The header keeps the alignment malloc gives, to the cache line.
constexpr size_t kHeader = 64;
// Smaller buffers come from the heap's own free lists and are not worth keeping; larger ones
// are mapped from the system directly.
constexpr size_t kKeepMin = size_t(1) << 20;
constexpr size_t kPage = 4096;
// Cleared in pieces of this many bytes on the pixel threads.
constexpr size_t kClearPiece = size_t(1) << 18;

size_t& SizeOf(unsigned char* base) { return *reinterpret_cast<size_t*>(base); }

// A large buffer is a mapping of its own rather than heap memory: the heap hands buffers below
// its own threshold (tens of megabytes) from the free memory of earlier ones, where a freed
// buffer that is not kept stays resident as a hole that only a buffer of its size fills again,
// and an export's assorted images and masks pile such holes up beside the kept buffers. A
// mapping goes back to the system when freed. It asks for huge pages, so that touching its
// pages the first time faults them in 2 MB at a time instead of 4 KB; fresh, it reads as zero.
size_t MappedLength(size_t bytes) { return (bytes + kHeader + kPage - 1) / kPage * kPage; }

unsigned char* MapLarge(size_t bytes)
{
    if (bytes > SIZE_MAX - kHeader - kPage) return nullptr;
    const size_t length = MappedLength(bytes);
    void* m = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
    ::madvise(m, length, MADV_HUGEPAGE);  // a hint only: without it the pages are small
#endif
    unsigned char* base = static_cast<unsigned char*>(m);
    SizeOf(base) = bytes;
    return base;
}

void Release(unsigned char* base)
{
    if (SizeOf(base) >= kKeepMin)
        ::munmap(base, MappedLength(SizeOf(base)));
    else
        std::free(base);
}

struct Kept {
    unsigned char* base;
    size_t bytes;
};

// The kept buffers; the figures of the live scopes. Beyond the largest figure a freed buffer
// goes back to the system, so that buffers kept unused never add more than it to the memory.
struct Keeper {
    std::mutex mu;
    std::vector<size_t> scopes;
    std::vector<Kept> kept;
    size_t keptBytes = 0;

    size_t Most() const { return scopes.empty() ? 0 : *std::max_element(scopes.begin(), scopes.end()); }

    // Returns kept buffers smaller than bytes, the smallest first, until the kept ones and
    // room beside them hold no more than the scopes allow; room SIZE_MAX returns them all.
    void ReleaseSmaller(size_t bytes, size_t room)
    {
        std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.bytes > b.bytes; });
        const size_t most = Most();
        while (!kept.empty() && kept.back().bytes < bytes && (room > most || keptBytes > most - room)) {
            keptBytes -= kept.back().bytes;
            Release(kept.back().base);
            kept.pop_back();
        }
    }
    void ReleaseAll() { ReleaseSmaller(SIZE_MAX, SIZE_MAX); }
    // Returns the largest kept buffers until the kept ones fit in what the scopes allow.
    void ReleaseOverMost()
    {
        std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.bytes < b.bytes; });
        while (!kept.empty() && keptBytes > Most()) {
            keptBytes -= kept.back().bytes;
            Release(kept.back().base);
            kept.pop_back();
        }
    }
};

Keeper& TheKeeper()
{
    static Keeper k;
    return k;
}

void Clear(unsigned char* p, size_t bytes)
{
    const int64_t pieces = int64_t((bytes + kClearPiece - 1) / kClearPiece);
    ThreadPool::Get().For(pieces, 1, [&](int64_t b, int64_t e) {
        const size_t from = size_t(b) * kClearPiece, to = std::min(bytes, size_t(e) * kClearPiece);
        std::memset(p + from, 0, to - from);
    });
}

// The smallest kept buffer of at least bytes and at most twice that; null when none. Kept
// buffers too small for the request then go back to the system, as many as the new one needs
// room for once it is freed: the drawing's images are growing, and holding them beside the new
// one would add to the memory at its most.
unsigned char* TakeKept(size_t bytes)
{
    Keeper& k = TheKeeper();
    std::lock_guard lock(k.mu);
    if (k.scopes.empty() || k.kept.empty()) return nullptr;
    auto best = k.kept.end();
    for (auto it = k.kept.begin(); it != k.kept.end(); ++it)
        if (it->bytes >= bytes && it->bytes / 2 <= bytes && (best == k.kept.end() || it->bytes < best->bytes)) best = it;
    if (best == k.kept.end()) {
        k.ReleaseSmaller(bytes, bytes);
        return nullptr;
    }
    unsigned char* base = best->base;
    k.keptBytes -= best->bytes;
    *best = k.kept.back();
    k.kept.pop_back();
    return base;
}

}  // namespace

void* SImageMemory::Alloc(size_t bytes, bool zero)
{
    if (bytes > SIZE_MAX - kHeader) return nullptr;
    if (bytes >= kKeepMin) {
        if (unsigned char* base = TakeKept(bytes)) {
            unsigned char* p = base + kHeader;
            if (zero) Clear(p, bytes);
            return p;
        }
        unsigned char* base = MapLarge(bytes);
        return base ? base + kHeader : nullptr;
    }
    unsigned char* base = static_cast<unsigned char*>(zero ? std::calloc(1, bytes + kHeader) : std::malloc(bytes + kHeader));
    if (!base) return nullptr;
    SizeOf(base) = bytes;
    return base + kHeader;
}

void SImageMemory::Free(void* p)
{
    if (!p) return;
    unsigned char* base = static_cast<unsigned char*>(p) - kHeader;
    if (SizeOf(base) >= kKeepMin) {
        Keeper& k = TheKeeper();
        std::lock_guard lock(k.mu);
        if (!k.scopes.empty() && k.keptBytes + SizeOf(base) <= k.Most()) {
            k.kept.push_back({base, SizeOf(base)});
            k.keptBytes += SizeOf(base);
            return;
        }
    }
    Release(base);
}

void* SImageMemory::Grow(void* p, size_t bytes)
{
    if (!p) return Alloc(bytes, false);
    unsigned char* base = static_cast<unsigned char*>(p) - kHeader;
    const size_t had = SizeOf(base);
    if (had >= bytes) return p;
    if (had >= kKeepMin) {
        if (bytes > SIZE_MAX - kHeader - kPage) return nullptr;
        void* m = ::mremap(base, MappedLength(had), MappedLength(bytes), MREMAP_MAYMOVE);
        if (m == MAP_FAILED) return nullptr;
        SizeOf(static_cast<unsigned char*>(m)) = bytes;
        return static_cast<unsigned char*>(m) + kHeader;
    }
    void* q = Alloc(bytes, false);
    if (!q) return nullptr;
    std::memcpy(q, p, had);
    Free(p);
    return q;
}

SImageMemory::KeepScope::KeepScope(size_t most) : most_(most)
{
    Keeper& k = TheKeeper();
    std::lock_guard lock(k.mu);
    k.scopes.push_back(most_);
}

SImageMemory::KeepScope::~KeepScope()
{
    Keeper& k = TheKeeper();
    std::lock_guard lock(k.mu);
    k.scopes.erase(std::find(k.scopes.begin(), k.scopes.end(), most_));
    if (k.scopes.empty())
        k.ReleaseAll();
    else
        k.ReleaseOverMost();
}

size_t SImageMemory::KeptBytes()
{
    Keeper& k = TheKeeper();
    std::lock_guard lock(k.mu);
    return k.keptBytes;
}
