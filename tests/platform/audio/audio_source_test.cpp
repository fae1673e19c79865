// Sound sources: playing state and position on game time, restarts, pitch, loops, the
// settings switches, and what the device is told.
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_device.h"
#include "platform/audio/synth.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

// Synthesises a short sine tone, so no sound file is needed. The envelope has to fit inside the
// requested length, since the tests count frames from it.
AudioClipPtr ClipOf(float seconds, const char* name = "tone") {
    return std::make_shared<const AudioClip>(
        synth::ToClip(name, synth::Tone(synth::Wave::Sine, 440.f, seconds, synth::Envelope::Pad(0.01f, 0.02f))));
}

// Plays its source from inside FrameTick when asked, like game code does.
class PlayOnTick : public Component {
public:
    // A one-shot request, cleared before Play so that the source is not restarted on every frame.
    bool playNow = false;
    void FrameTick() override {
        if (!playNow) return;
        playNow = false;
        GetEntity().Get<AudioSource>()->Play();
    }
};

// Neither source has a clip, so each test assigns what it needs. The music source loops and
// differs in kind, which lets the switches be tested against each other.
BuildList SpeakerScene() {
    BuildList l;
    l.Add({0, "A", "scenes/A", [](SceneBuilder& s) {
               auto& e = s.Create("speaker");
               e.Add<AudioSource>();
               e.Add<PlayOnTick>();
               s.Create("music").Add<AudioSource>([](AudioSource& a) {
                   a.kind = AudioSource::Kind::Music;
                   a.loop = true;
               });
           }});
    return l;
}

class AudioSourceTest : public Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        Start(SpeakerScene());
        Step();
    }
    AudioSource& Speaker() { return *Find("speaker")->Get<AudioSource>(); }
    AudioSource& Music() { return *Find("music")->Get<AudioSource>(); }
    AudioSystem& Audio() { return engine->System<AudioSystem>(); }
    // The cast to a reference throws if the engine runs on another device, so a wrong setup fails
    // at once.
    NullAudioDevice& Device() { return dynamic_cast<NullAudioDevice&>(Audio().Device()); }
    // Frames run until the source reports it is no longer playing.
    int FramesUntilStopped(AudioSource& s, int limit = 2000) {
        // Returns 0 for a source that is already stopped. The limit keeps a source that never ends
        // from hanging the test.
        int n = 0;
        while (s.IsPlaying() && n < limit) {
            Step();
            ++n;
        }
        return n;
    }
    // Only queues the event; it takes effect in the next Step.
    void SendApp(AppEvent::Type t) {
        AppEvent e;
        e.type = t;
        backend.Queue(e);
    }
};

TEST_F(AudioSourceTest, ClipPlaysForItsLengthOfGameTimeWhereverPlayIsCalled) {
    // 0.3 s at 1/60 s a frame: playing after 17 frames, stopped after the 18th, in step with a
    // delayed call of the clip's length (how one-shot sound entities remove themselves).
    for (bool fromFrameTick : {false, true}) {
        SCOPED_TRACE(fromFrameTick ? "played in FrameTick" : "played between frames");
        auto& s = Speaker();
        s.clip = ClipOf(0.3f);
        ASSERT_FLOAT_EQ(s.ClipLength(), 0.3f);
        if (fromFrameTick) {
            Find("speaker")->Get<PlayOnTick>()->playNow = true;
            // The source starts inside this frame, which does not count toward its time, so both
            // ways of starting have the full 18 frames ahead.
            Step();
        } else {
            s.Play();
        }
        // Both start at values that fail the checks below, so a delayed call that never ran is
        // caught too.
        bool invokeSawPlaying = true;
        int64_t invokedFrame = -1;
        // The call captures locals of this loop pass by reference, so it must run before the pass
        // ends; the 18 frames below see to that.
        s.Invoke([&] {
            invokeSawPlaying = s.IsPlaying();
            invokedFrame = engine->FrameIndex();
        }, s.ClipLength());
        ASSERT_TRUE(s.IsPlaying());
        Step(17);
        EXPECT_TRUE(s.IsPlaying());
        EXPECT_NEAR(s.Time(), 17.0 / 60.0, 1e-4);
        Step();
        EXPECT_FALSE(s.IsPlaying());
        EXPECT_EQ(s.Time(), 0.f);
        EXPECT_EQ(invokedFrame, engine->FrameIndex());
        EXPECT_FALSE(invokeSawPlaying);
    }
}

