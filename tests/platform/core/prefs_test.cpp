// The preference store on disk.
#include <filesystem>
#include <fstream>

#include <sqlite3.h>

#include "tests/support/headless.h"

namespace pel::test {
namespace {

BuildList Empty() {
    BuildList l;
    l.Add({0, "A", "scenes/A", [](SceneBuilder&) {}});
    return l;
}

using PrefsTest = Headless;

TEST_F(PrefsTest, ValuesSurviveARestart) {
    Start(Empty());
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
    ASSERT_TRUE(other.Open(data->Path()));
    EXPECT_EQ(other.GetInt("k"), 9);
}

TEST_F(PrefsTest, GarbageFileGivesDefaultsAnErrorLineAndNoCrash) {
    {
        std::ofstream f(data->Path() + "/prefs.db", std::ios::binary);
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

TEST_F(PrefsTest, OutOfRangeStoredValueReadsAsDefault) {
    Start(Empty());
    Stop();
    {
        // Written by something else: a value beyond 32 bits.
        Prefs raw;
        ASSERT_TRUE(raw.Open(data->Path()));
        raw.SetInt("x", 1);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data->Path() + "/prefs.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 99999999999 WHERE key = 'x';", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    Restart();
    EXPECT_EQ(engine->GetPrefs().GetInt("x", 5), 5);
}

}  // namespace
}  // namespace pel::test
