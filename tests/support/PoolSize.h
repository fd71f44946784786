// Sets the number of pixel threads for the life of the object and puts the old one back.
#pragma once

#include "platform/ThreadPool.h"

class PoolSize {
public:
    explicit PoolSize(int n) : old_(ThreadPool::Get().Threads()) { ThreadPool::Get().SetThreads(n); }
    ~PoolSize() { ThreadPool::Get().SetThreads(old_); }
    PoolSize(const PoolSize&) = delete;
    PoolSize& operator=(const PoolSize&) = delete;

private:
    int old_;
};
