// Build options are not sticky: every make target hands CMake the store and the benchmark
// switch it means (read from `make -n`, which prints the commands without running them), and a
// misspelt store stops the configure step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_paths.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace pel::test {
namespace {

// The configure command of `tree` in the commands `make -n` prints.
std::string ConfigureLine(const std::string& commands, const std::string& tree) {
    const std::string marker = "cmake -S . -B " + tree + " ";
    const size_t at = commands.find(marker);
    if (at == std::string::npos) return {};
    // Lines continued with a backslash belong to it.
    size_t end = at;
    do {
        end = commands.find('\n', end + 1);
    } while (end != std::string::npos && end > 0 && commands[end - 1] == '\\');
    return commands.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

TEST(BuildOptions, EveryMakeTargetPassesTheStoreAndBenchmarkOptionsItMeans) {
    struct Case {
        std::vector<std::string> args;
        std::string tree;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{"build"}, "build", {"-DPELMORIX_STORE=GooglePlay", "-DPELMORIX_BENCH=OFF", "-DCMAKE_BUILD_TYPE=Release"}},
        {{"build", "STORE=Amazon"}, "build", {"-DPELMORIX_STORE=Amazon", "-DPELMORIX_BENCH=OFF"}},
        {{"run"}, "build", {"-DPELMORIX_STORE=GooglePlay", "-DPELMORIX_BENCH=OFF"}},
        {{"bench"}, "build", {"-DPELMORIX_STORE=GooglePlay", "-DPELMORIX_BENCH=ON"}},
        {{"install"}, "build", {"-DPELMORIX_STORE=GooglePlay", "-DPELMORIX_BENCH=OFF"}},
        {{"test"}, "build", {"-DPELMORIX_STORE=GooglePlay", "-DPELMORIX_BENCH=OFF"}},
        {{"test"}, "build-test", {"-DPELMORIX_STORE=GooglePlay", "-DPELMORIX_SANITIZE=ON", "-DPELMORIX_RELEASE_DIR="}},
        {{"test", "STORE=China"}, "build-test", {"-DPELMORIX_STORE=China"}},
    };
    for (const Case& c : cases) {
        // Nothing of an outer make run (make test STORE=... passes its settings down) reaches it.
        std::vector<std::string> args{"-u", "MAKEFLAGS", "-u", "MFLAGS", "-u", "MAKELEVEL", "-u", "STORE", "-u",
                                      "CMAKE_FLAGS", "make", "-n", "-C", PELMORIX_SOURCE_DIR};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = RunProgramFile("/usr/bin/env", args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string line = ConfigureLine(r.out, c.tree);
        ASSERT_FALSE(line.empty()) << "make " << c.args[0] << " configures no " << c.tree << ":\n" << r.out;
        for (const std::string& option : c.expected)
            EXPECT_NE(line.find(option), std::string::npos) << "make " << c.args[0] << ": " << line;
    }
}

TEST(BuildOptions, AMisspeltStoreIsAConfigureError) {
    TempDir dir;
    auto r = RunProgramFile("cmake", {"-S", PELMORIX_SOURCE_DIR, "-B", dir.Path() + "/tree", "-DPELMORIX_STORE=amazon",
                                      "-DPELMORIX_TESTS=OFF"},
                            dir.Path());
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("PELMORIX_STORE is 'amazon'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("GooglePlay, Amazon or China"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace pel::test
