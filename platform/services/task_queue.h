#pragma once
// The main-thread task queue through which the platform services deliver their results.
//
// A service that answers "later" posts the answer here; the queue runs it at the start of a
// later frame (in SystemTick, right after input was polled and before any game tick), never
// inside the call that caused it. Tasks run while the game is held by an overlay or the app
// is in the background too, as the real services answer then as well. Delays count real
// seconds (RealTimeSinceStart), which are virtual under --fixed-dt and in tests.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/engine.h"

namespace pel {

class MainThreadQueue : public EngineSystem {
public:
    explicit MainThreadQueue(Engine& engine) : engine_(engine) {}
    // Runs before the overlays count down, so an answer posted for this frame is seen by them.
    int Order() const override { return -100; }

    // Runs `task` in a later frame, no earlier than `delaySeconds` of real time from now.
    // Tasks due in the same frame run in due order, then in posting order.
    void Post(std::function<void()> task, double delaySeconds = 0.0);
    // As Post, but skipped when `owner` has expired by then.
    void Post(std::weak_ptr<void> owner, std::function<void()> task, double delaySeconds = 0.0);
    size_t Pending() const { return tasks_.size(); }

    void SystemTick(double realSeconds) override;
    double SecondsUntilDue() const override;

private:
    struct Task {
        double due;
        uint64_t order;
        bool owned;
        std::weak_ptr<void> owner;
        std::function<void()> run;
        int64_t postedFrame;
    };
    Engine& engine_;
    std::vector<Task> tasks_;
    std::vector<Task> running_;
    uint64_t nextOrder_ = 0;
};

// A lifetime token for objects that post tasks capturing `this`: tasks posted through it
// are dropped once the object is gone.
class TaskOwner {
public:
    TaskOwner() : token_(std::make_shared<int>(0)) {}
    TaskOwner(const TaskOwner&) : token_(std::make_shared<int>(0)) {}
    TaskOwner& operator=(const TaskOwner&) { return *this; }
    std::weak_ptr<void> Token() const { return token_; }

private:
    std::shared_ptr<int> token_;
};

}  // namespace pel
