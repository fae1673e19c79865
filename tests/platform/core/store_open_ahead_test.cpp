// Stores opened ahead on the worker pool (StoreFile::OpenAhead): the file is opened while the
// caller goes on, the next Open takes it over with what it found, and what nobody took is closed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/store_file.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

namespace fs = std::filesystem;

// Polls until `file` is on disk (the open ahead made it), at most a minute on a loaded machine.
bool AppearsOnDisk(const std::string& file) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(file) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return fs::exists(file);
}

TEST(StoreOpenAhead, TheFileIsOpenedBeforeTheStoreAsksAndTheStoreTakesItOver) {
    TempDir dir;
    const std::string file = dir.Path() + "/prefs.db";
    Prefs::OpenAhead(dir.Path());
    Prefs::OpenAhead(dir.Path());  // one open of one file
    EXPECT_EQ(StoreFile::OpenedAhead(), 1u);
    EXPECT_TRUE(AppearsOnDisk(file)) << "made on the worker pool, nobody has asked for it yet";
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir.Path()));
    EXPECT_EQ(StoreFile::OpenedAhead(), 0u) << "taken over";
    prefs.SetInt("LUMBERMANHIGHSCORE", 12);
    EXPECT_EQ(prefs.GetInt("LUMBERMANHIGHSCORE"), 12);
    // Written to the file itself: another connection reads it.
    Prefs other;
    ASSERT_TRUE(other.Open(dir.Path()));
    EXPECT_EQ(other.GetInt("LUMBERMANHIGHSCORE"), 12);
}

TEST(StoreOpenAhead, ADamagedFileOpenedAheadIsMovedAsideWithTheOneLineAnOpenWouldWrite) {
    TempDir dir;
    {
        std::ofstream f(dir.Path() + "/prefs.db", std::ios::binary);
        for (int i = 0; i < 4096; ++i) f.put(static_cast<char>((i * 131 + 7) & 0xff));
    }
    Log::StartCapture();
    Prefs::OpenAhead(dir.Path());
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir.Path()));
    size_t lines = 0;
    for (const std::string& l : Log::Captured()) lines += l.find("[error] preference store") == 0;
    Log::StopCapture();
    EXPECT_EQ(lines, 1u);
    EXPECT_EQ(prefs.GetInt("LUMBERMANHIGHSCORE"), 0);
    prefs.SetInt("LUMBERMANHIGHSCORE", 3);
    Prefs other;
    ASSERT_TRUE(other.Open(dir.Path()));
    EXPECT_EQ(other.GetInt("LUMBERMANHIGHSCORE"), 3) << "a fresh store in place of the damaged one";
    bool asideKept = false;
    for (auto& e : fs::directory_iterator(dir.Path()))
        asideKept |= e.path().filename().string().rfind("prefs.db.damaged-", 0) == 0;
    EXPECT_TRUE(asideKept);
}

TEST(StoreOpenAhead, WhatNobodyTookIsClosedAndItsFileFree) {
    TempDir dir;
    Prefs::OpenAhead(dir.Path());
    StoreFile::DropOpenedAhead();
    EXPECT_EQ(StoreFile::OpenedAhead(), 0u);
    EXPECT_TRUE(fs::exists(dir.Path() + "/prefs.db")) << "it was opened, then closed";
    // Closed: the -wal file of an open connection is gone, and the next Open opens anew.
    EXPECT_FALSE(fs::exists(dir.Path() + "/prefs.db-wal"));
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir.Path()));
    prefs.SetInt("k", 5);
    EXPECT_EQ(prefs.GetInt("k"), 5);
    // An empty folder name keeps a store in memory: nothing to open ahead.
    Prefs::OpenAhead("");
    EXPECT_EQ(StoreFile::OpenedAhead(), 0u);
}

}  // namespace
}  // namespace pel::test
