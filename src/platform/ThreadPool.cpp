#include "platform/ThreadPool.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Set on the pool's own threads and on a caller while its call runs: a call made from there
// runs inline instead of waiting on the pool it is part of.
thread_local bool tInsideCall = false;

int CoreCount()
{
    const unsigned n = std::thread::hardware_concurrency();
    return n ? int(std::min(n, 256u)) : 1;
}

int ThreadsFromEnvironment()
{
    if (const char* v = std::getenv("QUILLANE_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(v, &end, 10);
        if (end != v && *end == '\0' && n > 0) return int(std::min(n, 256L));
    }
    return 0;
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
    std::lock_guard call(submit_);
    threads_ = n > 0 ? std::min(n, 256) : CoreCount();
}

// Workers are started when a call first needs them and kept to the end.
void ThreadPool::Start(int workers)
{
    while (int(workers_.size()) < workers) workers_.emplace_back([this] { Worker(); });
}

void ThreadPool::Run(int64_t n, int64_t grain, PieceFn fn, const void* ctx)
{
    if (n <= 0) return;
    const int64_t most = std::max<int64_t>(1, n / std::max<int64_t>(grain, 1));
    const int pieces = int(std::min<int64_t>(threads_, most));
    std::unique_lock call(submit_, std::defer_lock);
    if (pieces < 2 || tInsideCall || !call.try_lock()) {
        fn(ctx, 0, n);
        return;
    }
    Job job{fn, ctx, n, pieces};
    {
        std::lock_guard lk(mu_);
        Start(pieces - 1);
        job_ = &job;
        generation_++;
    }
    wake_.notify_all();
    tInsideCall = true;
    Work(job);
    tInsideCall = false;
    std::unique_lock lk(mu_);
    // The job lives on this stack: no worker may still hold it when the call returns.
    finished_.wait(lk, [&] { return job.done == job.pieces && busy_ == 0; });
    job_ = nullptr;
}

void ThreadPool::Work(Job& job)
{
    for (;;) {
        int i;
        {
            std::lock_guard lk(mu_);
            if (job.next == job.pieces) return;
            i = job.next++;
        }
        job.fn(job.ctx, job.n * i / job.pieces, job.n * (i + 1) / job.pieces);
        std::lock_guard lk(mu_);
        if (++job.done == job.pieces) finished_.notify_all();
    }
}

void ThreadPool::Worker()
{
    tInsideCall = true;
    uint64_t seen = 0;
    std::unique_lock lk(mu_);
    for (;;) {
        wake_.wait(lk, [&] { return stop_ || generation_ != seen; });
        if (stop_) return;
        seen = generation_;
        Job* job = job_;
        if (!job) continue;
        busy_++;
        lk.unlock();
        Work(*job);
        lk.lock();
        if (--busy_ == 0) finished_.notify_all();
    }
}
