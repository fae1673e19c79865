// The release program ends at once after its last frame (platform/core/process_end.h): the
// window and the sound device are left to the system. What the run wrote must all be there:
// the best of a game that ended, the log's last lines, the frame trace.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/prefs.h"
#include "test_paths.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace pel::test {
namespace {

TEST(EndAtOnce, TheReleaseProgramEndsWithEverythingItWroteInPlace) {
    if (std::string(PELMORIX_RELEASE_DIR).empty())
        GTEST_SKIP() << "no release build to run: configure with -DPELMORIX_RELEASE_DIR=DIR (make test does)";
    TempDir dir;
    const std::string data = dir.Path() + "/data", trace = dir.Path() + "/trace.txt";
    // Eight blocks stacked, then a miss: the game ends and its best is stored.
    ProgramResult r =
        RunProgramFile(PELMORIX_RELEASE_DIR "/pelmorix",
                       {"--headless", "--scene", "StackIt", "--size", "270x480", "--frames", "420", "--input",
                        PELMORIX_SOURCE_DIR "/docs/screenshots/stackit.input", "--screenshot", dir.Path() + "/end.png",
                        "--frame-trace", trace, "--data-dir", data},
                       dir.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(data));
    EXPECT_EQ(prefs.GetInt("StackGameHiScore", -1), 8);
    prefs.Close();
    // The log file holds the run's last line (the screenshot written after the last frame).
    const std::string log = ReadFile(data + "/pelmorix.log");
    EXPECT_NE(log.find("screenshot " + dir.Path() + "/end.png written"), std::string::npos) << log;
    const std::string lines = ReadFile(trace);
    EXPECT_NE(lines.find("\n419 StackIt "), std::string::npos) << lines;
    EXPECT_EQ(lines.back(), '\n');
}

}  // namespace
}  // namespace pel::test
