#include "platform/ThreadPool.h"

#include "platform/CpuBudget.h"

#include <algorithm>
#include <cstdlib>

#include <pthread.h>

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

ThreadPool::ThreadPool()
{
    SetThreads(ThreadsFromEnvironment());
    pthread_atfork(&ThreadPool::BeforeFork, &ThreadPool::AfterForkInParent, &ThreadPool::AfterForkInChild);
}

void ThreadPool::BeforeFork()
{
    ThreadPool& p = Get();
    p.start_.lock();
    p.mu_.lock();
}

void ThreadPool::AfterForkInParent()
{
    ThreadPool& p = Get();
    p.mu_.unlock();
    p.start_.unlock();
}

void ThreadPool::AfterForkInChild()
{
    ThreadPool& p = Get();
    // The handles are of the parent's threads: let go of unjoined (kept, never destroyed).
    const auto* kept = new std::vector<std::thread>(std::move(p.workers_));
    (void)kept;
    p.workers_.clear();
    p.started_.store(0);
    p.sleeping_.store(0);
    p.mu_.unlock();
    p.start_.unlock();
}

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

// Threads for a call: at most one per grain; when that needs workers that sleep, only as
// many more than the watching ones as the items fill pieces of wakeGrain.
int ThreadPool::SharesFor(int64_t n, int64_t grain, int64_t wakeGrain) const
{
    const int64_t most = std::max<int64_t>(1, n / std::max<int64_t>(grain, 1));
    const int shares = int(std::min<int64_t>(threads_, most));
    if (shares < 2 || wakeGrain <= grain) return shares;
    const int watching = std::max(0, started_.load(std::memory_order_relaxed) - sleeping_.load(std::memory_order_relaxed));
    if (shares - 1 <= watching) return shares;
    const int worth = int(std::min<int64_t>(shares, std::max<int64_t>(1, n / wakeGrain)));
    return std::max(watching + 1, worth);
}

void ThreadPool::Run(int64_t n, int64_t grain, int64_t wakeGrain, PieceFn fn, const void* ctx)
{
    if (n <= 0) return;
    const int shares = tInsideCall ? 1 : SharesFor(n, grain, wakeGrain);
    Slot* slot = shares < 2 ? nullptr : TakeSlot();
    if (!slot) {
        fn(ctx, 0, n);
        return;
    }
    // Rows split finer than the threads: a thread held up by the system holds up a small
    // piece only, and the others take the rest.
    const int64_t most = std::max<int64_t>(1, n / std::max<int64_t>(grain, 1));
    const int64_t split = wakeGrain > grain ? int64_t(shares) * kPiecesPerThread : shares;
    const int pieces = int(std::min<int64_t>({split, most, int64_t(kPieceMask)}));
    Job job{fn, ctx, n, pieces, shares - 1};
    if (started_.load(std::memory_order_acquire) < job.helpers) Start(job.helpers);
    Publish(*slot, job);
    tInsideCall = true;
    Work(*slot, false);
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
// woken only as many as may help.
void ThreadPool::Publish(Slot& slot, Job& job)
{
    slot.done.store(0, std::memory_order_relaxed);
    slot.job.store(&job, std::memory_order_relaxed);
    slot.helpers.store(job.helpers, std::memory_order_relaxed);
    const uint64_t number = ++slot.calls & ((uint64_t(1) << (64 - 3 * kPieceBits)) - 1);
    slot.ticket.store(number << (3 * kPieceBits) | uint64_t(job.pieces) << kPieceBits, std::memory_order_release);
    generation_.fetch_add(1);
    const int asleep = sleeping_.load();
    if (asleep == 0) return;
    std::lock_guard lk(mu_);
    if (asleep >= job.helpers)
        wake_.notify_all();
    else
        for (int i = 0; i < job.helpers; i++) wake_.notify_one();
}

// Every piece has been claimed when the caller's own Work returns; the caller waits for the
// pieces still running elsewhere, and for nothing else.
void ThreadPool::Finish(Slot& slot, const Job& job)
{
    AwaitValue(slot.done, [&](int d) { return d == job.pieces; });
    slot.job.store(nullptr, std::memory_order_relaxed);
    slot.taken.store(false, std::memory_order_release);
}

// Takes the next piece of the slot's call, if one is left; a worker that has no piece of
// the call yet takes one only while fewer workers than the call's helpers have. joined is
// the number (plus one) of the call the worker took a piece of last.
bool ThreadPool::Claim(Slot& slot, bool worker, uint64_t& joined, Job*& job, int& piece)
{
    uint64_t t = slot.ticket.load(std::memory_order_acquire);
    for (;;) {
        const int next = int(t & kPieceMask), pieces = int((t >> kPieceBits) & kPieceMask);
        if (next >= pieces) return false;
        const uint64_t number = t >> (3 * kPieceBits);
        const bool joins = worker && joined != number + 1;
        uint64_t want = t + 1;
        if (joins) {
            const int helpers = int((t >> (2 * kPieceBits)) & kPieceMask);
            if (helpers >= slot.helpers.load(std::memory_order_relaxed)) return false;
            want += uint64_t(1) << (2 * kPieceBits);
        }
        if (slot.ticket.compare_exchange_weak(t, want, std::memory_order_acq_rel, std::memory_order_acquire)) {
            piece = next;
            job = slot.job.load(std::memory_order_relaxed);
            if (joins) joined = number + 1;
            return true;
        }
    }
}

void ThreadPool::Work(Slot& slot, bool worker)
{
    Job* job = nullptr;
    uint64_t joined = 0;
    for (int i; Claim(slot, worker, joined, job, i);) {
        const int pieces = job->pieces;
        job->fn(job->ctx, job->n * i / pieces, job->n * (i + 1) / pieces);
        // The job may be gone once the count is full; the slot outlives the notice.
        if (slot.done.fetch_add(1, std::memory_order_acq_rel) + 1 == pieces) slot.done.notify_all();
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
    for (Slot& s : slots_) Work(s, true);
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
