// Results of the platform services arrive later, on the main thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/services/task_queue.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

BuildList Empty() {
    BuildList l;
    l.Add({0, "A", "scenes/A", [](SceneBuilder&) {}});
    return l;
}

class TaskQueueTest : public Headless {
protected:
    MainThreadQueue& Queue() { return engine->System<MainThreadQueue>(); }
    std::vector<std::string> ran;
};

TEST_F(TaskQueueTest, TaskNeverRunsInsideThePostingCallAndRunsInTheNextFrame) {
    Start(Empty());
    Queue().Post([this] { ran.push_back("a"); });
    EXPECT_TRUE(ran.empty());
    Step();
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
    // The second step proves that a task is taken off the queue once it has run.
    Step();
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(TaskQueueTest, DelaysCountRealSecondsAndOrderIsDueThenPosting) {
    Start(Empty());
    // Posted first but due last, so the expected order can only come from the due time. The two
    // tasks due at 0.2 are then told apart by posting order.
    Queue().Post([this] { ran.push_back("late"); }, 0.5);
    Queue().Post([this] { ran.push_back("first"); }, 0.2);
    Queue().Post([this] { ran.push_back("second"); }, 0.2);
    engine->GetTime().SetTimeScale(0.f);  // game time stands still; real time goes on
    // The checks fall at 0.18, 0.23 and 0.53 seconds, on either side of the due times 0.2 and 0.5.
    StepSeconds(0.18);
    EXPECT_TRUE(ran.empty());
    StepSeconds(0.05);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    StepSeconds(0.3);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "late"}));
}

TEST_F(TaskQueueTest, TasksRunWhileTheGameIsHeldAndPostedTasksWaitAFrame) {
    Start(Empty());
    engine->PushOverlayHold();
    Queue().Post([this] {
        ran.push_back("outer");
        // A task posted by a running task waits for the next frame, so one that keeps posting
        // itself cannot trap the queue in a single frame.
        Queue().Post([this] { ran.push_back("inner"); });
    });
    Step();
    EXPECT_EQ(ran, std::vector<std::string>{"outer"});
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
    engine->PopOverlayHold();
}

TEST_F(TaskQueueTest, TaskOfAnOwnerThatIsGoneIsDropped) {
    Start(Empty());
    auto owner = std::make_unique<TaskOwner>();
    Queue().Post(owner->Token(), [this] { ran.push_back("owned"); });
    // This owner is a temporary that is destroyed at the end of the statement, so its token is
    // already dead when the frame runs. The other owner lives until the end of the test.
    Queue().Post(TaskOwner().Token(), [this] { ran.push_back("orphan"); });
    Step();
    EXPECT_EQ(ran, std::vector<std::string>{"owned"});
}

}  // namespace
}  // namespace pel::test
