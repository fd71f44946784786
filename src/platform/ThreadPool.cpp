#include "platform/ThreadPool.h"

#include "platform/CpuBudget.h"

#include <algorithm>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

// Set on the pool's own threads and on a caller while its call runs: a call made from there
// runs inline instead of waiting on the pool it is part of.
thread_local bool tInsideCall = false;

int ThreadsFromEnvironment()
{
    if (const char* v = std::getenv("QUILLANE_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(v, &end, 10);
        if (end != v && *end == '\0' && n > 0) return int(std::min(n, 256L));
    }
    return 0;
}

// One step of a busy wait: a hint to the processor that the core may go to its other
// hyperthread. The wait never gives up its time slice (sched_yield): on a loaded machine that
// is a system call per step that buys nothing, since a waiter sleeps after kSpin anyway.
inline void Relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Spins on value until pred holds or kSpin has passed, then sleeps on it (a futex on Linux)
// until pred holds; whoever changes value so that pred may hold notifies it.
template <class T, class Pred>
void AwaitValue(const std::atomic<T>& value, Pred pred)
{
    const Clock::time_point until = Clock::now() + ThreadPool::kSpin;
    for (unsigned step = 1;; step++) {
        if (pred(value.load(std::memory_order_acquire))) return;
        if (step % 64 == 0 && Clock::now() > until) break;
        Relax();
    }
    for (T v; !pred(v = value.load(std::memory_order_acquire));) value.wait(v, std::memory_order_acquire);
}

} // namespace

ThreadPool& ThreadPool::Get()
{
    static ThreadPool pool;
    return pool;
}

ThreadPool::ThreadPool() { SetThreads(ThreadsFromEnvironment()); }

ThreadPool::~ThreadPool()
{
    {
        std::lock_guard lk(mu_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void ThreadPool::SetThreads(int n)
{
    std::lock_guard lk(start_);
    threads_ = n > 0 ? std::min(n, 256) : std::min(UsableCores(), 256);
}

// Workers are started when a call first needs them and kept to the end; callers on two
// threads may ask at once. A worker starts from the generation before the call that started
// it is handed out, so that it takes pieces of that call however late its thread first runs.
void ThreadPool::Start(int workers)
{
    std::lock_guard lk(start_);
    const uint64_t before = generation_.load();
    while (int(workers_.size()) < workers) workers_.emplace_back([this, before] { Worker(before); });
    started_.store(int(workers_.size()), std::memory_order_release);
}

void ThreadPool::Run(int64_t n, int64_t grain, PieceFn fn, const void* ctx)
{
    if (n <= 0) return;
    const int64_t most = std::max<int64_t>(1, n / std::max<int64_t>(grain, 1));
    const int pieces = int(std::min<int64_t>(threads_, most));
    Slot* slot = pieces < 2 || tInsideCall ? nullptr : TakeSlot();
    if (!slot) {
        fn(ctx, 0, n);
        return;
    }
    Job job{fn, ctx, n, pieces};
    if (started_.load(std::memory_order_acquire) < pieces - 1) Start(pieces - 1);
    Publish(*slot, job);
    tInsideCall = true;
    Work(job);
    tInsideCall = false;
    Finish(*slot, job);
}

ThreadPool::Slot* ThreadPool::TakeSlot()
{
    for (Slot& s : slots_) {
        bool free = false;
        if (!s.taken.load(std::memory_order_relaxed) && s.taken.compare_exchange_strong(free, true)) return &s;
    }
    return nullptr;
}

// Hands the call out: watching workers see the new generation at once; sleeping ones are
// woken only as many as there are pieces left for them.
void ThreadPool::Publish(Slot& slot, Job& job)
{
    slot.job.store(&job);
    generation_.fetch_add(1);
    const int asleep = sleeping_.load();
    if (asleep == 0) return;
    std::lock_guard lk(mu_);
    if (asleep >= job.pieces - 1)
        wake_.notify_all();
    else
        for (int i = 1; i < job.pieces; i++) wake_.notify_one();
}

// Every piece has been taken when the caller's own Work returns. The job lives on the
// caller's stack, so after it is withdrawn the caller waits for the last piece and for every
// worker that may still have read its address; only then may another call take the slot.
void ThreadPool::Finish(Slot& slot, Job& job)
{
    slot.job.store(nullptr);
    AwaitValue(job.done, [&](int d) { return d == job.pieces; });
    AwaitValue(slot.busy, [](int b) { return b == 0; });
    slot.taken.store(false, std::memory_order_release);
}

void ThreadPool::Work(Job& job)
{
    for (int i; (i = job.next.fetch_add(1)) < job.pieces;) {
        job.fn(job.ctx, job.n * i / job.pieces, job.n * (i + 1) / job.pieces);
        // The job outlives this notice: its caller waits for the slot's workers before it returns.
        if (job.done.fetch_add(1, std::memory_order_acq_rel) + 1 == job.pieces) job.done.notify_all();
    }
}

// Waits until a call after generation seen is handed out (or the pool stops) and returns
// its generation.
uint64_t ThreadPool::AwaitCall(uint64_t seen)
{
    const Clock::time_point until = Clock::now() + kSpin;
    for (unsigned step = 1;; step++) {
        const uint64_t g = generation_.load();
        if (g != seen || stop_) return g;
        if (step % 64 == 0 && Clock::now() > until) break;
        Relax();
    }
    std::unique_lock lk(mu_);
    sleeping_++;
    uint64_t g = seen;
    // sleeping_ is counted before the generation is looked at again, so a call handed out
    // meanwhile either is seen here or finds this worker asleep and wakes it.
    wake_.wait(lk, [&] { return stop_ || (g = generation_.load()) != seen; });
    sleeping_--;
    return g;
}

// Takes pieces of every open call that has some left. A call handed out after its slot was
// looked at has moved the generation on, so the worker's next AwaitCall returns at once.
void ThreadPool::WorkOnOpenCalls()
{
    for (Slot& s : slots_) {
        // Counted before the address is read: Finish waits for this worker if it read it.
        s.busy++;
        Job* job = s.job.load();
        if (job && job->next.load(std::memory_order_relaxed) < job->pieces) Work(*job);
        if (s.busy.fetch_sub(1) == 1) s.busy.notify_all();
    }
}

void ThreadPool::Worker(uint64_t seen)
{
    tInsideCall = true;
    while (!stop_) {
        seen = AwaitCall(seen);
        if (stop_) return;
        WorkOnOpenCalls();
    }
}
