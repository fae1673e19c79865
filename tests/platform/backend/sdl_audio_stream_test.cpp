// Music kept at its own rate in one channel is heard as the same samples as its converted
// copy: the SDL_mixer device reads it converted a mixing block at a time on the mixer's
// thread, and SDL's disk audio driver captures the same output, round the loop, as when the
// device plays the whole converted clip.
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <SDL.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_resampler.h"
#include "platform/backend/sdl_audio.h"
#include "tests/support/audio_capture.h"
#include "tests/support/headless.h"
#include "tests/support/sdl_backends.h"

namespace pel::test {
namespace {

// A quarter of a second at 22050 Hz in one channel, at a level the bus limiter leaves alone,
// with no two stretches alike (so the captures line up in one place only).
AudioClipPtr MonoMusic() {
    std::vector<int16_t> s(5513);
    uint32_t x = 99;
    for (size_t i = 0; i < s.size(); ++i) {
        x = x * 1664525u + 1013904223u;
        s[i] = static_cast<int16_t>(static_cast<int32_t>(x >> 20) - 2048 + static_cast<int32_t>(3000.0 * std::sin(i * 0.01)));
    }
    return std::make_shared<const AudioClip>("music", std::move(s), 22050, 1);
}

BuildList OneSpeaker() {
    BuildList l;
    l.Add({0, "A", "scenes/A", [](SceneBuilder& s) { s.Create("speaker").Add<AudioSource>(); }});
    return l;
}

class SdlAudioStream : public Headless {
protected:
    // What the device plays of `clip`, looping, for about `seconds` of sound (the file's own
    // count, polled), captured from the first sound on; empty when there is no disk driver.
    std::vector<int16_t> Capture(const AudioClipPtr& clip, double seconds) {
        TempDir dir;
        const std::string file = dir.Path() + "/out.raw";
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv output("SDL_DISKAUDIOFILE", file.c_str());
        ScopedEnv pace("SDL_DISKAUDIODELAY", "5");
        Start(OneSpeaker());
        auto device = OpenSdlAudio();
        if (!device || device->Name().find("disk") == std::string::npos) {
            Stop();
            return {};
        }
        engine->System<AudioSystem>().SetDevice(std::move(device));
        Step();
        AudioSource& s = *Find("speaker")->Get<AudioSource>();
        s.clip = clip;
        s.loop = true;
        s.Play();
        const auto bytes = [&] {
            std::error_code ec;
            const auto n = std::filesystem::file_size(file, ec);
            return ec ? 0.0 : static_cast<double>(n);
        };
        const double from = bytes();
        const Uint32 start = SDL_GetTicks();
        while (bytes() - from < seconds * 44100.0 * 4.0 && SDL_GetTicks() - start < 30000) {
            Step();
            SDL_Delay(2);
        }
        Stop();
        std::vector<int16_t> out = ReadCapture(file);
        size_t first = 0;
        while (first < out.size() && out[first] == 0) ++first;
        out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(first & ~size_t{1}));
        return out;
    }
};

TEST_F(SdlAudioStream, MusicAtItsOwnRateIsHeardAsItsConvertedCopy) {
    const AudioClipPtr music = MonoMusic();
    const std::vector<int16_t> converted = ClipResampler(*music, 1.0, true, 44100).Whole();
    const size_t loopFrames = converted.size() / 2;
    const std::vector<int16_t> streamed = Capture(music, 1.2);
    if (streamed.empty()) GTEST_SKIP() << "no disk audio driver";
    const std::vector<int16_t> copied = Capture(std::make_shared<const AudioClip>("copy", converted, 44100, 2), 1.2);
    ASSERT_GT(streamed.size() / 2, 4 * loopFrames) << "four rounds of the loop captured";
    ASSERT_GT(copied.size() / 2, 4 * loopFrames);
    // Both start from silence through the same 5 ms fade-in at a mixing block's start; a block
    // mixed while the voice was being set up may have moved the copy on by a block, so the
    // captures are lined up where their sound, past the fade-in, matches.
    const size_t compare = 3 * loopFrames;  // across three loop ends
    const size_t past = 2048;
    size_t shift = SIZE_MAX;
    for (size_t k = 0; k <= 4096 && shift == SIZE_MAX; ++k)
        if (std::equal(streamed.begin() + 2 * past, streamed.begin() + 2 * (past + 256), copied.begin() + 2 * (past + k)))
            shift = k;
    ASSERT_NE(shift, SIZE_MAX) << "the streamed music's sound is nowhere in the copy's";
    size_t differ = 0;
    for (size_t i = 2 * past; i < 2 * (past + compare); ++i) differ += streamed[i] != copied[i + 2 * shift];
    EXPECT_EQ(differ, 0u) << "of " << 2 * compare << " samples (lined up " << shift << " frames apart)";
    int loudest = 0;
    for (size_t i = 2 * past; i < 2 * (past + compare); ++i) loudest = std::max(loudest, std::abs(int{streamed[i]}));
    EXPECT_GT(loudest, 2000) << "the music was heard";
}

TEST_F(SdlAudioStream, MusicIsReadFromItsClipWithoutAConvertedCopy) {
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    Start(OneSpeaker());
    auto device = OpenSdlAudio();
    if (!device) GTEST_SKIP() << "SDL_mixer could not open even the dummy driver";
    AudioDevice* mixer = device.get();
    engine->System<AudioSystem>().SetDevice(std::move(device));
    Step();
    AudioSource& s = *Find("speaker")->Get<AudioSource>();
    // Twenty seconds of music at 22050 Hz in one channel: 3.5 MB once converted.
    s.clip = std::make_shared<const AudioClip>("theme", std::vector<int16_t>(20 * 22050, 1000), 22050, 1);
    s.loop = true;
    s.Play();
    EXPECT_TRUE(mixer->Active(s.DeviceVoice()));
    EXPECT_EQ(mixer->ConvertedBytes(), 0u);
    // A sound played at another pitch does get its converted copy.
    s.Stop();
    s.loop = false;
    s.pitch = 1.5f;
    s.clip = std::make_shared<const AudioClip>("blip", std::vector<int16_t>(2 * 4410, 1000));
    s.Play();
    EXPECT_TRUE(mixer->Active(s.DeviceVoice()));
    EXPECT_GT(mixer->ConvertedBytes(), 4410u * 4 / 2);
}

}  // namespace
}  // namespace pel::test
