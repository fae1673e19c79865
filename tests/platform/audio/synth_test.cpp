// The synthesiser and the sound library: determinism, levels, clean ends and seamless loops.
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/audio/sound_library.h"
#include "platform/audio/synth.h"
#include "platform/core/log.h"

namespace pel::test {
namespace {

using namespace synth;

// Largest step between neighbouring samples of one channel, inside the clip.
int LargestStep(const AudioClip& c, int channel) {
    const auto& s = c.Samples();
    const size_t n = static_cast<size_t>(c.Channels());
    int step = 0;
    for (size_t i = 1; i < c.FrameCount(); ++i)
        step = std::max(step, std::abs(s[n * i + channel] - s[n * (i - 1) + channel]));
    return step;
}

int ZeroCrossings(const Signal& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0.f) != (s[i] < 0.f) ? 1 : 0;
    return n;
}

TEST(SoundLibraryTest, EverySoundIsAudibleBelowFullScaleAndEndsCleanly) {
    for (const std::string& name : SoundLibrary::Names()) {
        SCOPED_TRACE(name);
        AudioClipPtr clip = SoundLibrary::Get(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Name(), name);
        EXPECT_EQ(SoundLibrary::Get(name), clip) << "made once, then cached";
        const int peak = clip->Peak();
        EXPECT_LT(peak, 32000) << "clipping";
        EXPECT_GT(peak, 8000) << "too quiet to hear";
        const auto& s = clip->Samples();
        const size_t frames = clip->FrameCount();
        const size_t channels = static_cast<size_t>(clip->Channels());
        if (SoundLibrary::IsLoop(name)) {
            if (name.rfind("music_", 0) == 0) {
                // Themes: at least 30 s before they start again, kept as half-rate mono.
                EXPECT_GE(clip->Length(), 30.f);
                EXPECT_EQ(clip->SampleRate(), AudioClip::kSampleRate / 2);
                EXPECT_EQ(clip->Channels(), 1);
            } else {
                EXPECT_GE(clip->Length(), 0.8f);
                EXPECT_LE(clip->Length(), 12.f);
            }
            // Seamless: the jump from the last frame back to the first is no bigger than the
            // clip's own steps, so the loop point cannot click.
            for (size_t ch = 0; ch < channels; ++ch) {
                int wrap = std::abs(s[ch] - s[channels * (frames - 1) + ch]);
                EXPECT_LE(wrap, LargestStep(*clip, static_cast<int>(ch))) << "channel " << ch;
            }
        } else {
            EXPECT_EQ(clip->SampleRate(), AudioClip::kSampleRate);
            EXPECT_EQ(clip->Channels(), 2);
            EXPECT_GT(clip->Length(), 0.03f);
            EXPECT_LT(clip->Length(), 2.f);
            // Starts and ends at silence, with the last millisecond faded well down.
            for (int ch = 0; ch < 2; ++ch) {
                EXPECT_LE(std::abs(s[ch]), 100);
                EXPECT_LE(std::abs(s[2 * (frames - 1) + ch]), 100);
            }
            int tail = 0;
            for (size_t i = frames - 44; i < frames; ++i) tail = std::max(tail, std::abs(static_cast<int>(s[2 * i])));
            EXPECT_LT(tail, peak / 10);
        }
    }
}

TEST(SoundLibraryTest, OutputIsTheSameEveryTime) {
    // A few of each kind: noise-based, tonal, sequenced music.
    for (const char* name : {"chop", "win", "break", "thrust", "music_jumpycat"}) {
        SCOPED_TRACE(name);
        AudioClipPtr first = SoundLibrary::Get(name);
        SoundLibrary::ClearCache();
        AudioClipPtr again = SoundLibrary::Get(name);
        ASSERT_NE(first, again);
        EXPECT_EQ(first->Samples(), again->Samples());
    }
}

TEST(SoundLibraryTest, PreparedClipsMatchTheOnesMadeOnDemand) {
    SoundLibrary::ClearCache();
    AudioClipPtr direct = SoundLibrary::Get("music_menu");
    AudioClipPtr click = SoundLibrary::Get("click");
    SoundLibrary::ClearCache();
    // Made on worker threads while this thread goes on; the same clip, kept like any other.
    SoundLibrary::Prepare({"music_menu", "click", "music_menu", "kazoo"});
    AudioClipPtr prepared = SoundLibrary::Get("music_menu");
    ASSERT_NE(prepared, nullptr);
    EXPECT_EQ(prepared->Name(), "music_menu");
    EXPECT_EQ(prepared->Samples(), direct->Samples());
    EXPECT_EQ(SoundLibrary::Get("music_menu"), prepared);
    EXPECT_EQ(SoundLibrary::Get("click")->Samples(), click->Samples());
    // A clip already made is not made again.
    SoundLibrary::Prepare({"music_menu"});
    EXPECT_EQ(SoundLibrary::Get("music_menu"), prepared);
    // Clearing while clips are still being made waits for them, and later asks make them anew.
    SoundLibrary::ClearCache();
    SoundLibrary::Prepare({"music_game"});
    SoundLibrary::ClearCache();
    EXPECT_NE(SoundLibrary::Get("music_menu"), prepared);
}

TEST(SoundLibraryTest, UnknownNameGivesNoClipAndOneErrorLine) {
    Log::SetStderr(false);
    Log::StartCapture();
    EXPECT_FALSE(SoundLibrary::Has("kazoo"));
    EXPECT_EQ(SoundLibrary::Get("kazoo"), nullptr);
    EXPECT_EQ(SoundLibrary::Get("kazoo"), nullptr);
    int lines = 0;
    for (auto& l : Log::Captured()) lines += l.find("kazoo") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
    Log::StopCapture();
    Log::SetStderr(true);
    EXPECT_TRUE(SoundLibrary::Has("click"));
    EXPECT_TRUE(SoundLibrary::IsLoop("music_menu"));
    EXPECT_FALSE(SoundLibrary::IsLoop("click"));
}

TEST(SynthTest, EnvelopeRisesHoldsAndFallsToSilence) {
    Envelope e{0.01f, 0.1f, 0.5f, 0.2f};
    struct Case {
        float t, held, level, tolerance;
    } cases[] = {
        {0.f, 1.f, 0.f, 1e-6f},      // starts silent
        {0.005f, 1.f, 0.5f, 1e-3f},  // half-way up the attack
        {0.01f, 1.f, 1.f, 1e-3f},    // top of the attack
        {0.5f, 1.f, 0.5f, 1e-6f},    // sustain while held
        {1.2f, 1.f, 0.f, 1e-6f},     // after the release
        {1.f + 0.1f, 1.f, 0.1f, 0.1f},
    };
    for (auto c : cases) EXPECT_NEAR(e.Level(c.t, c.held), c.level, c.tolerance) << "t=" << c.t;
    // The release falls steadily from the level where the key was let go.
    float previous = e.Level(1.f, 1.f);
    for (float t = 1.f; t < 1.2f; t += 0.01f) {
        float l = e.Level(t, 1.f);
        EXPECT_LE(l, previous + 1e-6f);
        previous = l;
    }
    // Let go during the decay: the release starts from there, no jump.
    EXPECT_NEAR(e.Level(0.05f, 0.05f), e.Level(0.0501f, 0.05f), 0.01f);
}

TEST(SynthTest, NoteNames) {
    struct Case {
        const char* name;
        int midi;
    } cases[] = {{"A4", 69}, {"C4", 60}, {"F#3", 54}, {"Bb5", 82}, {"C-1", 0},
                 {"H2", -1}, {"C", -1}, {"C#", -1}, {"A44", -1}, {"", -1}};
    for (auto c : cases) EXPECT_EQ(NoteNumber(c.name), c.midi) << c.name;
    EXPECT_NEAR(NoteHz(69.f), 440.f, 1e-3f);
    EXPECT_NEAR(NoteHz(81.f), 880.f, 1e-2f);
}

TEST(SynthTest, TonesAndSweepsHaveTheirPitch) {
    for (Wave w : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw}) {
        Signal s = Tone(w, 441.f, 1.f, Envelope::Pad(0.001f, 0.001f));
        ASSERT_EQ(s.Size(), 44100u);
        // 441 cycles cross zero twice each (the saw once per cycle through its ramp, once at its jump).
        EXPECT_NEAR(ZeroCrossings(s, 0, s.Size()), 882, 4) << static_cast<int>(w);
        EXPECT_LE(s.Peak(), 0.51f);
    }
    Signal up = Sweep(Wave::Sine, 200.f, 800.f, 1.f, Envelope::Pad(0.001f, 0.001f));
    int early = ZeroCrossings(up, 0, 4410);
    int late = ZeroCrossings(up, 44100 - 4410, 44100);
    EXPECT_NEAR(early, 2 * 200 * 0.1 * 1.07, 8);
    EXPECT_NEAR(late, 2 * 800 * 0.1 * 0.93, 12);
}

