#include "platform/BlockPool.h"

#include <mutex>
#include <new>
#include <vector>

namespace blockpool {
namespace {

// Sizes are rounded up to a multiple of kGrain; each class has its own list.
constexpr size_t kGrain = 64;
constexpr size_t kClasses = kMaxBlock / kGrain;
// Blocks are carved from slabs of about this many bytes.
constexpr size_t kSlabBytes = size_t(1) << 16;

struct FreeBlock {
    FreeBlock* next;
};

class Pool {
public:
    void* Take(size_t cls)
    {
        std::lock_guard lk(mu_);
        if (!free_[cls]) Carve(cls);
        FreeBlock* b = free_[cls];
        free_[cls] = b->next;
        return b;
    }
    void Give(void* p, size_t cls) noexcept
    {
        std::lock_guard lk(mu_);
        FreeBlock* b = static_cast<FreeBlock*>(p);
        b->next = free_[cls];
        free_[cls] = b;
    }

private:
    // A slab of blocks of class cls, all put on its list (which is empty).
    void Carve(size_t cls)
    {
        const size_t size = (cls + 1) * kGrain, count = kSlabBytes / size;
        slabs_.reserve(slabs_.size() + 1);
        char* slab = static_cast<char*>(::operator new(size * count));
        slabs_.push_back(slab);
        for (size_t i = count; i-- > 0;) {
            FreeBlock* b = reinterpret_cast<FreeBlock*>(slab + i * size);
            b->next = free_[cls];
            free_[cls] = b;
        }
    }

    std::mutex mu_;
    FreeBlock* free_[kClasses] = {};
    std::vector<char*> slabs_;  // kept for the life of the process
};

Pool& ThePool()
{
    // Never destroyed: objects of static documents may be freed after static destructors run.
    static Pool* pool = new Pool;
    return *pool;
}

size_t ClassOf(size_t n) { return n == 0 ? 0 : (n - 1) / kGrain; }

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer finds a use after free only in blocks of its own allocator.
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

} // namespace

void* Allocate(size_t n)
{
    if (!kPooled || n > kMaxBlock) return ::operator new(n);
    return ThePool().Take(ClassOf(n));
}

void Free(void* p, size_t n) noexcept
{
    if (!p) return;
    if (!kPooled || n > kMaxBlock) {
        ::operator delete(p);
        return;
    }
    ThePool().Give(p, ClassOf(n));
}

} // namespace blockpool
