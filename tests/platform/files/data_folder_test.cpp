// Where a run keeps its data without --data-dir: the same per-user folder as always.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/files/data_folder.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace pel::test {
namespace {

// Sets (or, with nullopt, unsets) an environment variable for the scope.
class ScopedEnv {
public:
    // The old value is copied into a string before the variable is changed, since setenv may
    // invalidate the pointer getenv returned. If the variable was not set, old_ stays empty, which
    // the destructor tells apart from a variable set to "".
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// The home folder the system records for the current user, whatever HOME says. The result is ""
// when the user has no entry or the entry has no folder. The text is copied out because getpwuid
// may reuse its storage on the next call.
std::string UserDatabaseHome() {
    const passwd* p = ::getpwuid(::getuid());
    return p && p->pw_dir ? p->pw_dir : "";
}

TEST(DataFolder, IsTheXdgFolderOfTheAppAsItAlwaysWas) {
    TempDir dir;
    const std::string xdg = dir.Path() + "/xdg", home = dir.Path() + "/home";
    struct Case {
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    const Case cases[] = {
        {xdg, home, xdg + "/Pelmorix"},
        {std::nullopt, home, home + "/.local/share/Pelmorix"},
        {std::string(), home, home + "/.local/share/Pelmorix"},  // empty counts as unset
        {std::string(xdg + "/"), home, xdg + "/Pelmorix"},
        // Neither: the home folder of the user database, never the working folder.
        {std::nullopt, std::nullopt, DataFolderInHome(UserDatabaseHome())},
        {std::string(), std::string(), DataFolderInHome(UserDatabaseHome())},
    };
    for (const Case& c : cases) {
        // Both variables are restored at the end of each pass, so no case sees the values of the
        // one before.
        ScopedEnv x("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        EXPECT_EQ(DefaultDataFolder(), c.expected) << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)")
                                                   << " HOME=" << c.home.value_or("(unset)");
    }
    EXPECT_FALSE(std::filesystem::exists("/Pelmorix")) << "an empty XDG_DATA_HOME must not mean the root";
}

TEST(DataFolder, ARunWithoutDataDirStoresInTheHomesFolderAndDataDirWins) {
    TempDir dir;
    const std::string home = dir.Path() + "/home", chosen = dir.Path() + "/chosen";
    // XDG_DATA_HOME is unset because a value from the machine running the test would win over HOME
    // and send the files elsewhere.
    ScopedEnv x("XDG_DATA_HOME", std::nullopt), h("HOME", home);
    auto r = RunProgram({"--headless", "--frames", "2"}, dir.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(home + "/.local/share/Pelmorix/prefs.db")) << r.err;
    EXPECT_TRUE(std::filesystem::exists(home + "/.local/share/Pelmorix/pelmorix.log"));
    // HOME still points at the test's home here, so files in the chosen folder show that the
    // option wins over the environment.
    r = RunProgram({"--headless", "--frames", "2", "--data-dir", chosen}, dir.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(chosen + "/prefs.db"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/pelmorix-data")) << "nothing in the working folder";
}

}  // namespace
}  // namespace pel::test
