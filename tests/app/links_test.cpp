// Store links from a run without a player at a window: logged, never opened. A headless or
// scripted run that opened them would start a browser or a store program for every tap.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "shell/store_links.h"
#include "tests/support/dump_find.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"
#include "tests/support/scene_dump.h"
#include "tests/support/sdl_backends.h"

namespace pel::test {
namespace {

TEST(Links, HeadlessTapsOnRateUsAndMoreGamesLogTheLinksAndStartNoProgram) {
    TempDir dir;
    // A stand-in for the desktop's link opener, first on the path: it leaves a mark when started.
    const std::string bin = dir.Path() + "/bin", mark = dir.Path() + "/opened";
    std::filesystem::create_directories(bin);
    WriteFile(bin + "/xdg-open", "#!/bin/sh\necho \"$@\" >> '" + mark + "'\n");
    ::chmod((bin + "/xdg-open").c_str(), 0755);
    ScopedEnv path("PATH", (bin + ":" + std::getenv("PATH")).c_str());

    auto r = RunProgram({"--headless", "--frames", "3", "--data-dir", dir.Path(), "--dump-scene", dir.Path() + "/menu.json"},
                        dir.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    const auto menu = nlohmann::json::parse(ReadFile(dir.Path() + "/menu.json"));
    const auto* settings = FindNamed(menu["entities"], "SettingsButton");
    const auto* rate = FindNamed(menu["entities"], "RateUsButton");
    const auto* more = FindNamed(menu["entities"], "MoreGamesButton");
    ASSERT_TRUE(settings && rate && more);
    // The settings panel, then each link button; the panel stays open after a link.
    WriteFile(dir.Path() + "/taps.input", TapLine(5, settings) + TapLine(60, rate) + TapLine(90, more));
    r = RunProgram({"--headless", "--frames", "120", "--data-dir", dir.Path(), "--input", dir.Path() + "/taps.input"},
                   dir.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    const StoreBuild build = shell::CompiledStoreBuild();
    EXPECT_NE(r.err.find(std::string("[info] would open ") + RateUsLink(build)), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(std::string("[info] would open ") + MoreGamesLink(build)), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(mark)) << "a program was started: " << ReadFile(mark);
}

}  // namespace
}  // namespace pel::test
