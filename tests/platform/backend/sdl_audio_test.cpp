// The SDL_mixer device under SDL's dummy driver (a real mixer, no sound hardware needed).
#include <cstdlib>

#include <SDL.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/synth.h"
#include "platform/backend/sdl_audio.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

AudioClipPtr ClipOf(float seconds) {
    return std::make_shared<const AudioClip>(
        synth::ToClip("tone", synth::Tone(synth::Wave::Triangle, 330.f, seconds, synth::Envelope::Pad(0.01f, 0.02f))));
}

BuildList Speakers(int count) {
    BuildList l;
    l.Add({0, "A", "scenes/A", [count](SceneBuilder& s) {
               for (int i = 0; i < count; ++i) s.Create("speaker" + std::to_string(i)).Add<AudioSource>();
           }});
    return l;
}

using SdlAudioTest = Headless;

TEST_F(SdlAudioTest, PlaysPausesAndStopsOnTheMixerWithTheSameLogicAsWithoutADevice) {
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    Start(Speakers(34));
    auto device = OpenSdlAudio();
    if (!device) GTEST_SKIP() << "SDL_mixer could not open even the dummy driver";
    EXPECT_NE(device->Name().find("SDL_mixer"), std::string::npos);
    AudioDevice* mixer = device.get();
    engine->System<AudioSystem>().SetDevice(std::move(device));
    Step();

    auto& s = *Find("speaker0")->Get<AudioSource>();
    s.clip = ClipOf(2.f);
    s.Play();
    VoiceId voice = s.DeviceVoice();
    ASSERT_TRUE(voice.Valid());
    EXPECT_TRUE(mixer->Active(voice));
    s.Pause();
    EXPECT_TRUE(mixer->Active(voice)) << "a paused channel is kept";
    s.UnPause();
    s.Stop();
    EXPECT_FALSE(mixer->Active(voice));

    // Pitched and looping sounds get their own (resampled) chunk.
    s.pitch = 0.5f;
    s.loop = true;
    s.Play();
    EXPECT_TRUE(mixer->Active(s.DeviceVoice()));
    AppEvent bg;
    bg.type = AppEvent::Type::Background;
    backend.Queue(bg);
    Step();
    EXPECT_TRUE(mixer->Active(s.DeviceVoice()));
    bg.type = AppEvent::Type::Foreground;
    backend.Queue(bg);
    Step();
    s.Stop();

    // The logic does not wait for the device: 0.3 s at 1/60 s a frame is 18 frames.
    s.loop = false;
    s.pitch = 1.f;
    s.clip = ClipOf(0.3f);
    s.Play();
    int frames = 0;
    while (s.IsPlaying() && frames < 100) {
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, 18);

    // More sounds than channels: the extra one is skipped by the device, not by the game.
    for (int i = 0; i < 34; ++i) {
        auto& x = *Find("speaker" + std::to_string(i))->Get<AudioSource>();
        x.clip = ClipOf(2.f);
        x.Play();
        EXPECT_TRUE(x.IsPlaying());
        if (i < 32) EXPECT_TRUE(x.DeviceVoice().Valid()) << i;
        else EXPECT_FALSE(x.DeviceVoice().Valid()) << i;
    }
    Step();
    // Closing the device with sounds playing is clean (the engine ends first, then the device).
    Stop();
}

TEST_F(SdlAudioTest, AClipIsPlayedWithoutACopyAndItsChunkGoesWithIt) {
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    Start(Speakers(2));
    auto device = OpenSdlAudio();
    if (!device) GTEST_SKIP() << "SDL_mixer could not open even the dummy driver";
    AudioDevice* mixer = device.get();
    engine->System<AudioSystem>().SetDevice(std::move(device));
    Step();
    auto& a = *Find("speaker0")->Get<AudioSource>();
    auto& b = *Find("speaker1")->Get<AudioSource>();
    // Played while its source holds it; once stopped and let go, nothing keeps the clip.
    std::weak_ptr<const AudioClip> gone;
    {
        AudioClipPtr clip = ClipOf(1.f);
        gone = clip;
        a.clip = clip;
    }
    a.Play();
    EXPECT_TRUE(mixer->Active(a.DeviceVoice()));
    EXPECT_FALSE(gone.expired()) << "a playing clip is held";
    a.Stop();
    a.clip.reset();
    // The stopped voice fades out over a few milliseconds of the mixer's time, then lets go.
    for (int i = 0; i < 400 && !gone.expired(); ++i) {
        Step();
        SDL_Delay(5);
    }
    EXPECT_TRUE(gone.expired()) << "the device's cache does not keep a clip alive";
    // Other clips play on, twice each (from the cache the second time), with the freed
    // clip's chunk dropped on the way (under the sanitizers, any read of it would show).
    for (int i = 0; i < 2; ++i) {
        for (float seconds : {0.5f, 0.7f}) {
            b.clip = ClipOf(seconds);
            b.Play();
            EXPECT_TRUE(mixer->Active(b.DeviceVoice()));
            Step();
            b.Stop();
        }
    }
}

}  // namespace
}  // namespace pel::test
