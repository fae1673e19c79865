// "Reset progress": the confirmation card, exactly the games' bests and levels cleared (not the
// sound and music switches, not a chosen look, not the consent answer), and all or nothing
// when the process dies in the middle.
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "app/game_records.h"
#include "platform/core/prefs.h"
#include "platform/services/local_consent_kit.h"
#include "platform/services/service_registry.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_rect.h"
#include "shell/audio_settings.h"
#include "shell/progress_reset.h"
#include "shell/reset_progress_card.h"
#include "tests/shell/fake_services.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

// Every key of the store table but the chosen ball look, which is a choice, not progress.
const std::vector<std::string> kProgress = {
    "LUMBERMANHIGHSCORE", "SortItLevel",         "StackGameHiScore",           "BrickBreakerLevel",
    "BASKETBALL2DHIGHSCORE", "InvadeTheEarthLevelHiScore", "InvadeTheEarthLevel", "InvadeTheEarthShips",
    "BirdHiScore",        "JumpyCatGameHiScore"};
const std::vector<std::string> kKept = {"SoundOn", "MusicOn", "Basketball2DBall"};

void FillStore(Prefs& prefs) {
    int v = 1;
    for (const auto& k : kProgress) prefs.SetInt(k, v++);
    prefs.SetInt(AudioSettings::kSoundKey, 0);
    prefs.SetInt(AudioSettings::kMusicKey, 0);
    prefs.SetInt("Basketball2DBall", 1);
}

TEST(ProgressKeys, AreExactlyTheGamesBestsLevelsAndGameInProgress) {
    std::vector<std::string> keys = ProgressKeys(GameRecords()), expected = kProgress;
    std::sort(keys.begin(), keys.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keys, expected);
}

class ResetProgressTest : public Headless {
protected:
    void TapOn(const std::string& name) {
        Entity* e = Find(name);
        ASSERT_NE(e, nullptr) << name;
        ASSERT_TRUE(e->ActiveInHierarchy()) << name;
        const glm::vec2 c = e->Get<UiRect>()->ScreenRect().Center();
        Tap(c.x, c.y);
    }
    ResetProgressCard::Stage Stage() { return Find("ResetPanel")->Get<ResetProgressCard>()->CurrentStage(); }
    FakeServices services;
};

TEST_F(ResetProgressTest, CancelKeepsEverythingResetClearsTheProgressOnly) {
    Start(0);
    FillStore(engine->GetPrefs());
    // A consent answer, kept by the consent kit in its own store.
    auto* kit = dynamic_cast<LocalConsentKit*>(&ServiceRegistry::Of(*engine).Consent());
    ASSERT_NE(kit, nullptr);
    kit->Store().Set("Ads", ConsentState::No);
    Step(2);
    TapOn("SettingsButton");
    TapOn("ResetProgressRow");
    ASSERT_EQ(Stage(), ResetProgressCard::Stage::Asking);
    TapOn("CancelButton");
    EXPECT_EQ(Stage(), ResetProgressCard::Stage::Closed);
    for (const auto& k : kProgress) EXPECT_TRUE(engine->GetPrefs().HasKey(k)) << "cancel clears nothing: " << k;

    TapOn("ResetProgressRow");
    TapOn("ResetButton");
    EXPECT_EQ(Stage(), ResetProgressCard::Stage::Done);
    EXPECT_EQ(Find("ResetPanel")->FindDescendant("Card/Message")->Get<Label>()->Text(), ResetProgressCard::kDone);
    TapOn("OkButton");
    EXPECT_EQ(Stage(), ResetProgressCard::Stage::Closed);
    EXPECT_TRUE(Find("SettingsPanel")->ActiveSelf()) << "back in the settings";

    // On disk, as the next start reads it.
    Restart(0);
    Step();
    Prefs& prefs = engine->GetPrefs();
    for (const auto& k : kProgress) EXPECT_FALSE(prefs.HasKey(k)) << k;
    EXPECT_EQ(prefs.GetInt("InvadeTheEarthShips", 3), 3) << "a fresh game of three ships";
    EXPECT_EQ(prefs.GetInt(AudioSettings::kSoundKey, -1), 0);
    EXPECT_EQ(prefs.GetInt(AudioSettings::kMusicKey, -1), 0);
    EXPECT_EQ(prefs.GetInt("Basketball2DBall", -1), 1);
    EXPECT_EQ(ServiceRegistry::Of(*engine).Consent().GetConsentState("Ads"), ConsentState::No);
}

TEST_F(ResetProgressTest, AStoreThatRefusesClearsNothingAndSaysSo) {
    Start(0);
    FillStore(engine->GetPrefs());
    Step(2);
    // Another connection holds the write lock for longer than the store waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((data->Path() + "/prefs.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    TapOn("SettingsButton");
    TapOn("ResetProgressRow");
    TapOn("ResetButton");
    EXPECT_EQ(Stage(), ResetProgressCard::Stage::Failed);
    EXPECT_TRUE(Logged("[error] preference store: "));
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    for (const auto& k : kProgress) EXPECT_TRUE(engine->GetPrefs().HasKey(k)) << k;
    // Once the store is free again the same button clears it all.
    TapOn("ResetButton");
    EXPECT_EQ(Stage(), ResetProgressCard::Stage::Done);
    for (const auto& k : kProgress) EXPECT_FALSE(engine->GetPrefs().HasKey(k)) << k;
}

// A child process resets the store and is killed (SIGKILL) at a step of the transaction; the
// store it leaves has every progress key or none, never some.
class ResetKilled : public ::testing::TestWithParam<int> {};

TEST_P(ResetKilled, LeavesAllOrNoneCleared) {
    const int killAfter = GetParam();  // keys deleted before the kill; -1: after the commit
    TempDir dir;
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(dir.Path()));
        FillStore(prefs);
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Prefs prefs;
        if (!prefs.Open(dir.Path())) _exit(3);
        prefs.SetTransactionStepHook([killAfter](size_t deleted) {
            if (static_cast<int>(deleted) == killAfter) raise(SIGKILL);
        });
        ResetProgress(prefs, ProgressKeys(GameRecords()));
        if (killAfter < 0) raise(SIGKILL);
        _exit(4);  // the kill did not come
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    Prefs after;
    ASSERT_TRUE(after.Open(dir.Path()));
    size_t left = 0;
    for (const auto& k : kProgress) left += after.HasKey(k);
    if (killAfter < 0) EXPECT_EQ(left, 0u) << "committed: all cleared";
    else EXPECT_EQ(left, kProgress.size()) << "killed before the commit: none cleared";
    EXPECT_EQ(after.GetInt(AudioSettings::kSoundKey, -1), 0);
    EXPECT_EQ(after.GetInt("Basketball2DBall", -1), 1);
}

INSTANTIATE_TEST_SUITE_P(Steps, ResetKilled, ::testing::Values(1, 5, 10, -1), [](const auto& info) {
    return info.param < 0 ? std::string("AfterCommit") : "After" + std::to_string(info.param) + "Keys";
});

}  // namespace
}  // namespace pel::test
