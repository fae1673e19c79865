// What the built program depends on, read from the file itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend/mixer_library.h"
#include "test_paths.h"
#include "tests/support/run_program.h"

namespace pel::test {
namespace {

std::string Output(const std::string& command) {
    std::string out;
    if (std::FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// The libraries the first frame needs are the loader's to find before `main`; SDL_mixer, which
// only the sound device uses, is opened with it where the build says so
// (platform/backend/mixer_library.h), and linked like the others elsewhere.
TEST(ProgramFile, NeedsTheLibrariesOfTheFirstFrameAndTheMixerWhereItIsNotOpenedLater) {
    const std::string headers = Output("objdump -p '" PELMORIX_BINARY "' 2>&1");
    ASSERT_NE(headers.find("NEEDED"), std::string::npos) << headers.substr(0, 2000);
    for (const char* lib : {"libSDL2_image-2.0.so", "libSDL2_ttf-2.0.so", "libSDL2-2.0.so"})
        EXPECT_NE(headers.find(std::string("NEEDED               ") + lib), std::string::npos)
            << lib << " missing from the NEEDED list";
    const bool mixerNeeded = headers.find("NEEDED               libSDL2_mixer-2.0.so") != std::string::npos;
    EXPECT_EQ(mixerNeeded, !MixerLibrary::AtRunTime());
    EXPECT_EQ(headers.find("libdl"), std::string::npos) << "dlopen is the C library's";
}

// The release program finds its art and fonts from its own folder: no path of the machine
// that built it, nor of a system font, is left in it. (Sanitizer builds hold their sources'
// paths for their reports, so this reads the release build that make test makes first.)
TEST(ProgramFile, TheReleaseProgramHoldsNoPathOfTheBuildMachineOrTheSystemsFonts) {
    if (std::string(PELMORIX_RELEASE_DIR).empty())
        GTEST_SKIP() << "no release build to read: configure with -DPELMORIX_RELEASE_DIR=DIR (make test does)";
    const std::string program = ReadFile(PELMORIX_RELEASE_DIR "/pelmorix");
    ASSERT_GT(program.size(), 100000u) << "no release program in " PELMORIX_RELEASE_DIR;
    for (const std::string path : {PELMORIX_SOURCE_DIR, PELMORIX_RELEASE_DIR, "/usr/share", "/usr/local", "/truetype/",
                                   "/dejavu/", "/proc/self/exe"})
        EXPECT_EQ(program.find(path), std::string::npos) << "'" << path << "' is in the release program";
}

}  // namespace
}  // namespace pel::test
