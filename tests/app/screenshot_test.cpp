// --screenshot from the command line: the headless program writes a PNG of its last frame.
#include <gtest/gtest.h>

#include "platform/backend/png_io.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace pel::test {
namespace {

// Starts the program headless with --screenshot and reads the picture back with ReadPng to check
// its size and content. The failure cases follow: a path that cannot be written must fail the run,
// and ReadPng must return false for a file that holds no PNG or does not exist.
TEST(Screenshot, HeadlessRunWritesThePngOfItsLastFrame) {
    TempDir dir;
    const std::string png = dir.Path() + "/shot.png";
    ProgramResult r = RunProgram({"--headless", "--scene", "Gallery", "--frames", "3", "--size", "540x960",
                                  "--screenshot", png, "--data-dir", dir.Path()},
                                  dir.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadPng(png, rgba, w, h)) << r.err;
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    // Not a blank frame: the gallery's shapes are in it.
    size_t differing = 0;
    // A pixel takes four bytes, and pixel 0 is the reference, so the loop starts at 4. Red and
    // blue are compared; a pixel that differs only in green or alpha is not counted.
    for (size_t i = 4; i < rgba.size(); i += 4) differing += rgba[i] != rgba[0] || rgba[i + 2] != rgba[2];
    // 540 x 960 is 518400 pixels, so more than 51840 of them, a tenth, must differ from the first.
    EXPECT_GT(differing, rgba.size() / 4 / 10);
}

TEST(Screenshot, DefaultHeadlessSizeIsAPortraitPhone) {
    TempDir dir;
    const std::string png = dir.Path() + "/menu.png";
    ProgramResult r = RunProgram({"--headless", "--frames", "1", "--screenshot", png, "--data-dir", dir.Path()},
                                  dir.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadPng(png, rgba, w, h));
    // No --size is passed here, so these are the program's own defaults.
    EXPECT_EQ(w, 1080);
    EXPECT_EQ(h, 1920);
}

TEST(Screenshot, UnwritablePathFailsWithAnErrorLine) {
    TempDir dir;
    const std::string png = dir.Path() + "/missing-folder/shot.png";
    ProgramResult r = RunProgram({"--headless", "--frames", "2", "--screenshot", png, "--data-dir", dir.Path()},
                                  dir.Path());
    // Status 1 means the run itself failed; arguments refused up front give 2 in the command line
    // tests.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("[error] screenshot"), std::string::npos) << r.err;
    std::vector<uint8_t> rgba;
    int w, h;
    EXPECT_FALSE(ReadPng(png, rgba, w, h));
}

TEST(Screenshot, ReadPngRefusesWhatIsNotAPng) {
    TempDir dir;
    WriteFile(dir.Path() + "/fake.png", "not an image");
    std::vector<uint8_t> rgba;
    int w, h;
    EXPECT_FALSE(ReadPng(dir.Path() + "/fake.png", rgba, w, h));
    EXPECT_FALSE(ReadPng(dir.Path() + "/absent.png", rgba, w, h));
}

}  // namespace
}  // namespace pel::test
