// The preference store on disk.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include <sqlite3.h>

#include "tests/support/headless.h"

namespace pel::test {
namespace {

// Exercises the preference store through the engine and directly through Prefs, with raw SQLite
// standing in for other programs that touch the file. The engine tests use this scene without
// entities, since they only need the engine to open its store in the data directory. Restart
// closes the loop: what was set before it must be read from disk after it. The damaged, locked and
// unreachable cases check both the values given and which files are left behind.
BuildList Empty() {
    BuildList l;
    l.Add({0, "A", "scenes/A", [](SceneBuilder&) {}});
    return l;
}

using PrefsTest = Headless;

TEST_F(PrefsTest, ValuesSurviveARestart) {
    Start(Empty());
    // A missing key gives 0, or the caller's default where one is passed, as in the next check.
    EXPECT_EQ(engine->GetPrefs().GetInt("LUMBERMANHIGHSCORE"), 0);
    EXPECT_EQ(engine->GetPrefs().GetInt("InvadeTheEarthShips", 3), 3);
    engine->GetPrefs().SetInt("LUMBERMANHIGHSCORE", 42);
    engine->GetPrefs().SetInt("Negative", -5);
    Restart();
    EXPECT_EQ(engine->GetPrefs().GetInt("LUMBERMANHIGHSCORE"), 42);
    EXPECT_EQ(engine->GetPrefs().GetInt("Negative"), -5);
    EXPECT_TRUE(engine->GetPrefs().HasKey("Negative"));
    EXPECT_TRUE(std::filesystem::exists(data->Path() + "/prefs.db"));
}

TEST_F(PrefsTest, WriteIsOnDiskBeforeTheCallReturns) {
    Start(Empty());
    engine->GetPrefs().SetInt("k", 9);
    // A second connection sees it at once.
    Prefs other;
    // The engine still has its own store open here, so a value held back until shutdown would be
    // missed by this second one.
    ASSERT_TRUE(other.Open(data->Path()));
    EXPECT_EQ(other.GetInt("k"), 9);
}

TEST_F(PrefsTest, GarbageFileGivesDefaultsAnErrorLineAndNoCrash) {
    {
        std::ofstream f(data->Path() + "/prefs.db", std::ios::binary);
        // The first byte is 7, which cannot begin an SQLite header, so the file is refused as a
        // database. It is written before Start so that the engine meets it on opening.
        for (int i = 0; i < 4096; ++i) f.put(static_cast<char>((i * 131 + 7) & 0xff));
    }
    Start(Empty());
    EXPECT_EQ(engine->GetPrefs().GetInt("LUMBERMANHIGHSCORE"), 0);
    EXPECT_TRUE(Logged("[error] preference store"));
    engine->GetPrefs().SetInt("LUMBERMANHIGHSCORE", 3);
    Restart();
    EXPECT_EQ(engine->GetPrefs().GetInt("LUMBERMANHIGHSCORE"), 3) << "a fresh store replaces the damaged one";
    bool asideKept = false;
    for (auto& e : std::filesystem::directory_iterator(data->Path()))
        asideKept |= e.path().filename().string().rfind("prefs.db.damaged-", 0) == 0;
    EXPECT_TRUE(asideKept);
}

// A store that is only out of reach keeps its file: the records are there again next run.
TEST(PrefsReach, ALockedStoreIsLeftAloneAndReadAgainOnceFree) {
    TempDir dir;
    const std::string file = dir.Path() + "/prefs.db";
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    // The exclusive transaction is left open on purpose: until its COMMIT, other connections can
    // neither read nor write the table.
    ASSERT_EQ(sqlite3_exec(holder,
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                           "INSERT INTO prefs VALUES('LUMBERMANHIGHSCORE', 77);"
                           "BEGIN EXCLUSIVE;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        Prefs locked;  // waits for the lock, then gives up
        ASSERT_TRUE(locked.Open(dir.Path()));
        EXPECT_EQ(locked.GetInt("LUMBERMANHIGHSCORE"), 0) << "nothing readable while locked";
        locked.SetInt("LUMBERMANHIGHSCORE", 1);  // kept in memory for this run only
    }
    sqlite3_exec(holder, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    for (auto& e : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
    Prefs again;
    ASSERT_TRUE(again.Open(dir.Path()));
    // Reading 77 and not 1 shows that the value set during the lock never reached the file, even
    // after the lock was released.
    EXPECT_EQ(again.GetInt("LUMBERMANHIGHSCORE"), 77);
}

TEST(PrefsReach, ADataDirectoryThatIsAFileGivesAMemoryStoreAndMovesNothing) {
    TempDir dir;
    const std::string notADir = dir.Path() + "/file";
    { std::ofstream(notADir) << "x"; }
    Prefs p;
    // No database can be created beneath a regular file, yet opening still succeeds and values
    // last in memory.
    ASSERT_TRUE(p.Open(notADir));
    p.SetInt("k", 4);
    EXPECT_EQ(p.GetInt("k"), 4);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

// Another copy of the game (a second connection) and this one write the same record.
class PrefsShared : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        Log::StartCapture();
        ASSERT_TRUE(prefs.Open(dir.Path()));
        ASSERT_EQ(sqlite3_open((dir.Path() + "/prefs.db").c_str(), &other), SQLITE_OK);
        sqlite3_busy_timeout(other, 2000);
    }
    void TearDown() override {
        sqlite3_close(other);
        Log::StopCapture();
        Log::SetStderr(true);
    }
    bool Other(const std::string& sql) { return sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
    // What a third program reads from the file now.
    std::optional<int64_t> OnDisk(const std::string& key) {
        Prefs reader;
        if (!reader.Open(dir.Path()) || !reader.HasKey(key)) return std::nullopt;
        return reader.GetInt(key);
    }
    // Frames of the game loop until the kept writes are on disk (retries come every quarter second).
    bool RetryUntilWritten(double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (prefs.PendingWrites() > 0 && std::chrono::steady_clock::now() < until) {
            prefs.RetryPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return prefs.PendingWrites() == 0;
    }

    TempDir dir;
    Prefs prefs;
    sqlite3* other = nullptr;
};

TEST_F(PrefsShared, ARaisedValueKeepsTheLargerOfTheStoredAndTheNewOne) {
    struct Case {
        const char* stored;  // SQL value already in the file, or null for none
        int32_t written, kept;
    };
    for (const Case& c : {Case{nullptr, 7, 7}, Case{"50", 30, 50}, Case{"50", 70, 70}, Case{"-5", 3, 3},
                          // A value that reads as the default is replaced, never kept.
                          Case{"99999999999", 4, 4}, Case{"'abc'", 4, 4}, Case{"2147483647", 2147483647, 2147483647}}) {
        ASSERT_TRUE(Other("DELETE FROM prefs;"));
        if (c.stored) {
            ASSERT_TRUE(Other(std::string("INSERT INTO prefs VALUES('Best', ") + c.stored + ");"));
        }
        EXPECT_EQ(prefs.RaiseInt("Best", c.written), c.kept) << (c.stored ? c.stored : "none");
        EXPECT_EQ(OnDisk("Best"), c.kept) << (c.stored ? c.stored : "none");
    }
    // A plain write still lowers on purpose.
    prefs.SetInt("Best", 1);
    EXPECT_EQ(OnDisk("Best"), 1);
}

// The other copy holds the write lock while it stores a higher best; this copy's lower best
// cannot be written meanwhile. Once the lock goes, the merge keeps the higher one: a plain
// "write what I have" would put the lower one over it.
TEST_F(PrefsShared, AWriteUnderAHeldLockIsKeptShownAndMergedOnceFree) {
    ASSERT_TRUE(Other("BEGIN IMMEDIATE; INSERT INTO prefs VALUES('StackGameHiScore', 50);"));
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(prefs.RaiseInt("StackGameHiScore", 30), 30) << "kept in memory and shown";
    prefs.SetInt("InvadeTheEarthLevel", 0);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    EXPECT_LT(waited, 1.0) << "the lock is not waited out";
    EXPECT_EQ(prefs.PendingWrites(), 2u);
    EXPECT_EQ(prefs.GetInt("StackGameHiScore"), 30);
    EXPECT_EQ(prefs.GetInt("InvadeTheEarthLevel", 9), 0);
    EXPECT_TRUE(Log::CapturedContains("StackGameHiScore = 30 not written (database is locked)")) << "the key is named";
    EXPECT_TRUE(Log::CapturedContains("InvadeTheEarthLevel = 0 not written"));

    prefs.RetryPending();  // still locked: nothing lost, nothing written
    EXPECT_EQ(prefs.PendingWrites(), 2u);
    ASSERT_TRUE(Other("COMMIT;"));
    ASSERT_TRUE(RetryUntilWritten(10.0));
    EXPECT_EQ(OnDisk("StackGameHiScore"), 50);
    EXPECT_EQ(prefs.GetInt("StackGameHiScore"), 50);
    EXPECT_EQ(OnDisk("InvadeTheEarthLevel"), 0);
    EXPECT_TRUE(Log::CapturedContains("StackGameHiScore written after all"));
}

// A still screen's frame loop wakes for the retry: the store says when it falls due.
TEST_F(PrefsShared, AKeptWriteSaysWhenItIsTriedAgain) {
    EXPECT_TRUE(std::isinf(prefs.SecondsUntilRetry())) << "nothing kept, nothing to try";
    ASSERT_TRUE(Other("BEGIN IMMEDIATE;"));
    prefs.RaiseInt("BirdHiScore", 12);
    const double first = prefs.SecondsUntilRetry();
    EXPECT_GT(first, 0.0);
    EXPECT_LE(first, 0.25) << "retries come every quarter second";
    ASSERT_TRUE(Other("COMMIT;"));
    prefs.RetryPending();
    if (prefs.PendingWrites() > 0) {  // not yet due, unless the machine was slow since the write
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (prefs.SecondsUntilRetry() > 0.0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(prefs.SecondsUntilRetry(), 0.0);
        prefs.RetryPending();
    }
    EXPECT_EQ(prefs.PendingWrites(), 0u) << "written by the retry that fell due";
    EXPECT_TRUE(std::isinf(prefs.SecondsUntilRetry()));
}

TEST_F(PrefsShared, WritesKeptInMemoryAreTriedOnTheNextWriteAndAtExit) {
    ASSERT_TRUE(Other("BEGIN IMMEDIATE;"));
    prefs.RaiseInt("BirdHiScore", 12);
    prefs.RaiseInt("BirdHiScore", 9);  // folded into the kept 12
    EXPECT_EQ(prefs.GetInt("BirdHiScore"), 12);
    ASSERT_TRUE(Other("COMMIT;"));
    prefs.SetInt("Sound", 1);  // the next write takes the kept one along first
    EXPECT_EQ(prefs.PendingWrites(), 0u);
    EXPECT_EQ(OnDisk("BirdHiScore"), 12);

    ASSERT_TRUE(Other("BEGIN IMMEDIATE;"));
    prefs.RaiseInt("JumpyCatGameHiScore", 5);
    ASSERT_TRUE(Other("COMMIT;"));
    prefs.Close();  // at exit
    EXPECT_EQ(OnDisk("JumpyCatGameHiScore"), 5);
}

TEST_F(PrefsShared, AWriteThatCannotBeMadeBeforeExitIsNamedAsLost) {
    ASSERT_TRUE(Other("BEGIN IMMEDIATE;"));
    prefs.RaiseInt("LUMBERMANHIGHSCORE", 40);
    prefs.Close();  // waits a moment for the lock, then gives up
    EXPECT_TRUE(Log::CapturedContains("LUMBERMANHIGHSCORE = 40 could not be written before closing"));
    ASSERT_TRUE(Other("COMMIT;"));
    EXPECT_EQ(OnDisk("LUMBERMANHIGHSCORE"), std::nullopt);
}

TEST_F(PrefsTest, OutOfRangeStoredValueReadsAsDefault) {
    Start(Empty());
    // The engine lets go of the store before the file is edited from outside.
    Stop();
    {
        // Written by something else: a value beyond 32 bits.
        Prefs raw;
        ASSERT_TRUE(raw.Open(data->Path()));
        raw.SetInt("x", 1);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data->Path() + "/prefs.db").c_str(), &db), SQLITE_OK);
    // The number is far above the 32-bit maximum of 2147483647. Cut to its low 32 bits it would
    // read as 1215752191, so getting the default 5 proves a range check and not a truncation.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 99999999999 WHERE key = 'x';", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    Restart();
    EXPECT_EQ(engine->GetPrefs().GetInt("x", 5), 5);
}

}  // namespace
}  // namespace pel::test
