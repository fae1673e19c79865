// scripts/install-deps as a newcomer meets it: as root, through sudo, with neither, with all
// there. apt-get, sudo, id and dpkg-query are stand-ins on PATH that record how they were called.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "test_paths.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace pel::test {
namespace {

namespace fs = std::filesystem;

struct Machine {
    bool root = false;
    bool sudo = false;
    bool allInstalled = false;
};

struct Outcome {
    ProgramResult run;
    std::string calls;  // one line per apt-get call: who ran it, its frontend setting, its arguments
};

void Script(const std::string& path, const std::string& body) {
    WriteFile(path, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
}

Outcome RunInstallDeps(const TempDir& dir, const Machine& m) {
    const std::string bin = dir.Path() + "/bin", log = dir.Path() + "/calls.log";
    fs::create_directories(bin);
    for (const char* tool : {"grep", "env", "cat"}) fs::create_symlink(fs::path("/usr/bin") / tool, bin + "/" + tool);
    Script(bin + "/id", m.root ? "echo 0\n" : "echo 1000\n");
    Script(bin + "/dpkg-query", m.allInstalled ? "printf 'install ok installed'\n" : "exit 1\n");
    // apt-get notes whether it runs as root (the sudo stand-in says so) and what it was given.
    Script(bin + "/apt-get", "echo \"root=${AS_ROOT:-" + std::string(m.root ? "yes" : "no") +
                                 "} frontend=${DEBIAN_FRONTEND:-unset} $*\" >> '" + log + "'\n");
    // sudo clears the environment, as the real one does by default.
    if (m.sudo) Script(bin + "/sudo", "exec /usr/bin/env -i PATH=\"$PATH\" AS_ROOT=yes \"$@\"\n");
    Outcome o;
    o.run = RunProgramFile("/usr/bin/env", {"-i", "PATH=" + bin, "/bin/bash", PELMORIX_SOURCE_DIR "/scripts/install-deps"},
                           dir.Path());
    o.calls = fs::exists(log) ? ReadFile(log) : "";
    return o;
}

TEST(InstallDeps, InstallsWhatIsMissingAsRootOrThroughSudoWithTheFrontendReachingAptGet) {
    for (bool root : {true, false}) {
        TempDir dir;
        Outcome o = RunInstallDeps(dir, {.root = root, .sudo = !root});
        EXPECT_EQ(o.run.status, 0) << o.run.err;
        EXPECT_NE(o.calls.find("root=yes frontend=noninteractive update -qq\n"), std::string::npos) << o.calls;
        EXPECT_NE(o.calls.find("root=yes frontend=noninteractive install -y -qq --no-install-recommends cmake g++ make "),
                  std::string::npos)
            << o.calls;
        EXPECT_EQ(o.calls.find("root=no"), std::string::npos) << o.calls;
    }
}

TEST(InstallDeps, WithoutRootOrSudoItSaysHowAndInstallsNothing) {
    TempDir dir;
    Outcome o = RunInstallDeps(dir, {.root = false, .sudo = false});
    EXPECT_EQ(o.run.status, 1);
    EXPECT_EQ(o.calls, "");
    EXPECT_NE(o.run.err.find("sudo is not installed"), std::string::npos) << o.run.err;
    EXPECT_NE(o.run.err.find("su -c"), std::string::npos) << o.run.err;
    EXPECT_NE(o.run.err.find("make"), std::string::npos) << "names what is missing: " << o.run.err;
    EXPECT_EQ(o.run.err.find("command not found"), std::string::npos) << o.run.err;
}

TEST(InstallDeps, WithEverythingThereItDoesNothingEvenWithoutSudo) {
    TempDir dir;
    Outcome o = RunInstallDeps(dir, {.root = false, .sudo = false, .allInstalled = true});
    EXPECT_EQ(o.run.status, 0) << o.run.err;
    EXPECT_EQ(o.calls, "");
    EXPECT_EQ(o.run.out + o.run.err, "");
}

}  // namespace
}  // namespace pel::test
