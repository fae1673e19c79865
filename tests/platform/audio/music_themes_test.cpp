// The music themes: each scene its own, at least 30 s before a theme starts again, with no
// shorter repeat inside, and small enough to be kept for a return to its scene.
#include <set>

#include <gtest/gtest.h>

#include "platform/audio/music_themes.h"
#include "platform/audio/sound_library.h"
#include "tests/support/audio_analysis.h"

namespace pel::test {
namespace {

std::vector<float> Floats(const AudioClip& clip) {
    std::vector<float> x(clip.FrameCount());
    for (size_t i = 0; i < x.size(); ++i) x[i] = clip.Samples()[i * static_cast<size_t>(clip.Channels())] / 32768.f;
    return x;
}

double BeatSeconds(const synth::ThemeStyle& s) { return 60.0 / s.bpm; }

TEST(MusicThemes, EachRunsThirtySecondsAndMoreWithoutRepeatingItself) {
    for (const MusicTheme& theme : MusicThemes()) {
        SCOPED_TRACE(theme.name);
        AudioClipPtr clip = SoundLibrary::Get(theme.name);
        ASSERT_TRUE(clip);
        EXPECT_GE(clip->Length(), 30.f);
        EXPECT_NEAR(clip->LengthSeconds(), synth::ThemeSeconds(theme.style), 0.01);
        // Music moves in beats: no lag of whole beats up to 30 s brings the piece back onto
        // itself (a four-bar loop would at four bars).
        std::optional<double> repeat = ShortestRepeat(Floats(*clip), clip->SampleRate(), BeatSeconds(theme.style), 30.0);
        EXPECT_FALSE(repeat) << "repeats after " << repeat.value_or(0.0) << " s";
        EXPECT_LE(clip->Samples().size() * sizeof(int16_t), SoundLibrary::kKeptUnusedBytes)
            << "a return to its scene must find it kept";
        SoundLibrary::ReleaseUnused(0);
    }
}

TEST(MusicThemes, TheRepeatFinderFindsALoopThatRepeats) {
    // A four-bar section looped four times repeats at four bars and no sooner: the finder
    // that passes the themes above would catch music that loops every 8 s.
    const MusicTheme* theme = FindMusicTheme("music_lumberman");
    ASSERT_TRUE(theme);
    synth::ThemeStyle one = theme->style;
    one.form = {"A1"};
    AudioClip section = synth::ComposeTheme("one", one);
    std::vector<float> x = Floats(section), looped;
    for (int i = 0; i < 4; ++i) looped.insert(looped.end(), x.begin(), x.end());
    const double beat = BeatSeconds(one);
    std::optional<double> repeat = ShortestRepeat(looped, section.SampleRate(), beat, 30.0);
    ASSERT_TRUE(repeat);
    EXPECT_NEAR(*repeat, 16 * beat, 1e-6);
    // The same section twice in a form with another between is not a repeat of the whole.
    synth::ThemeStyle aba = theme->style;
    aba.form = {"A1", "B1", "A1", "C1"};
    AudioClip form = synth::ComposeTheme("aba", aba);
    EXPECT_FALSE(ShortestRepeat(Floats(form), form.SampleRate(), beat, 20.0));
}

TEST(MusicThemes, NoTwoScenesShareATempoAndKey) {
    std::set<std::pair<int, int>> seen;
    std::set<std::string> names;
    for (const MusicTheme& theme : MusicThemes()) {
        SCOPED_TRACE(theme.name);
        EXPECT_TRUE(names.insert(theme.name).second);
        EXPECT_TRUE(seen.insert({static_cast<int>(theme.style.bpm), theme.style.root}).second);
        EXPECT_TRUE(SoundLibrary::IsLoop(theme.name));
    }
    for (const char* scene : {"menu", "lumberman", "sortit", "stackit", "bricks", "basketball", "aliens", "bird",
                              "jumpycat", "darts", "archery", "gears", "sidescroller"})
        EXPECT_TRUE(FindMusicTheme(std::string("music_") + scene)) << scene;
}

}  // namespace
}  // namespace pel::test