TEST(SynthTest, NoiseIsSeededAndBandNoiseStaysInItsBand) {
    EXPECT_EQ(Noise(0.1f, {}, 0.5f, 3).Data(), Noise(0.1f, {}, 0.5f, 3).Data());
    EXPECT_NE(Noise(0.1f, {}, 0.5f, 3).Data(), Noise(0.1f, {}, 0.5f, 4).Data());
    // A narrow band at 300 Hz crosses zero far less often than white noise.
    Signal low = BandNoise(0.5f, 300.f, 300.f, 8.f, Envelope::Pad(0.001f, 0.001f));
    Signal white = Noise(0.5f, Envelope::Pad(0.001f, 0.001f));
    int lowRate = ZeroCrossings(low, 0, low.Size());
    EXPECT_NEAR(lowRate, 2 * 300 * 0.5, 60);
    EXPECT_GT(ZeroCrossings(white, 0, white.Size()), 5 * lowRate);
}

TEST(SynthTest, SequencerPlacesNotesOnTheGridAndWrapsTails) {
    // 120 bpm, 4 steps a beat: a step is 0.125 s = 5512.5 frames; one bar is 2 s.
    Sequencer seq(120.f);
    Voice v;
    v.wave = Wave::Sine;
    v.envelope = Envelope{0.002f, 0.f, 1.f, 0.3f};
    v.legato = 1.f;
    // One note on step 4, one on the last step that rings past the end of the bar.
    seq.Track(v, ". . . . A4 . . . . . . . . . . A4");
    Stereo out = seq.Render(1);
    ASSERT_EQ(out.left.Size(), 88200u);
    ASSERT_EQ(out.right.Size(), out.left.Size());
    auto energy = [&](size_t from, size_t to) {
        double e = 0;
        for (size_t i = from; i < to; ++i) e += out.left[i] * out.left[i];
        return e;
    };
    // The last note starts at frame 82688 and rings 0.425 s (held 0.125 s, release 0.3 s):
    // its tail wraps to the start of the loop and ends at frame 13231.
    EXPECT_GT(energy(0, 2000), 1.0);
    EXPECT_EQ(energy(13231, 22050), 0.0) << "silent between the wrapped tail and the first note";
    EXPECT_GT(energy(22050, 22050 + 5512), 1.0);
    // Centred voice: both channels the same.
    EXPECT_EQ(out.left.Data(), out.right.Data());
}

TEST(SynthTest, ClipsAreScaledBelowFullScaleWithFadedEnds) {
    Signal loud = Tone(Wave::Square, 300.f, 0.2f, Envelope::Pad(0.f, 0.f), 3.f);  // far over full scale
    AudioClip c = ToClip("loud", loud);
    EXPECT_NEAR(c.Peak(), 0.7 * 32767, 200);
    EXPECT_EQ(c.Samples()[0], 0);
    EXPECT_EQ(c.Samples().back(), 0);
    EXPECT_NEAR(c.Length(), 0.2f, 1e-4f);
    ClipOptions loop;
    loop.loop = true;
    Signal hiss = Noise(0.2f, Envelope::Pad(0.f, 0.f), 0.5f, 5);
    AudioClip l = ToClip("loop", hiss, loop);
    AudioClip faded = ToClip("once", hiss);
    EXPECT_NE(l.Samples()[0], 0) << "loops keep their ends";
    EXPECT_EQ(faded.Samples()[0], 0);
    EXPECT_EQ(l.Samples()[2 * 4410], faded.Samples()[2 * 4410]) << "same level inside";
}

}  // namespace
}  // namespace pel::test
