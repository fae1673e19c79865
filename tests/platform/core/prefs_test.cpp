// The preference store on disk.
#include <filesystem>
#include <fstream>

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
