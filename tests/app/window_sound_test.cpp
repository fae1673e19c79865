// What the player hears in the real window, captured by SDL's disk audio driver: the menu's
// music, an advert (the game held: silence), its close by a click, the game's music, the window
// put out of sight (the app in the background: silence) and back. Sound falls to silence and
// rises from it over the device's 5 ms ramp, never with a step, and nothing clips.
#include <gtest/gtest.h>

#include "tests/support/audio_capture.h"
#include "tests/support/window_player.h"

namespace pel::test {
namespace {

TEST(WindowSound, HoldsAndResumesRampWithoutAStep) {
    std::string why;
    if (!WindowTestsPossible(why)) GTEST_SKIP() << why;
    WindowPlayer p;
    const std::string file = p.DataDir() + "/sound.raw";
    std::string error;
    ASSERT_TRUE(p.Start({}, error, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + file})) << error;
    p.WaitForLog("Ad Loaded: Interstitial_Android");
    p.Wait(1.0);
    p.ClickOn("Tile_Lumberman");
    p.WaitForActive("AdvertOverlay");
    p.ClickOn("AdvertOverlay/Close", 60.0);
    p.WaitForGone("AdvertOverlay");
    p.Wait(1.0);
    // Out of sight and back: the window loses the focus, the app goes to the background.
    ASSERT_TRUE(p.Xdotool("windowunmap --sync " + p.Window()));
    p.Wait(1.0);
    ASSERT_TRUE(p.Xdotool("windowmap --sync " + p.Window() + " windowfocus --sync " + p.Window()));
    p.Wait(1.5);
    EXPECT_EQ(p.Quit(), 0) << p.Stderr();

    const std::vector<int16_t> out = ReadCapture(file);
    ASSERT_GT(out.size(), 2u * 44100u * 3u) << "three seconds of sound at least";
    // Silences of a fifth of a second or more: the advert and the trip to the background.
    const std::vector<Edge> edges = SilenceEdges(out, 44100 / 5, 4);
    int starts = 0, stops = 0;
    for (const Edge& e : edges) {
        (e.start ? starts : stops) += 1;
        // Within 4 frames of silence a 5 ms ramp reaches 4/220 of the sounds' sum at most (about
        // 300 for the music at half of full scale); a step lands anywhere in the wave.
        EXPECT_LE(e.peakNear, 700) << (e.start ? "sound starts" : "sound stops") << " with a step at "
                                    << e.frame / 44.1 << " ms";
    }
    EXPECT_GE(starts, 2) << "the sound came back after the advert and after the background";
    EXPECT_GE(stops, 2) << "and stopped for both";
    EXPECT_EQ(ClippedFrames(out), 0);
}

}  // namespace
}  // namespace pel::test
