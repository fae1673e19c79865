// A file's bytes for as long as they are needed (the fonts): the whole file, byte for byte,
// mapped on the desktop rather than copied; a missing file says why.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/files/asset_files.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

TEST(FileBytes, HoldsTheWholeFileMappedOnTheDesktop) {
    TempDir dir;
    const std::string path = dir.Path() + "/font.bin";
    std::string content(300000, '\0');
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>((i * 131) % 251);
    std::ofstream(path, std::ios::binary) << content;

    FileBytes bytes;
    ASSERT_TRUE(bytes.Open(path));
    ASSERT_EQ(bytes.Size(), content.size());
    EXPECT_EQ(std::string(bytes.Data(), bytes.Size()), content);
#if defined(__linux__) && !defined(__ANDROID__)
    EXPECT_TRUE(bytes.Mapped()) << "read through the file cache, not copied into the heap";
#endif
    // The bytes stay after the file is gone (the mapping holds it).
    std::remove(path.c_str());
    EXPECT_EQ(std::string(bytes.Data(), bytes.Size()), content);

    // Opened again on another file, it holds that one; an empty file is read, empty.
    const std::string empty = dir.Path() + "/empty.bin";
    std::ofstream(empty, std::ios::binary).flush();
    EXPECT_TRUE(bytes.Open(empty));
    EXPECT_TRUE(bytes.Empty());

    std::string error;
    EXPECT_FALSE(bytes.Open(dir.Path() + "/missing.ttf", &error));
    EXPECT_TRUE(bytes.Empty());
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace pel::test
