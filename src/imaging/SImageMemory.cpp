#include "imaging/SImageMemory.h"

#include "platform/ThreadPool.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// The header keeps the alignment malloc gives, to the cache line.
constexpr size_t kHeader = 64;
// Smaller buffers come from the heap's own free lists and are not worth keeping.
constexpr size_t kKeepMin = size_t(1) << 20;
// The most the kept buffers hold together: beyond it a freed buffer goes back to the system,
// so that buffers kept unused never add more than this to the memory.
constexpr size_t kKeepMost = size_t(24) << 20;
// Cleared in pieces of this many bytes on the pixel threads.
constexpr size_t kClearPiece = size_t(1) << 18;

struct Kept {
    unsigned char* base;
    size_t bytes;
};

// The kept buffers; the count of live scopes.
struct Keeper {
    std::mutex mu;
    int scopes = 0;
    std::vector<Kept> kept;
    size_t keptBytes = 0;

    void ReleaseAll() { ReleaseSmaller(SIZE_MAX); }
    void ReleaseSmaller(size_t bytes)
    {
        auto small = std::partition(kept.begin(), kept.end(), [&](const Kept& k) { return k.bytes >= bytes; });
        for (auto it = small; it != kept.end(); ++it) {
            keptBytes -= it->bytes;
            std::free(it->base);
        }
        kept.erase(small, kept.end());
    }
};

Keeper& TheKeeper()
{
    static Keeper k;
    return k;
}

size_t& SizeOf(unsigned char* base) { return *reinterpret_cast<size_t*>(base); }

void Clear(unsigned char* p, size_t bytes)
{
    const int64_t pieces = int64_t((bytes + kClearPiece - 1) / kClearPiece);
    ThreadPool::Get().For(pieces, 1, [&](int64_t b, int64_t e) {
        const size_t from = size_t(b) * kClearPiece, to = std::min(bytes, size_t(e) * kClearPiece);
        std::memset(p + from, 0, to - from);
    });
}

// The smallest kept buffer of at least bytes and at most twice that; null when none. Kept
// buffers too small for the request go back to the system: the drawing's images are growing,
// and holding them beside the new one would add to the memory at its most.
unsigned char* TakeKept(size_t bytes)
{
    Keeper& k = TheKeeper();
    std::lock_guard lock(k.mu);
    if (k.scopes == 0 || k.kept.empty()) return nullptr;
    auto best = k.kept.end();
    for (auto it = k.kept.begin(); it != k.kept.end(); ++it)
        if (it->bytes >= bytes && it->bytes / 2 <= bytes && (best == k.kept.end() || it->bytes < best->bytes)) best = it;
    if (best == k.kept.end()) {
        k.ReleaseSmaller(bytes);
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
        if (k.scopes > 0 && k.keptBytes + SizeOf(base) <= kKeepMost) {
            k.kept.push_back({base, SizeOf(base)});
            k.keptBytes += SizeOf(base);
            return;
        }
    }
    std::free(base);
}

SImageMemory::KeepScope::KeepScope()
{
    Keeper& k = TheKeeper();
    std::lock_guard lock(k.mu);
    k.scopes++;
}

SImageMemory::KeepScope::~KeepScope()
{
    Keeper& k = TheKeeper();
    std::lock_guard lock(k.mu);
    if (--k.scopes == 0) k.ReleaseAll();
}
