// The release program installed into a prefix, the prefix moved, the program run from another
// folder: it finds its art and fonts and draws the same menu as in its build tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "test_paths.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace pel::test {
namespace {

namespace fs = std::filesystem;

// The lines of a run's standard error that are errors.
std::string Errors(const std::string& err) {
    // Each piece runs from the marker to the line's end, so text in front of "[error]" is dropped:
    // "x [error] a\n[info] b\n" gives "[error] a\n". An empty result means no error was logged.
    std::string out;
    size_t at = 0;
    while ((at = err.find("[error]", at)) != std::string::npos) {
        const size_t end = err.find('\n', at);
        out += err.substr(at, end - at) + "\n";
        // A last line without a newline makes substr take the rest of the text; moving to
        // err.size() then lets the next find fail and ends the loop.
        at = end == std::string::npos ? err.size() : end;
    }
    return out;
}

TEST(Install, TheInstalledProgramRunsFromAnyFolderAfterItsPrefixIsMoved) {
    // The check comes before the temporary folder and the cmake run, so a build without a release
    // tree skips instead of failing.
    if (std::string(PELMORIX_RELEASE_DIR).empty())
        GTEST_SKIP() << "no release build to install: configure with -DPELMORIX_RELEASE_DIR=DIR (make test does)";
    TempDir dir;
    const std::string prefix = dir.Path() + "/prefix", moved = dir.Path() + "/moved/elsewhere";
    auto installed = RunProgramFile("cmake", {"--install", PELMORIX_RELEASE_DIR, "--prefix", prefix}, dir.Path());
    ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
    for (const char* file : {"/bin/pelmorix", "/share/pelmorix/assets/fonts/DejaVuSans.ttf",
                             "/share/pelmorix/assets/fonts/DejaVuSans-Bold.ttf", "/share/pelmorix/assets/fonts/LICENSE.txt",
                             "/share/pelmorix/assets/lumberman/trunk.svg", "/share/applications/pelmorix.desktop",
                             "/share/icons/hicolor/scalable/apps/pelmorix.svg"})
        EXPECT_TRUE(fs::is_regular_file(prefix + file)) << file << " not installed";
    const std::string desktop = ReadFile(prefix + "/share/applications/pelmorix.desktop");
    for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nName=Pelmorix\n", "\nExec=pelmorix\n",
                             "\nIcon=pelmorix\n", "\nCategories=Game;"})
        EXPECT_NE(desktop.find(line), std::string::npos) << line << " missing from the desktop entry";
    EXPECT_NE(ReadFile(prefix + "/share/icons/hicolor/scalable/apps/pelmorix.svg").find("<svg"), std::string::npos);

    // A rename needs the target's parent folder to exist. Afterwards the old prefix path is gone,
    // so a program that remembered it from the install would find nothing there.
    fs::create_directories(dir.Path() + "/moved");
    fs::rename(prefix, moved);
    // The working folder starts out empty, so a lookup relative to it cannot find the assets by
    // luck.
    fs::create_directories(dir.Path() + "/somewhere");
    const std::vector<std::string> args{"--headless", "--frames", "3", "--size", "360x640", "--seed", "1"};
    // Both programs get the same size, seed and frame count, which makes their screenshots
    // comparable. Each has its own data folder, so nothing the first run stores can change the
    // second.
    auto run = [&](const std::string& program, const std::string& name) {
        std::vector<std::string> a = args;
        for (const std::string& more : {std::string("--data-dir"), dir.Path() + "/data-" + name, std::string("--screenshot"),
                                        dir.Path() + "/" + name + ".png", std::string("--dump-scene"),
                                        dir.Path() + "/" + name + ".json"})
            a.push_back(more);
        return RunProgramFile(program, a, dir.Path() + "/somewhere");
    };
    auto fromInstall = run(moved + "/bin/pelmorix", "installed");
    ASSERT_EQ(fromInstall.status, 0) << fromInstall.err;
    // A missing asset may be logged while the program still exits with 0, so the log is checked
    // besides the status.
    EXPECT_EQ(Errors(fromInstall.err), "") << "the installed program missed something";
    // The macro is a string literal, joined to the path at compile time.
    auto fromBuild = run(PELMORIX_RELEASE_DIR "/pelmorix", "built");
    ASSERT_EQ(fromBuild.status, 0) << fromBuild.err;
    EXPECT_EQ(Errors(fromBuild.err), "");

    auto dump = nlohmann::json::parse(ReadFile(dir.Path() + "/installed.json"));
    EXPECT_EQ(dump["scene"]["name"], "Menu");
    const std::string shot = ReadFile(dir.Path() + "/installed.png");
    // Two empty files would compare equal, so the size is checked first. The comparison sits
    // inside EXPECT_TRUE so that a failure does not print the image's bytes.
    ASSERT_GT(shot.size(), 1000u) << "no screenshot";
    EXPECT_TRUE(shot == ReadFile(dir.Path() + "/built.png")) << "the installed menu differs from the build tree's";
}

}  // namespace
}  // namespace pel::test
