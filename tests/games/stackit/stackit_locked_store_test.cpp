// A best score made while another copy of the game holds the store's write lock for four
// seconds: the game goes on without a stall, shows the new best for the rest of the run, and
// stores it once the lock is gone.
#include <algorithm>
#include <chrono>
#include <thread>

#include <sqlite3.h>

#include "tests/games/stackit/stackit_fixture.h"

namespace pel::test {
namespace {

using Clock = std::chrono::steady_clock;

class StackItLockedStore : public StackItTest {
protected:
    // One frame, timed on the wall clock.
    void TimedStep() {
        const auto start = Clock::now();
        Step();
        longest = std::max(longest, std::chrono::duration<double>(Clock::now() - start).count());
    }
    // Drops the sliding block far off the tower: the game ends in the frame of the drop.
    void MissTimed() {
        PastFirstHalfSecond();
        auto& t = Current().Transform();
        const glm::vec3 top = Previous().Transform().LocalPosition();
        t.SetLocalPosition({top.x + 50.f, t.LocalPosition().y, top.z + 50.f});
        KeyDown(Key::Space);
        TimedStep();
        KeyUp(Key::Space);
        TimedStep();
    }
    int64_t StoredOnDisk() {
        sqlite3* reader = nullptr;
        int64_t value = -1;
        if (sqlite3_open((data->Path() + "/prefs.db").c_str(), &reader) == SQLITE_OK) {
            sqlite3_exec(
                reader, "SELECT value FROM prefs WHERE key = 'StackGameHiScore';",
                [](void* out, int, char** v, char**) {
                    *static_cast<int64_t*>(out) = v[0] ? std::atoll(v[0]) : -1;
                    return 0;
                },
                &value, nullptr);
        }
        sqlite3_close(reader);
        return value;
    }
    double longest = 0.0;
};

TEST_F(StackItLockedStore, ANewBestUnderAFourSecondLockIsShownAllRunAndStoredOnceFree) {
    StartGame();
    for (int i = 0; i < 3; ++i) DropOnTop();
    ASSERT_EQ(Game()._blocksStacked, 3);

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((data->Path() + "/prefs.db").c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto locked = Clock::now();

    MissTimed();
    ASSERT_TRUE(GameOverShown());
    EXPECT_EQ(LabelText(Game().gameOverScore), "Your Score 3");
    EXPECT_TRUE(Logged("StackGameHiScore = 3 not written")) << "an error line names the key";
    EXPECT_EQ(StoredBest(), 3) << "kept in memory";

    // A second game in the same run, while the lock lasts: its panel shows the kept best.
    Game().panelMenu->RestartPressed();
    TimedStep();
    DropOnTop();
    MissTimed();
    ASSERT_TRUE(GameOverShown());
    EXPECT_EQ(LabelText(Game().gameOverScore), "Your Score 1");
    EXPECT_EQ(LabelText(Game().gameOverHiScore), "Your Hi Score 3");

    while (Clock::now() - locked < std::chrono::seconds(4)) {
        TimedStep();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(StoredOnDisk(), -1) << "nothing gets through a held lock";
    ASSERT_EQ(sqlite3_exec(holder, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);

    // Stored by the frame loop's own retry, within a few frames of a quarter second.
    const auto freed = Clock::now();
    while (StoredOnDisk() != 3 && Clock::now() - freed < std::chrono::seconds(20)) {
        TimedStep();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(StoredOnDisk(), 3);
    EXPECT_EQ(engine->GetPrefs().PendingWrites(), 0u);
    // A frame that waited for the lock would last until it went (4 s) or the store's opening
    // wait (2 s); the bound leaves room for a loaded machine and the sanitizers.
    EXPECT_LT(longest, 0.5) << "no frame waits for the lock";
}

}  // namespace
}  // namespace pel::test
