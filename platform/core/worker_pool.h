#pragma once
// One fixed pool of worker threads for all background work (sound clips, picture bands, shape
// textures). Threads are started once, sized from the machine, and never one per job: a
// browser build has a fixed number of threads to hand out, and a phone a few cores.
//
//     Job<AudioClipPtr> job = WorkerPool::Shared().Submit([] { return MakeClip(); });
//     ...
//     AudioClipPtr clip = job.Get();   // runs the job here if no worker has started it
//
// Waiting never deadlocks on a full pool: a wait first tries to take the awaited job itself
// and runs it on the waiting thread; only a job that a worker is already running is waited
// for. A job may submit jobs and wait for them: when every worker is busy with such waits the
// jobs they wait for are run by the waiters. A wait runs only the job it waits for, never an
// unrelated queued one: that one might wait, through other jobs, for the job whose wait it
// interrupted (below it on the same stack), which would never finish.
//
// A pool of 0 threads is allowed: every job then runs in the thread that waits for it. The
// pool's destructor runs what is still queued before it joins its threads.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace pel {

// A queued piece of work, run once by whoever claims it first (a worker or a waiter).
class PoolTask {
public:
    explicit PoolTask(std::function<void()> run) : run_(std::move(run)) {}
    // True for the one caller that gets to run it.
    bool Claim() { return !claimed_.exchange(true, std::memory_order_acq_rel); }
    bool Claimed() const { return claimed_.load(std::memory_order_acquire); }
    void Run() {
        std::function<void()> run = std::move(run_);
        run();
    }

private:
    std::atomic<bool> claimed_{false};
    std::function<void()> run_;
};

// A submitted job's result: one handle per job (move-only). Like a future of std::async, a
// handle that goes away waits for its job (running it, if nobody has started it), so a job
// never outlives what its handle's owner lent it. An empty Job (default-made) is not Valid.
template <typename T>
class Job {
public:
    Job() = default;
    Job(std::shared_ptr<PoolTask> task, std::future<T> result) : task_(std::move(task)), result_(std::move(result)) {}
    Job(Job&&) noexcept = default;
    Job& operator=(Job&& other) noexcept {
        if (this != &other) {
            Finish();
            task_ = std::move(other.task_);
            result_ = std::move(other.result_);
        }
        return *this;
    }
    ~Job() { Finish(); }

    bool Valid() const { return result_.valid(); }
    // True once the job has finished (never blocks, never runs it).
    bool Ready() const {
        return result_.valid() && result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    // Blocks until the job has finished, running it here when no worker has started it.
    void Wait() {
        if (task_ && task_->Claim()) task_->Run();
        task_.reset();
        result_.wait();
    }
    // Waits, then hands out the result (or rethrows what the job threw). Once only.
    T Get() {
        Wait();
        return result_.get();
    }

private:
    void Finish() {
        if (result_.valid()) Wait();
    }

    std::shared_ptr<PoolTask> task_;
    std::future<T> result_;
};

class WorkerPool {
public:
    // `threads` workers (0: jobs run in the thread that waits for them). Threads the system
    // refuses are done without; Threads() tells how many run.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The program's pool, started at its first use with DefaultThreads() workers.
    static WorkerPool& Shared();
    // One worker per core beside the main thread (the main thread helps by waiting), at least
    // one, at most kMaxThreads (a browser build hands out a fixed number of threads; raise it
    // there only together with the page's thread pool).
    static int DefaultThreads();
#ifdef PELMORIX_MAX_WORKER_THREADS
    static constexpr int kMaxThreads = PELMORIX_MAX_WORKER_THREADS;
#else
    static constexpr int kMaxThreads = 8;
#endif

    int Threads() const { return static_cast<int>(threads_.size()); }

    // Queues `work` (any callable taking no arguments) and returns its job.
    template <typename F>
    auto Submit(F&& work) -> Job<std::invoke_result_t<std::decay_t<F>&>> {
        using T = std::invoke_result_t<std::decay_t<F>&>;
        auto packaged = std::make_shared<std::packaged_task<T()>>(std::forward<F>(work));
        std::future<T> result = packaged->get_future();
        auto task = std::make_shared<PoolTask>([packaged] { (*packaged)(); });
        Enqueue(task);
        return Job<T>(std::move(task), std::move(result));
    }

    // Jobs queued and not yet claimed by anyone (for tests and figures).
    size_t Queued() const;
    // Whether a job is queued unclaimed or running on a worker: a result may still come in.
    bool Busy() const;

    // Lets every worker finish what is queued, ends its thread and starts a new one in its
    // place: the same number of workers after. Memory tools hand a thread's allocator caches
    // back only when the thread ends (the thrash's readings call this). Not from a worker.
    void ReplaceThreads();

private:
    void StartThreads(int count);
    void StopThreads();
    void Enqueue(std::shared_ptr<PoolTask> task);
    void WorkerLoop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<PoolTask>> queue_;
    std::atomic<int> running_{0};  // taken off the queue by a worker and not yet done
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace pel
