// What the built program depends on, read from the file itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "test_paths.h"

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

TEST(ProgramFile, NeedsTheImageAndSoundLibrariesLikeEveryOtherLibrary) {
    const std::string headers = Output("objdump -p '" PELMORIX_BINARY "' 2>&1");
    ASSERT_NE(headers.find("NEEDED"), std::string::npos) << headers.substr(0, 2000);
    for (const char* lib : {"libSDL2_image-2.0.so", "libSDL2_mixer-2.0.so", "libSDL2_ttf-2.0.so", "libSDL2-2.0.so"})
        EXPECT_NE(headers.find(std::string("NEEDED               ") + lib), std::string::npos)
            << lib << " missing from the NEEDED list";
    EXPECT_EQ(headers.find("libdl"), std::string::npos) << "nothing is opened by hand";
}

}  // namespace
}  // namespace pel::test