// The expected frames are 18 divided by the pitch: 36 at half pitch, 9 at double and 12 at 1.5.
TEST_F(AudioSourceTest, PitchScalesThePlayedDuration) {
    struct Case {
        float pitch;
        int frames;
    } cases[] = {{1.f, 18}, {0.5f, 36}, {2.f, 9}, {1.5f, 12}};
    for (auto c : cases) {
        SCOPED_TRACE(c.pitch);
        auto& s = Speaker();
        s.clip = ClipOf(0.3f);
        s.pitch = c.pitch;
        s.Play();
        ASSERT_NE(Device().Voice(s.DeviceVoice()), nullptr);
        EXPECT_FLOAT_EQ(Device().Voice(s.DeviceVoice())->pitch, c.pitch);
        EXPECT_EQ(FramesUntilStopped(s), c.frames);
    }
}

TEST_F(AudioSourceTest, PauseAndTimeScaleZeroHoldThePosition) {
    auto& s = Speaker();
    s.clip = ClipOf(0.3f);
    s.Play();
    // Uses 6 of the 18 frames. The 12 left must still be there after both the pause and the frozen
    // time.
    Step(6);
    const float at = s.Time();
    s.Pause();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(s.IsPaused());
    EXPECT_TRUE(Device().Voice(s.DeviceVoice())->paused);
    Step(120);
    EXPECT_TRUE(s.IsPaused());
    EXPECT_EQ(s.Time(), at);
    s.UnPause();
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_FALSE(Device().Voice(s.DeviceVoice())->paused);

    // Unlike Pause, a time scale of 0 leaves the source reported as playing; only its position
    // stands still.
    engine->GetTime().SetTimeScale(0.f);
    Step(120);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(s.Time(), at);
    engine->GetTime().SetTimeScale(1.f);
    EXPECT_EQ(FramesUntilStopped(s), 12);

    // Pause does nothing to a stopped source; UnPause does nothing to a playing one.
    s.Pause();
    EXPECT_FALSE(s.IsPaused());
    s.Play();
    s.UnPause();
    Step();
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(AudioSourceTest, BackgroundHoldsLogicAndDevice) {
    auto& s = Speaker();
    s.clip = ClipOf(0.3f);
    s.Play();
    Step(3);
    const float at = s.Time();
    SendApp(AppEvent::Type::Background);
    Step(60);
    EXPECT_TRUE(Device().Held());
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(s.Time(), at);
    SendApp(AppEvent::Type::Foreground);
    // The frame in which the app returns already counts as playing time. With the three before the
    // break that makes the four added to the count below.
    Step();
    EXPECT_FALSE(Device().Held());
    EXPECT_EQ(FramesUntilStopped(s) + 4, 18);
}

// A restart gives the source a new device voice and ends the old one, so one voice is active and
// the clip runs its full 18 frames again.
TEST_F(AudioSourceTest, PlayWhilePlayingRestartsInsteadOfLayering) {
    auto& s = Speaker();
    s.clip = ClipOf(0.3f);
    s.Play();
    Step(10);
    VoiceId first = s.DeviceVoice();
    s.Play();
    EXPECT_EQ(s.Time(), 0.f);
    EXPECT_FALSE(Device().Active(first));
    EXPECT_EQ(Device().ActiveCount(), 1);
    EXPECT_EQ(FramesUntilStopped(s), 18);

    // A paused source restarts too.
    s.Play();
    Step(5);
    s.Pause();
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    // Resuming would leave 13 frames after the five already played; 18 shows that Play began anew.
    EXPECT_EQ(FramesUntilStopped(s), 18);
}

TEST_F(AudioSourceTest, LoopingSourceNeverStopsAndItsTimeWraps) {
    auto& s = Speaker();
    s.clip = ClipOf(0.3f);
    s.loop = true;
    s.Play();
    EXPECT_TRUE(Device().Voice(s.DeviceVoice())->loop);
    for (int i = 0; i < 300; ++i) {
        Step();
        ASSERT_TRUE(s.IsPlaying());
        ASSERT_GE(s.Time(), 0.f);
        // Strictly below the clip length: at the end of a pass the position wraps and never reads
        // 0.3.
        ASSERT_LT(s.Time(), 0.3f);
    }
    // 300 frames = 5 s = 16 2/3 passes: two thirds into a pass.
    EXPECT_NEAR(s.Time(), 0.2f, 1e-3);
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(Device().ActiveCount(), 0);
}

// Runs once for each switch, with the two sources trading kinds. The switched source must fall
// silent on the device while its playing state and time carry on, and the other must keep its
// volume.
TEST_F(AudioSourceTest, SwitchesSilenceTheirKindOnlyAndLeaveTheLogicAlone) {
    struct Case {
        const char* what;
        AudioSource::Kind kind;
        void (AudioSystem::*set)(bool);
    } cases[] = {{"sound off", AudioSource::Kind::Sound, &AudioSystem::SetSoundEnabled},
                 {"music off", AudioSource::Kind::Music, &AudioSystem::SetMusicEnabled}};
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        auto& s = Speaker();
        auto& other = Music();
        s.clip = ClipOf(0.3f);
        s.kind = c.kind;
        s.volume = 0.8f;
        // One second outlasts the 19 frames run in a case, so this source still has a voice when
        // its volume is read at the end.
        other.clip = ClipOf(1.f);
        other.kind = c.kind == AudioSource::Kind::Sound ? AudioSource::Kind::Music : AudioSource::Kind::Sound;
        other.Play();
        s.Play();
        Step(2);
        (Audio().*c.set)(false);
        // No frame runs between the switch and this check, so the change has to reach sounding
        // voices at once.
        EXPECT_EQ(Device().Voice(s.DeviceVoice())->volume, 0.f);
        EXPECT_FLOAT_EQ(Device().Voice(other.DeviceVoice())->volume, 1.f);
        // Logic unchanged: still 16 frames to go, like with the sound on.
        EXPECT_EQ(FramesUntilStopped(s), 16);
        // Started while off: silent from the first sample.
        s.Play();
        EXPECT_EQ(Device().Voice(s.DeviceVoice())->volume, 0.f);
        (Audio().*c.set)(true);
        EXPECT_FLOAT_EQ(Device().Voice(s.DeviceVoice())->volume, 0.8f);
        // The master volume scales everything.
        Audio().SetMasterVolume(0.5f);
        // The source's 0.8 times the master's 0.5.
        EXPECT_FLOAT_EQ(Device().Voice(s.DeviceVoice())->volume, 0.4f);
        EXPECT_FLOAT_EQ(Device().Voice(other.DeviceVoice())->volume, 0.5f);
        // Both cases use the same audio system, so the master volume has to be back at 1 for the
        // second one.
        Audio().SetMasterVolume(1.f);
        // A volume change while playing reaches the device within the frame.
        s.volume = 0.25f;
        Step();
        EXPECT_FLOAT_EQ(Device().Voice(s.DeviceVoice())->volume, 0.25f);
        s.Stop();
        other.Stop();
    }
}

