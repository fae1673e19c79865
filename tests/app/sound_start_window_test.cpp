// The sound device of a windowed run opens after its first frame: SDL_mixer and the libraries
// it brings are not loaded on the way to the first picture (the dynamic loader's own account,
// LD_DEBUG=files), and the menu's music, started with the menu, is heard from the device that
// opens after it (SDL's disk audio driver captures it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/mixer_library.h"
#include "tests/support/audio_capture.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"
#include "tests/support/window_player.h"

namespace pel::test {
namespace {

// Everything the loader wrote for the processes of a run (one file per process).
std::string LoaderAccount(const std::string& folder) {
    std::string all;
    for (const auto& f : std::filesystem::directory_iterator(folder))
        if (f.path().filename().string().rfind("ld.", 0) == 0) all += ReadFile(f.path().string());
    return all;
}

TEST(SoundStartWindow, NothingOfTheMixerIsLoadedBeforeTheFirstFrame) {
    if (!MixerLibrary::AtRunTime()) GTEST_SKIP() << "this build links SDL_mixer";
    std::string why;
    if (!WindowTestsPossible(why)) GTEST_SKIP() << why;
    XServer x;
    ASSERT_TRUE(x.Start(why)) << why;
    TempDir dir;
    const std::string loader = dir.Path() + "/loader";
    std::filesystem::create_directories(loader);
    // The run ends right after its first frame is presented.
    const std::string env = "-u SDL_RENDER_DRIVER SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
                            "LD_DEBUG=files LD_DEBUG_OUTPUT=" + loader + "/ld DISPLAY=" + x.Display();
    ProgramResult r = RunProgramWithEnv(env,
                                        {"--quit-after-first-frame", "--size", "540x960", "--ads-primary", "nofill",
                                         "--ads-secondary", "nofill", "--data-dir", dir.Path() + "/data"},
                                        dir.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE((r.out + r.err).find("first frame presented"), std::string::npos) << r.err;
    const std::string account = LoaderAccount(loader);
    ASSERT_NE(account.find("file=libGL.so.1"), std::string::npos) << "the loader's account covers the window's start";
    EXPECT_EQ(account.find("SDL2_mixer"), std::string::npos);
    // The codec libraries only SDL_mixer links (SDL's sound server library brings a few others).
    for (const char* codec : {"libfluidsynth", "libmodplug", "libopusfile", "libvorbisfile"})
        EXPECT_EQ(account.find(codec), std::string::npos) << codec;
}

TEST(SoundStartWindow, TheMenusMusicIsHeardFromTheDeviceThatOpensAfterIt) {
    std::string why;
    if (!WindowTestsPossible(why)) GTEST_SKIP() << why;
    WindowPlayer p;
    const std::string file = p.DataDir() + "/sound.raw", loader = p.DataDir() + "/loader";
    std::filesystem::create_directories(loader);
    std::string error;
    ASSERT_TRUE(p.Start({}, error,
                        {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + file, "LD_DEBUG=files",
                         "LD_DEBUG_OUTPUT=" + loader + "/ld"}))
        << error;
    p.WaitForLog("sound: SDL_mixer on 'disk'");
    p.Wait(1.5);
    EXPECT_EQ(p.Quit(), 0) << p.Stderr();
    if (MixerLibrary::AtRunTime()) {
        EXPECT_NE(LoaderAccount(loader).find("file=libSDL2_mixer-2.0.so.0 [0];  dynamically loaded"), std::string::npos);
    }
    const std::vector<int16_t> out = ReadCapture(file);
    ASSERT_GT(out.size(), 2u * 44100u) << "a second of sound at least";
    int loudest = 0;
    for (int16_t s : out) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    EXPECT_GT(loudest, 1000) << "the menu's theme plays";
    EXPECT_EQ(ClippedFrames(out), 0);
}

}  // namespace
}  // namespace pel::test
