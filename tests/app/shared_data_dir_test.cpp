// The data directory as players share it by accident: two copies of the game on it at once, and
// a directory the player may only read. Run as the program, from outside.
#include "test_paths.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/prefs.h"
#include "platform/services/consent_store.h"
#include "tests/support/dump_find.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace pel::test {
namespace {

namespace fs = std::filesystem;

std::optional<int32_t> StoredBest(const std::string& dir) {
    Prefs p;
    if (!p.Open(dir) || !p.HasKey("StackGameHiScore")) return std::nullopt;
    return p.GetInt("StackGameHiScore");
}

// Two copies of the game reach a game over while a third program holds the store's write lock:
// one with a best of 8, one with 2, both having read the old best of 0. The lower one's write
// is made last, after the higher one was stored: it must not replace it.
TEST(SharedDataDir, TwoCopiesRacingUnderAHeldWriteLockKeepTheHigherBest) {
    TempDir dir;
    const std::string data = dir.Path() + "/data";
    { Prefs p; ASSERT_TRUE(p.Open(data)); }
    const std::string high = std::string(PELMORIX_SOURCE_DIR) + "/docs/screenshots/stackit.input";  // 8 blocks
    const std::string low = dir.Path() + "/low.input";
    WriteFile(low, "45 tap 50% 45%\n92 tap 50% 45%\n96 tap 50% 45%\n");  // 2 blocks, then a miss

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((data + "/prefs.db").c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);

    // No --frames: each copy plays on until it is told to quit.
    auto start = [&](const std::string& script) {
        return std::make_unique<StartedProgram>(
            std::vector<std::string>{"--headless", "--scene", "StackIt", "--seed", "1", "--input", script, "--data-dir",
                                     data},
            dir.Path());
    };
    auto first = start(high);
    ASSERT_TRUE(first->WaitForErr("StackGameHiScore = 8 not written", 120)) << first->Err();
    auto second = start(low);
    ASSERT_TRUE(second->WaitForErr("StackGameHiScore = 2 not written", 120)) << second->Err();

    // The lower one waits (stopped) while the lock goes and the higher one is stored; then it
    // makes its write.
    ASSERT_EQ(::kill(second->Pid(), SIGSTOP), 0);
    ASSERT_EQ(sqlite3_exec(holder, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);
    ASSERT_TRUE(first->WaitForErr("StackGameHiScore written after all", 60)) << first->Err();
    EXPECT_EQ(StoredBest(data), 8);
    ASSERT_EQ(::kill(second->Pid(), SIGCONT), 0);
    ASSERT_TRUE(second->WaitForErr("StackGameHiScore written after all", 60)) << second->Err();

    EXPECT_EQ(first->Stop(60), 0) << first->Err();
    EXPECT_EQ(second->Stop(60), 0) << second->Err();
    EXPECT_EQ(StoredBest(data), 8);
    EXPECT_EQ(first->Err().find("lost"), std::string::npos) << first->Err();
    EXPECT_EQ(second->Err().find("lost"), std::string::npos) << second->Err();
}

// How to run the program as a user who may not write the data directory: root passes every
// permission check, so as root it runs as `nobody` through setpriv.
std::optional<std::string> UnprivilegedRunner(std::string& why) {
    if (::geteuid() != 0) return std::string();
    if (::system("command -v setpriv >/dev/null 2>&1") != 0) {
        why = "running as root without setpriv: no user here lacks write access";
        return std::nullopt;
    }
    const std::string runAs = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    TempDir probe;
    ::chmod(probe.Path().c_str(), 0777);
    if (RunProgramShell("", runAs, {"--list-scenes"}, probe.Path()).status != 0) {
        why = "the built program cannot be run by the user nobody from where it is";
        return std::nullopt;
    }
    return runAs;
}

TEST(SharedDataDir, AReadOnlyDataDirectoryIsReadAndSaysSoInOneLine) {
    std::string why;
    const auto runAs = UnprivilegedRunner(why);
    if (!runAs) GTEST_SKIP() << why;
    TempDir dir;
    const std::string data = dir.Path() + "/data", out = dir.Path() + "/out";
    {
        Prefs p;
        ASSERT_TRUE(p.Open(data));
        p.SetInt("SortItLevel", 6);
        ConsentStore c;
        c.Open(data);
        c.Set("Ads", ConsentState::Yes);
    }
    fs::create_directories(out);
    ::chmod(dir.Path().c_str(), 0755);
    ::chmod(out.c_str(), 0777);
    for (auto& e : fs::directory_iterator(data)) ::chmod(e.path().c_str(), 0444);
    ::chmod(data.c_str(), 0555);

    auto r = RunProgramShell("", *runAs,
                             {"--headless", "--scene", "SortIt", "--frames", "5", "--consent-region", "eea",
                              "--data-dir", data, "--dump-scene", out + "/dump.json"},
                             out);
    ::chmod(data.c_str(), 0755);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(ReadFile(out + "/dump.json"));
    const auto* level = FindNamed(j["entities"], "LevelText");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ((*level)["text"], "Level 7") << "the stored level is played";
    const auto* dialog = FindNamed(j["entities"], "ConsentDialog");
    EXPECT_TRUE(!dialog || !(*dialog)["activeInHierarchy"].get<bool>()) << "the stored answer is used: no dialog";
    for (const char* store : {"[error] preference store ", "[error] consent store "}) {
        size_t lines = 0;
        for (size_t at = r.err.find(store); at != std::string::npos; at = r.err.find(store, at + 1)) ++lines;
        EXPECT_EQ(lines, 1u) << r.err;
    }
    EXPECT_NE(r.err.find("[error] preference store " + data + "/prefs.db cannot be written"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("its values are read"), std::string::npos) << r.err;
    Prefs after;
    ASSERT_TRUE(after.Open(data));
    EXPECT_EQ(after.GetInt("SortItLevel"), 6) << "the file is as it was";
    for (auto& e : fs::directory_iterator(data))
        EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
}

// A disk too full for the stores' companion files (a file-size limit the -shm file runs into
// stands in for it): both stores are still read, so the stored level is played and the stored
// consent answer keeps the dialog away. The dump goes through a pipe, which the limit spares.
TEST(SharedDataDir, ADiskTooFullToWriteStillReadsBothStores) {
    TempDir dir;
    const std::string data = dir.Path() + "/data";
    {
        Prefs p;
        ASSERT_TRUE(p.Open(data));
        p.SetInt("SortItLevel", 6);
        ConsentStore c;
        c.Open(data);
        c.Set("Ads", ConsentState::Yes);
    }
    const std::string dump = dir.Path() + "/dump.json";
    auto r = RunProgramShell("mkfifo dump.fifo && { cat dump.fifo > dump.json & } && ulimit -f 8 && trap '' XFSZ &&",
                             "",
                             {"--headless", "--scene", "SortIt", "--frames", "5", "--consent-region", "eea",
                              "--data-dir", data, "--dump-scene", "dump.fifo"},
                             dir.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json j;
    for (int i = 0; i < 500 && j.is_null(); ++i) {
        j = nlohmann::json::parse(ReadFile(dump), nullptr, false);
        if (j.is_discarded()) j = nullptr;
        if (j.is_null()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_FALSE(j.is_null()) << ReadFile(dump);
    const auto* level = FindNamed(j["entities"], "LevelText");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ((*level)["text"], "Level 7");
    const auto* dialog = FindNamed(j["entities"], "ConsentDialog");
    EXPECT_TRUE(!dialog || !(*dialog)["activeInHierarchy"].get<bool>()) << "the stored answer is used: no dialog";
    EXPECT_NE(r.err.find("[error] consent store " + data + "/consent.db cannot be written"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("[error] preference store " + data + "/prefs.db cannot be written"), std::string::npos)
        << r.err;
}

}  // namespace
}  // namespace pel::test
