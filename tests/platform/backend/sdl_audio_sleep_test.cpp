// The SDL_mixer device lets its mixing thread sleep once nothing has been audible for a quarter
// of a second, under SDL's disk audio driver (which writes the mixer's output to a file, a
// buffer every 5 ms, while the thread runs): the file stops growing, a sound played then is
// heard at once and from its first sample, and music switched off and on again comes back where
// it would have been.
#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_resampler.h"
#include "platform/backend/sdl_audio.h"
#include "tests/support/audio_capture.h"
#include "tests/support/headless.h"
#include "tests/support/sdl_backends.h"

namespace pel::test {
namespace {

// Samples at a level the bus limiter leaves alone, no two stretches alike.
std::vector<int16_t> Noise(size_t count, uint32_t seed) {
    std::vector<int16_t> s(count);
    for (size_t i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        s[i] = static_cast<int16_t>(static_cast<int32_t>(seed >> 20) - 2048 + static_cast<int32_t>(2000.0 * std::sin(i * 0.01)));
    }
    return s;
}

// What the device writes for a sample of a voice at full volume (mixed at half level, given
// back by the bus limiter at rest).
int16_t Heard(int16_t v) { return static_cast<int16_t>(2 * (v * 64 / 128)); }

BuildList OneSpeaker() {
    BuildList l;
    l.Add({0, "A", "scenes/A", [](SceneBuilder& s) { s.Create("speaker").Add<AudioSource>(); }});
    return l;
}

class SdlAudioSleep : public Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        file_ = dir_.Path() + "/out.raw";
    }

    // Opens the device on the disk driver; false when there is none.
    bool Open() {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv output("SDL_DISKAUDIOFILE", file_.c_str());
        ScopedEnv pace("SDL_DISKAUDIODELAY", "5");
        Start(OneSpeaker());
        auto device = OpenSdlAudio();
        if (!device || device->Name().find("disk") == std::string::npos) return false;
        mixer_ = device.get();
        engine->System<AudioSystem>().SetDevice(std::move(device));
        Step();
        return true;
    }

    size_t Bytes() const {
        std::error_code ec;
        const auto n = std::filesystem::file_size(file_, ec);
        return ec ? 0 : static_cast<size_t>(n);
    }

    // Frames until the device is asleep and the file has stopped growing (the buffer being
    // written when the mixer fell asleep is finished); false after 10 s.
    bool StepUntilAsleep() {
        const Uint32 start = SDL_GetTicks();
        while (SDL_GetTicks() - start < 10000) {
            Step();
            if (!mixer_->Asleep()) {
                SDL_Delay(2);
                continue;
            }
            const size_t before = Bytes();
            SDL_Delay(60);
            if (Bytes() == before) return true;
        }
        return false;
    }

    static double Now() { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); }

    TempDir dir_;
    std::string file_;
    AudioDevice* mixer_ = nullptr;
};

TEST_F(SdlAudioSleep, WithNothingAudibleTheMixerSleepsAndASoundWakesItFromItsFirstSample) {
    if (!Open()) GTEST_SKIP() << "no disk audio driver";
    // Nothing plays: the mixer rests a quarter of a second later, at a frame that a still
    // screen's wait ends for.
    const double due = engine->System<AudioSystem>().SecondsUntilDue();
    EXPECT_GE(due, 0.0);
    EXPECT_LE(due, 0.25);
    ASSERT_TRUE(StepUntilAsleep()) << "nothing plays";
    EXPECT_EQ(engine->System<AudioSystem>().SecondsUntilDue(), std::numeric_limits<double>::infinity());
    const size_t still = Bytes();
    for (int i = 0; i < 30; ++i) {
        Step();
        SDL_Delay(10);
    }
    EXPECT_EQ(Bytes(), still) << "the mixer's thread wrote on while asleep";

    // A tenth of a second of sound: heard without a frame of the game in between.
    const std::vector<int16_t> sound = Noise(2 * 4410, 7);
    AudioSource& s = *Find("speaker")->Get<AudioSource>();
    s.clip = std::make_shared<const AudioClip>("blip", sound);
    s.Play();
    EXPECT_FALSE(mixer_->Asleep());
    const Uint32 start = SDL_GetTicks();
    while (Bytes() == still && SDL_GetTicks() - start < 10000) SDL_Delay(2);
    EXPECT_GT(Bytes(), still) << "the play itself woke the mixer";
    ASSERT_TRUE(StepUntilAsleep()) << "the sound ended";

    std::vector<int16_t> out = ReadCapture(file_);
    out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(still / 2));
    size_t first = 0;
    while (2 * first < out.size() && out[2 * first] == 0 && out[2 * first + 1] == 0) ++first;
    ASSERT_LT(2 * (first + sound.size() / 2), out.size() + 1) << "the whole sound was written";
    // It fades in from its first sample over 5 ms (220 frames), then is the sound itself.
    size_t silentInFade = 0;
    for (size_t f = first; f < first + 220; ++f) silentInFade += out[2 * f] == 0 && out[2 * f + 1] == 0;
    EXPECT_LT(silentInFade, 10u) << "frames of the fade-in missing";
    size_t differ = 0;
    for (size_t i = 2 * 220; i < sound.size(); ++i) differ += out[2 * first + i] != Heard(sound[i]);
    EXPECT_EQ(differ, 0u) << "of " << sound.size() - 2 * 220 << " samples after the fade-in";
}

