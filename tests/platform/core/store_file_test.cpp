// The two SQLite stores (preferences, consent answers) open by one set of rules: a table of
// another shape is set aside like a damaged file, with an error line naming both files, and the
// store starts afresh and works.
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/services/consent_store.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace pel::test {
namespace {

// Writes a database whose table does not fit the store, lets the store open it, and checks that
// the old file is moved aside, one error line names it, and the fresh store keeps what is written
// across a reopen. Each case supplies the table and a function that does the writing and reading
// back, so one test body serves both kinds of store. The fixture captures the log around each
// case, as the error line is part of what is checked.
struct ForeignCase {
    const char* name;
    const char* file;
    const char* table;             // the foreign table, written before the store opens
    const char* what;              // the store's error line starts so
    std::function<bool(const std::string&)> storeAndReadBack;  // on the fresh store, across a reopen
};

class ForeignSchema : public ::testing::TestWithParam<ForeignCase> {
protected:
    void SetUp() override {
        // The error line is expected here, so it is kept off the console and read from the capture
        // instead.
        Log::SetStderr(false);
        Log::StartCapture();
    }
    void TearDown() override {
        // The log settings are global to the program. TearDown also runs after a failed ASSERT, so
        // later tests get their error output back.
        Log::StopCapture();
        Log::SetStderr(true);
    }
};

TEST_P(ForeignSchema, IsSetAsideWithALineNamingTheFileAndTheStoreStartsAfresh) {
    const ForeignCase& c = GetParam();
    TempDir dir;
    const std::string file = dir.Path() + "/" + c.file;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, c.table, nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed before the store opens the file, so that no second connection holds it while it is
    // moved aside.
    sqlite3_close(db);

    EXPECT_TRUE(c.storeAndReadBack(dir.Path()));
    EXPECT_TRUE(Log::CapturedContains(std::string("[error] ") + c.what + " " + file + " is unreadable")) << c.name;
    int aside = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Path()))
        aside += e.path().filename().string().rfind(std::string(c.file) + ".damaged-", 0) == 0;
    // The case function opened the store twice, so exactly one file set aside also shows that the
    // second open accepted the table the first one made.
    EXPECT_EQ(aside, 1) << "the old file is kept for a look";
}

// Each case's name becomes part of its test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    BothStores, ForeignSchema,
    ::testing::Values(
        ForeignCase{"Consent", "consent.db", "CREATE TABLE consent(id INTEGER PRIMARY KEY, answer INTEGER);"
                                             "INSERT INTO consent VALUES(1, 1);",
                    "consent store",
                    [](const std::string& dir) {
                        {
                            // The inner block ends the first store before the second opens the
                            // same folder, so the answer read back has come from the file and not
                            // from memory.
                            ConsentStore s;
                            s.Open(dir);
                            // The foreign table held a row with answer 1; Unknown shows that
                            // nothing of it was carried into the fresh store.
                            if (s.Get("Ads") != ConsentState::Unknown) return false;
                            s.Set("Ads", ConsentState::No);
                        }
                        ConsentStore again;
                        again.Open(dir);
                        return again.Get("Ads") == ConsentState::No && again.PendingWrites() == 0;
                    }},
        ForeignCase{"ConsentKeyNotUnique", "consent.db", "CREATE TABLE consent(section TEXT, state TEXT NOT NULL);",
                    "consent store",
                    [](const std::string& dir) {
                        {
                            // Here the column names alone would not give the table away: section
                            // is simply not declared unique, and that is enough for it to be set
                            // aside.
                            ConsentStore s;
                            s.Open(dir);
                            s.Set("Ads", ConsentState::Yes);
                        }
                        ConsentStore again;
                        again.Open(dir);
                        return again.Get("Ads") == ConsentState::Yes;
                    }},
        ForeignCase{"Prefs", "prefs.db", "CREATE TABLE prefs(name TEXT, amount REAL);", "preference store",
                    [](const std::string& dir) {
                        {
                            Prefs p;
                            p.Open(dir);
                            // The fresh store has no value under this name yet, so raising it to 4
                            // stores 4.
                            p.RaiseInt("SortItLevel", 4);
                        }
                        Prefs again;
                        again.Open(dir);
                        return again.GetInt("SortItLevel") == 4;
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pel::test
