#pragma once
// The audio system: moves every playing AudioSource on by the game frame time, once per frame
// after the FrameTicks, and drives the sound device. Reach it with
// `engine.System<AudioSystem>()`; without a device (tests, headless runs) it plays silently and
// behaves the same.
//
// Settings switches: SetSoundEnabled / SetMusicEnabled silence the sources of that kind (off
// means silent, nothing else changes: IsPlaying and positions go on as before), and a master
// volume scales everything. While the app is in the background (or an advert holds it) every
// device voice is held and resumes when it comes back.

#include <limits>
#include <memory>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace pel {

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    // nullptr installs the silent device. Sources that are playing keep their logic and start
    // on the new device from their clip's start (a paused one starts paused): a device that
    // opens after the first frames plays the music the scene began with.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& Device() { return *device_; }
    // The process is about to end at once (platform/core/process_end.h): the device is left
    // open for the system to close with the process, and the silent device takes its place.
    void AbandonDevice();

    void SetSoundEnabled(bool on);
    bool SoundEnabled() const { return soundEnabled_; }
    void SetMusicEnabled(bool on);
    bool MusicEnabled() const { return musicEnabled_; }
    // 0..1, for every source.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return masterVolume_; }

    // Sources playing or paused now.
    size_t ActiveSourceCount() const { return entries_.size(); }

    void AfterFrameTick() override;
    void BackgroundChange(bool background) override;
    // Lets the device finish its fades every frame, the held ones included.
    void SystemTick(double realSeconds) override;
    // Frees the synthesised clips the scene left behind no longer holds (SoundLibrary), and
    // learns the sounds the new scene's build asked for (its plan, Engine::Plans).
    void BeforeSceneUnload() override;
    void AfterSceneLoad() override;
    // Queues the plan's sounds on the worker pool.
    void PrepareScene(int index, const ScenePlan& plan) override;
    // Real seconds until the first playing sound that does not loop comes to its end, or the
    // device needs a frame (AudioDevice::SecondsUntilDue).
    double SecondsUntilDue() const override;

private:
    friend class AudioSource;
    struct Entry {
        Ref<AudioSource> source;
        VoiceId voice;
        float sentVolume;
    };
    // AudioSource side.
    void Started(AudioSource& source);
    float EffectiveVolume(const AudioSource& source) const;
    void PushVolumes();

    Engine& engine_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<Entry> entries_;
    bool soundEnabled_ = true;
    bool musicEnabled_ = true;
    float masterVolume_ = 1.f;
};

}  // namespace pel
