// The SDL_mixer device never starts, stops, pauses, holds, resumes or changes a voice's volume
// with a step: a loud steady tone through all of them, captured by SDL's disk audio driver,
// never jumps by more than the tone's own slope plus the 5 ms ramp's.
#include <cmath>
#include <cstdlib>

#include <SDL.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/synth.h"
#include "platform/backend/sdl_audio.h"
#include "tests/support/audio_capture.h"
#include "tests/support/headless.h"
#include "tests/support/sdl_backends.h"

namespace pel::test {
namespace {

constexpr float kHz = 110.f;
constexpr float kPeak = 0.9f;

// A sine that loops without a seam (a whole number of cycles), at 90 % of full scale.
AudioClipPtr SteadyTone() {
    synth::ClipOptions o;
    o.peak = kPeak;
    o.loop = true;
    return std::make_shared<const AudioClip>(
        synth::ToClip("steady", synth::Tone(synth::Wave::Sine, kHz, 1.f, synth::Envelope::Pad(0.f, 0.f), 1.f), o));
}

BuildList OneSpeaker() {
    BuildList l;
    l.Add({0, "A", "scenes/A", [](SceneBuilder& s) { s.Create("speaker").Add<AudioSource>(); }});
    return l;
}

class SdlAudioRamp : public Headless {
protected:
    // Frames while the mixer's thread plays on for about `ms` milliseconds of real time.
    void Play(int ms) {
        const Uint32 start = SDL_GetTicks();
        while (SDL_GetTicks() - start < static_cast<Uint32>(ms)) {
            Step();
            SDL_Delay(4);
        }
    }
    void App(AppEvent::Type type) {
        AppEvent e;
        e.type = type;
        backend.Queue(e);
        Step();
    }
};

TEST_F(SdlAudioRamp, NoVoiceChangeStepsTheOutput) {
    TempDir capture;
    const std::string file = capture.Path() + "/out.raw";
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv output("SDL_DISKAUDIOFILE", file.c_str());
    Start(OneSpeaker());
    auto device = OpenSdlAudio();
    if (!device || device->Name().find("disk") == std::string::npos) GTEST_SKIP() << "no disk audio driver";
    AudioSystem& audio = engine->System<AudioSystem>();
    audio.SetDevice(std::move(device));
    Play(60);

    AudioSource& s = *Find("speaker")->Get<AudioSource>();
    s.clip = SteadyTone();
    s.loop = true;
    s.Play();  // from silence
    Play(120);
    App(AppEvent::Type::Background);  // held
    Play(120);
    App(AppEvent::Type::Foreground);
    Play(120);
    engine->PushOverlayHold();  // an advert
    Play(80);
    engine->PopOverlayHold();
    Play(100);
    s.Pause();
    Play(100);
    s.UnPause();
    Play(100);
    audio.SetMasterVolume(0.2f);  // a volume change
    Play(60);
    audio.SetMasterVolume(1.f);
    Play(60);
    s.Play();  // again while playing: the old voice fades out as the new one fades in
    Play(100);
    s.Stop();
    Play(100);
    s.Play();
    Play(60);
    Stop();  // the engine, then the device, with the tone playing

    const std::vector<int16_t> out = ReadCapture(file);
    ASSERT_GT(out.size(), 2u * 44100u / 2u) << "half a second of sound at least";
    int loudest = 0;
    for (int16_t v : out) loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    EXPECT_GT(loudest, static_cast<int>(0.8f * kPeak * 32767.f)) << "the tone was heard";
    EXPECT_FALSE(SilenceEdges(out, 2000, 1).empty()) << "and held in silence for a while";

    // The tone's own steepest step, plus what a 5 ms ramp adds per frame, with room for rounding.
    const double slope = kPeak * 32767.0 * 2.0 * 3.14159265358979 * kHz / 44100.0;
    const double ramp = kPeak * 32767.0 / 220.0;
    const SampleStep worst = LargestStep(out);
    EXPECT_LE(worst.size, static_cast<int>(slope + ramp + 64.0))
        << "at frame " << worst.frame << " (" << worst.frame / 44.1 << " ms) of " << out.size() / 2;
    EXPECT_EQ(ClippedFrames(out), 0);
}

}  // namespace
}  // namespace pel::test