TEST_F(SdlAudioSleep, MusicSwitchedOffLetsTheMixerSleepAndComesBackWhereItWouldHaveBeen) {
    if (!Open()) GTEST_SKIP() << "no disk audio driver";
    ASSERT_TRUE(StepUntilAsleep());
    // Four seconds of music at 22050 Hz in one channel, as themes are kept.
    const auto music = std::make_shared<const AudioClip>("theme", Noise(4 * 22050, 99), 22050, 1);
    const std::vector<int16_t> converted = ClipResampler(*music, 1.0, true, 44100).Whole();
    const size_t loop = converted.size() / 2;
    AudioSource& s = *Find("speaker")->Get<AudioSource>();
    s.kind = AudioSource::Kind::Music;
    s.clip = music;
    s.loop = true;
    const size_t atPlay = Bytes();
    s.Play();
    for (int i = 0; i < 5; ++i) {
        Step();
        SDL_Delay(10);
    }
    EXPECT_FALSE(mixer_->Asleep()) << "music plays";

    AudioSystem& audio = engine->System<AudioSystem>();
    const double off = Now();
    audio.SetMusicEnabled(false);
    ASSERT_TRUE(StepUntilAsleep()) << "music switched off is not heard";
    const double asleep = Now();
    const size_t atSleep = Bytes();
    // The music has been mixed up to here (give or take the buffers around the play).
    const double mixed = static_cast<double>(atSleep - atPlay) / 4.0;
    while (Now() - asleep < 1.5) {
        Step();
        SDL_Delay(10);
    }
    const double on = Now();
    audio.SetMusicEnabled(true);
    const double woken = Now();
    EXPECT_FALSE(mixer_->Asleep());
    const Uint32 start = SDL_GetTicks();
    while (Bytes() < atSleep + 4 * 8192 && SDL_GetTicks() - start < 10000) {
        Step();
        SDL_Delay(2);
    }
    std::vector<int16_t> out = ReadCapture(file_);
    out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(atSleep / 2));
    size_t first = 0;
    while (2 * first < out.size() && out[2 * first] == 0 && out[2 * first + 1] == 0) ++first;
    const size_t past = first + 300;  // after the fade-in
    ASSERT_LT(2 * (past + 256), out.size()) << "the music came back";
    size_t at = SIZE_MAX;
    for (size_t k = 0; k < loop && at == SIZE_MAX; ++k) {
        bool same = true;
        for (size_t j = 0; j < 256 && same; ++j)
            same = out[2 * (past + j)] == Heard(converted[2 * ((k + j) % loop)]);
        if (same) at = k;
    }
    ASSERT_NE(at, SIZE_MAX) << "the music heard is nowhere in the theme";
    // Where the music came back: it went on while silent, by the time the mixer slept.
    const double back = static_cast<double>((at + loop - 300) % loop);
    const double slack = 3 * 1024;
    const double earliest = mixed - slack + (on - asleep) * 44100.0;
    const double latest = mixed + slack + (woken - off) * 44100.0;
    ASSERT_LT(latest, static_cast<double>(loop)) << "the check needs the theme not to come round";
    EXPECT_GE(back, earliest) << "music came back at frame " << back << ", mixed " << mixed << " before the sleep";
    EXPECT_LE(back, latest) << "music came back at frame " << back << ", mixed " << mixed << " before the sleep";
}

}  // namespace
}  // namespace pel::test
