#include "platform/core/worker_pool.h"

#include <algorithm>
#include <system_error>

namespace pel {

WorkerPool::WorkerPool(int threads) { StartThreads(threads); }

void WorkerPool::StartThreads(int count) {
    threads_.reserve(static_cast<size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        try {
            threads_.emplace_back([this] { WorkerLoop(); });
        } catch (const std::system_error&) {
            break;  // the system has no more threads to give: waiters run the jobs
        }
    }
}

void WorkerPool::StopThreads() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    std::lock_guard lock(mutex_);
    stopping_ = false;
}

void WorkerPool::ReplaceThreads() {
    const int count = Threads();
    StopThreads();
    StartThreads(count);
}

WorkerPool::~WorkerPool() {
    StopThreads();
    // With no threads (or none left) what is queued runs here: no handle waits in vain.
    while (!queue_.empty()) {
        std::shared_ptr<PoolTask> task = std::move(queue_.front());
        queue_.pop_front();
        if (task->Claim()) task->Run();
    }
}

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool(DefaultThreads());
    return pool;
}

int WorkerPool::DefaultThreads() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, kMaxThreads);
}

void WorkerPool::Enqueue(std::shared_ptr<PoolTask> task) {
    {
        std::lock_guard lock(mutex_);
        // Jobs that their waiters ran stay queued until a worker passes them: with few or no
        // workers, drop them now and then so the queue does not grow.
        if (queue_.size() >= 64)
            queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [](const auto& t) { return t->Claimed(); }),
                         queue_.end());
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
}

bool WorkerPool::Busy() const {
    std::lock_guard lock(mutex_);
    return running_.load(std::memory_order_acquire) > 0 ||
           std::any_of(queue_.begin(), queue_.end(), [](const auto& t) { return !t->Claimed(); });
}

size_t WorkerPool::Queued() const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(
        std::count_if(queue_.begin(), queue_.end(), [](const auto& t) { return !t->Claimed(); }));
}

void WorkerPool::WorkerLoop() {
    for (;;) {
        std::shared_ptr<PoolTask> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and nothing left to run
            task = std::move(queue_.front());
            queue_.pop_front();
            running_.fetch_add(1, std::memory_order_relaxed);  // under the lock: Busy sees it
        }
        if (task->Claim()) task->Run();
        task.reset();
        running_.fetch_sub(1, std::memory_order_release);
    }
}

}  // namespace pel
