// The pixel workers: a fixed set of threads, one per core the process may use, that the heavy image kernels and
// drawing steps hand pieces of their rows to. Only the calls here run on them, and the caller
// waits until every piece is done, so the program as a whole still runs on its one thread and
// nothing outside the pixels of the call is shared.
//
// Pieces are consecutive, disjoint ranges; a kernel whose rows do not depend on each other
// gives the same bytes however its rows are split, which the tests check by running with one
// thread and with several.
//
// A frame makes hundreds of calls with short serial steps between them (an outline turned into
// a mask, a small blur). Waking a sleeping thread costs a system call and, on a virtual machine,
// an interrupt to another processor, which can cost more than the piece itself; so an idle
// worker first watches for the next call for a moment (kSpin) and only then sleeps on a
// condition, and the caller waits for its pieces the same way. The watch is short and never
// gives up the time slice in a loop: on a busy machine a spinning thread takes the core that a
// piece's thread (or another program) needs.
//
// A call's pieces are claimed through its slot, which outlives every call, never through the
// call's own record on the caller's stack: a worker that comes late, or is held up by the
// system before it looks, finds no piece left and leaves without the caller waiting for it.
// The caller waits only for the pieces others took.
//
// A few threads may call at once (kCallers): a banded export encodes one strip on a thread of
// its own while the program's thread draws the next, and each side's calls fill the cores the
// other's serial steps leave idle. The workers take pieces of whichever calls are open; a
// call's pieces are the same however many calls share the workers, so its result is too.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class ThreadPool {
public:
    // Work below this many pixels per piece costs less than handing it to a thread.
    static constexpr int64_t kMinPiecePixels = int64_t(1) << 15;
    // A worker that sleeps costs a system call and its core's wake-up to hand a piece to,
    // which only a piece of this many pixels is worth; smaller calls go to the workers still
    // watching and the caller.
    static constexpr int64_t kWakePiecePixels = int64_t(1) << 17;
    // How long an idle worker keeps watching for the next call before it sleeps.
    static constexpr std::chrono::microseconds kSpin{100};
    // Calls from different threads that share the workers at once; a further one runs whole
    // on its caller.
    static constexpr int kCallers = 4;

    // The pool of the process, made on first use. Its size comes from QUILLANE_THREADS when
    // that holds a positive number, one thread per usable core otherwise (UsableCores: the
    // affinity mask and the control group's CPU quota).
    static ThreadPool& Get();

    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;
    ~ThreadPool();

    // Threads that share a call, the caller included (at least 1).
    int Threads() const { return threads_; }
    // Sets that number; n <= 0 means one per usable core. Not during a call.
    void SetThreads(int n);

    // Runs fn(begin, end) over [0, n) split into at most Threads() consecutive pieces of at
    // least grain items, and returns when all are done. Calls from inside a piece, or while
    // kCallers other threads run calls, run whole on the calling thread.
    template <class Fn>
    void For(int64_t n, int64_t grain, const Fn& fn)
    {
        For(n, grain, grain, fn);
    }
    // The same, where a sleeping worker is woken only for wakeGrain items: the call runs on
    // fewer threads when the workers watching for calls are fewer than it could use and the
    // items do not fill the rest that much. Its items are split into up to kPiecesPerThread
    // pieces a thread, taken by whichever thread is free. For kernels whose result does not
    // depend on the split, as the split then depends on the workers' state.
    template <class Fn>
    void For(int64_t n, int64_t grain, int64_t wakeGrain, const Fn& fn)
    {
        Run(n, grain, wakeGrain, [](const void* f, int64_t b, int64_t e) { (*static_cast<const Fn*>(f))(b, e); }, &fn);
    }

private:
    using PieceFn = void (*)(const void* ctx, int64_t begin, int64_t end);
    struct Job {
        PieceFn fn;
        const void* ctx;
        int64_t n;
        int pieces;
        int helpers;  // workers that may take pieces besides the caller
    };
    // Pieces per thread of a row call (For with a wake grain).
    static constexpr int kPiecesPerThread = 4;

    // Where one open call stands. Its ticket holds the call's number, the workers that took
    // pieces of it, its pieces and the next piece to take (kPieceBits each but the number),
    // changed as a whole, so that a claim meant for an earlier call fails; the job's address
    // is read only with a piece claimed, which keeps the caller, and so the job, alive.
    static constexpr int kPieceBits = 10;
    static constexpr uint64_t kPieceMask = (uint64_t(1) << kPieceBits) - 1;
    struct alignas(64) Slot {
        std::atomic<bool> taken{false};  // by a caller, from before its job is out until it returns
        std::atomic<uint64_t> ticket{0};
        std::atomic<Job*> job{nullptr};
        std::atomic<int> done{0};     // pieces of the slot's call finished
        std::atomic<int> helpers{0};  // its job's helpers, readable before a piece is claimed
        uint64_t calls = 0;        // numbers the slot's calls; its caller's alone
    };

    ThreadPool();
    // A child forked while workers run has none of them and must not wait for them, nor for
    // a lock one of them held at the fork: the locks are held across the fork, and the child
    // starts workers of its own when a call needs them.
    static void BeforeFork();
    static void AfterForkInParent();
    static void AfterForkInChild();
    int SharesFor(int64_t n, int64_t grain, int64_t wakeGrain) const;
    void Run(int64_t n, int64_t grain, int64_t wakeGrain, PieceFn fn, const void* ctx);
    Slot* TakeSlot();
    void Publish(Slot& slot, Job& job);
    void Finish(Slot& slot, const Job& job);
    static bool Claim(Slot& slot, bool worker, uint64_t& joined, Job*& job, int& piece);
    static void Work(Slot& slot, bool worker);
    void Worker(uint64_t seen);
    void WorkOnOpenCalls();
    uint64_t AwaitCall(uint64_t seen);
    void Start(int workers);

    int threads_ = 1;
    std::mutex start_;  // starting workers and resizing
    Slot slots_[kCallers];
    std::atomic<int> started_{0};          // workers started, as far as callers need to know
    std::atomic<uint64_t> generation_{0};  // counts the calls handed out
    std::atomic<int> sleeping_{0};         // workers waiting on wake_
    std::atomic<bool> stop_{false};
    std::mutex mu_;  // guards the sleep on wake_
    std::condition_variable wake_;
    std::vector<std::thread> workers_;
};

// ThreadPool::Get().For over rows: pieces of at least kMinPiecePixels at rowPixels a row, and
// of kWakePiecePixels for a worker that must be woken.
template <class Fn>
void ParallelRows(int rows, int64_t rowPixels, const Fn& fn)
{
    const auto rowsOf = [&](int64_t pixels) { return rowPixels > 0 ? (pixels + rowPixels - 1) / rowPixels : rows; };
    ThreadPool::Get().For(rows, rowsOf(ThreadPool::kMinPiecePixels), rowsOf(ThreadPool::kWakePiecePixels),
                          [&](int64_t b, int64_t e) { fn(int(b), int(e)); });
}
