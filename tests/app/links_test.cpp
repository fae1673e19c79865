// Store links from a run without a player at a window: logged, never opened. A headless or
// scripted run that opened them would start a browser or a store program for every tap.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "shell/store_links.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"
#include "tests/support/sdl_backends.h"

namespace pel::test {
namespace {

const nlohmann::json* FindEntity(const nlohmann::json& list, const std::string& name) {
    for (auto& e : list) {
        if (e["name"] == name) return &e;
        if (e.contains("children"))
            if (auto* f = FindEntity(e["children"], name)) return f;
    }
    return nullptr;
}

// "X Y" of the middle of an entity's on-screen rectangle.
std::string Middle(const nlohmann::json& e) {
    const auto& r = e["screenRect"];
    return std::to_string(r["x"].get<double>() + r["width"].get<double>() / 2) + " " +
           std::to_string(r["y"].get<double>() + r["height"].get<double>() / 2);
}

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
    const auto* settings = FindEntity(menu["entities"], "SettingsButton");
    const auto* rate = FindEntity(menu["entities"], "RateUsButton");
    const auto* more = FindEntity(menu["entities"], "MoreGamesButton");
    ASSERT_TRUE(settings && rate && more);
    // The settings panel, then each link button; the panel stays open after a link.
    WriteFile(dir.Path() + "/taps.input", "5 tap " + Middle(*settings) + "\n60 tap " + Middle(*rate) + "\n90 tap " +
                                              Middle(*more) + "\n");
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
