// The worker pool: jobs that wait on other jobs finish however full the pool is.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/worker_pool.h"

namespace pel {
namespace {

// Runs `body` on a thread of its own and fails the whole test program if it has not finished
// within a generous time: a deadlocked pool cannot be unwound.
template <typename F>
void WithinDeadline(F body) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread runner([&] {
        body();
        done.set_value();
    });
    if (finished.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
        std::fprintf(stderr, "worker pool deadlocked: jobs still waiting after 120 s\n");
        std::fflush(stderr);
        std::abort();
    }
    runner.join();
}

// A tree of jobs: each one of depth > 0 submits `fanOut` children, waits for them and adds
// their sums to its own one.
int Tree(WorkerPool& pool, int depth, int fanOut, std::atomic<int>& ran) {
    ++ran;
    if (depth == 0) return 1;
    std::vector<Job<int>> children;
    for (int i = 0; i < fanOut; ++i)
        children.push_back(pool.Submit([&pool, depth, fanOut, &ran] { return Tree(pool, depth - 1, fanOut, ran); }));
    int sum = 1;
    for (auto& c : children) sum += c.Get();
    return sum;
}

TEST(WorkerPool, BlockingJobsFillingThePoolAndWaitingOnOtherJobsFinish) {
    for (int threads : {0, 1, 2, 4}) {
        WithinDeadline([threads] {
            WorkerPool pool(threads);
            std::atomic<int> ran{0};
            // Every worker is first taken by a parent that holds it until all workers are held:
            // from then on every job a parent waits for can only be run by a waiting thread.
            std::atomic<int> holding{0};
            const int parents = 12, held = std::max(1, pool.Threads());
            std::vector<Job<int>> jobs;
            for (int p = 0; p < parents; ++p)
                jobs.push_back(pool.Submit([&] {
                    if (holding.fetch_add(1) < held)
                        while (holding.load() < held) std::this_thread::yield();
                    return Tree(pool, 3, 3, ran);
                }));
            int total = 0;
            for (auto& j : jobs) total += j.Get();
            constexpr int kTreeSize = 1 + 3 + 9 + 27;
            EXPECT_EQ(total, parents * kTreeSize) << threads << " threads";
            EXPECT_EQ(ran.load(), parents * kTreeSize) << threads << " threads";
            EXPECT_EQ(pool.Queued(), 0u);
        });
    }
}

TEST(WorkerPool, AJobNoWorkerHasStartedRunsInTheThreadThatWaitsForIt) {
    WithinDeadline([] {
        // Two workers, both taken: A waits for B, which runs on the other worker and waits for
        // C; with no worker free, C runs in B's own thread, and A's wait for the running B blocks.
        WorkerPool pool(2);
        ASSERT_EQ(pool.Threads(), 2);
        std::atomic<bool> aStarted{false}, bQueued{false};
        std::thread::id bThread, cThread;
        Job<int> b;
        Job<int> a = pool.Submit([&] {
            aStarted = true;
            while (!bQueued) std::this_thread::yield();
            return b.Get() + 1;
        });
        b = pool.Submit([&] {
            bThread = std::this_thread::get_id();
            while (!aStarted) std::this_thread::yield();
            Job<int> c = pool.Submit([&] {
                cThread = std::this_thread::get_id();
                return 40;
            });
            return c.Get() + 1;
        });
        bQueued = true;
        EXPECT_EQ(a.Get(), 42);
        EXPECT_EQ(cThread, bThread);
    });
}

TEST(WorkerPool, WithNoThreadsJobsRunWhenWaitedForOrDroppedAndErrorsReachTheWaiter) {
    WorkerPool pool(0);
    EXPECT_EQ(pool.Threads(), 0);
    std::atomic<int> ran{0};
    Job<int> answer = pool.Submit([&] { return ++ran, 7; });
    EXPECT_FALSE(answer.Ready());
    EXPECT_EQ(pool.Queued(), 1u);
    EXPECT_EQ(answer.Get(), 7);
    {
        Job<void> dropped = pool.Submit([&] { ++ran; });
    }  // a handle that goes away waits for its job, as a future of std::async does
    EXPECT_EQ(ran.load(), 2);
    Job<int> failing = pool.Submit([]() -> int { throw std::runtime_error("no clip"); });
    EXPECT_THROW(failing.Get(), std::runtime_error);
    EXPECT_EQ(pool.Queued(), 0u);
}

TEST(WorkerPool, ReplacingTheThreadsRunsWhatIsQueuedAndKeepsTheirNumber) {
    WithinDeadline([] {
        WorkerPool pool(3);
        std::atomic<int> ran{0};
        std::vector<Job<void>> jobs;
        for (int i = 0; i < 50; ++i)
            jobs.push_back(pool.Submit([&] {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                ++ran;
            }));
        pool.ReplaceThreads();
        EXPECT_EQ(ran.load(), 50) << "the old threads ran the queue before they ended";
        EXPECT_EQ(pool.Threads(), 3);
        Job<std::thread::id> later = pool.Submit([] { return std::this_thread::get_id(); });
        for (int i = 0; i < 12000 && !later.Ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_NE(later.Get(), std::this_thread::get_id()) << "a new worker ran it";
    });
}

TEST(WorkerPool, TheSharedPoolHasAtLeastOneWorkerAndRunsJobsOffTheCallingThread) {
    WorkerPool& pool = WorkerPool::Shared();
    EXPECT_GE(pool.Threads(), 1);
    EXPECT_LE(pool.Threads(), WorkerPool::kMaxThreads);
    const std::thread::id here = std::this_thread::get_id();
    Job<std::thread::id> job = pool.Submit([] { return std::this_thread::get_id(); });
    // Wait until a worker has run it (without claiming it here), then read where it ran.
    for (int i = 0; i < 12000 && !job.Ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(job.Ready()) << "no worker ran the job within two minutes";
    EXPECT_NE(job.Get(), here);
}

}  // namespace
}  // namespace pel