TEST_F(AudioSourceTest, SwitchedOffOrDestroyedSourcesStopTheirSound) {
    auto& s = Speaker();
    s.clip = ClipOf(0.3f);
    s.Play();
    Step();
    Find("speaker")->SetActive(false);
    Step();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(Device().ActiveCount(), 0);
    // Play on a switched-off source does nothing and says so.
    s.Play();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(Logged("not played"));
    Find("speaker")->SetActive(true);
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    // From the next Step on, s refers to a destroyed component, so only the device and the audio
    // system are asked afterwards.
    engine->Destroy(*Find("speaker"));
    Step();
    EXPECT_EQ(Device().ActiveCount(), 0);
    EXPECT_EQ(Audio().ActiveSourceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayOnCreateAndClones) {
    Entity& t = engine->CreateTemplate("fx");
    t.Add<AudioSource>([](AudioSource& a) {
        a.clip = ClipOf(0.3f, "fx");
        // Each clone starts playing as it is made, while the template carrying the same setting
        // stays silent.
        a.playOnCreate = true;
        a.pitch = 0.5f;
    });
    Entity& a = engine->Clone(t);
    EXPECT_TRUE(a.Get<AudioSource>()->IsPlaying());
    EXPECT_FALSE(t.Get<AudioSource>()->IsPlaying());
    Step(10);
    // Cloning a playing source copies its settings, not its playing state.
    auto& live = *a.Get<AudioSource>();
    // The clone copies this setting, so left on it would start b by itself and hide whether the
    // playing state was copied.
    live.playOnCreate = false;
    Entity& b = engine->Clone(a);
    EXPECT_FALSE(b.Get<AudioSource>()->IsPlaying());
    EXPECT_FLOAT_EQ(b.Get<AudioSource>()->pitch, 0.5f);
    // Compares pointers: both sources share one clip.
    EXPECT_EQ(b.Get<AudioSource>()->clip, live.clip);
    // Half pitch stretches the 18 frames to 36, and ten have passed. Cloning the source must not
    // disturb its own playback.
    EXPECT_EQ(FramesUntilStopped(live), 26);
}

TEST_F(AudioSourceTest, SourceWithoutClipPlaysNothing) {
    auto& s = Speaker();
    s.Play();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(s.ClipLength(), 0.f);
    // Play gives up before it reaches the device, so no voice was ever requested.
    EXPECT_EQ(Device().PlayCount(), 0);
}

// A device that opens after the scene began (a window's, after its first frame): what plays
// then starts on it, a paused source paused, at the volume the switches give; a stopped one
// stays silent. The sources' own logic does not move.
TEST_F(AudioSourceTest, ADeviceSetWhileSourcesPlayStartsThem) {
    Music().clip = ClipOf(1.f, "theme");
    Music().volume = 0.5f;
    Music().Play();
    Speaker().clip = ClipOf(0.5f);
    Speaker().Play();
    Step(3);
    Speaker().Pause();
    const float musicAt = Music().Time();
    auto late = std::make_unique<NullAudioDevice>();
    NullAudioDevice& device = *late;
    Audio().SetDevice(std::move(late));
    EXPECT_EQ(device.PlayCount(), 2);
    const NullAudioDevice::VoiceState* theme = device.Voice(Music().DeviceVoice());
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->clip, Music().clip);
    EXPECT_TRUE(theme->loop);
    EXPECT_FALSE(theme->paused);
    EXPECT_FLOAT_EQ(theme->volume, 0.5f);
    const NullAudioDevice::VoiceState* effect = device.Voice(Speaker().DeviceVoice());
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->paused);
    EXPECT_EQ(Music().Time(), musicAt);
    EXPECT_TRUE(Speaker().IsPaused());
    // The handles are the new device's: the switches and a stop reach it.
    Audio().SetMusicEnabled(false);
    EXPECT_FLOAT_EQ(device.Voice(Music().DeviceVoice())->volume, 0.f);
    Speaker().Stop();
    EXPECT_EQ(device.ActiveCount(), 1);
    // Set again with nothing but the music playing: only the music starts.
    auto again = std::make_unique<NullAudioDevice>();
    NullAudioDevice& second = *again;
    Audio().SetDevice(std::move(again));
    EXPECT_EQ(second.PlayCount(), 1);
}

}  // namespace
}  // namespace pel::test
