#include "platform/services/task_queue.h"

#include <algorithm>

namespace pel {

void MainThreadQueue::Post(std::function<void()> task, double delaySeconds) {
    tasks_.push_back({engine_.GetTime().RealTimeSinceStart() + std::max(0.0, delaySeconds), nextOrder_++,
                      false, {}, std::move(task), engine_.FrameIndex()});
}

void MainThreadQueue::Post(std::weak_ptr<void> owner, std::function<void()> task, double delaySeconds) {
    tasks_.push_back({engine_.GetTime().RealTimeSinceStart() + std::max(0.0, delaySeconds), nextOrder_++,
                      true, std::move(owner), std::move(task), engine_.FrameIndex()});
}

double MainThreadQueue::SecondsUntilDue() const {
    double due = std::numeric_limits<double>::infinity();
    const double now = engine_.GetTime().RealTimeSinceStart();
    for (const Task& t : tasks_) due = std::min(due, std::max(0.0, t.due - now));
    return due;
}

void MainThreadQueue::SystemTick(double) {
    if (tasks_.empty()) return;
    const double now = engine_.GetTime().RealTimeSinceStart() + 1e-9;
    const int64_t frame = engine_.FrameIndex();
    running_.clear();
    // A task posted earlier in this same frame (by another system's SystemTick) waits for the
    // next frame, so an answer never comes back inside the frame phase that asked.
    for (size_t i = 0; i < tasks_.size();) {
        if (tasks_[i].due <= now && tasks_[i].postedFrame < frame) {
            running_.push_back(std::move(tasks_[i]));
            tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    std::sort(running_.begin(), running_.end(), [](const Task& a, const Task& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // Tasks posted by these tasks land in tasks_ and wait for a later frame.
    std::vector<Task> batch;
    batch.swap(running_);
    for (Task& t : batch) {
        if (t.owned && t.owner.expired()) continue;
        t.run();
    }
}

}  // namespace pel
