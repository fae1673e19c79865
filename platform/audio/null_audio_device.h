#pragma once
// A device that makes no sound. It keeps a table of the voices it was asked to play, so tests
// can see what the audio system told the device; voices never end on their own.

#include <string>
#include <vector>

#include "platform/audio/audio_device.h"

namespace pel {

class NullAudioDevice : public AudioDevice {
public:
    struct VoiceState {
        AudioClipPtr clip;
        float pitch = 1.f;
        bool loop = false;
        float volume = 1.f;
        bool paused = false;   // paused on its own
        uint32_t serial = 0;
        bool active = false;
    };

    std::string Name() const override { return "silent"; }
    VoiceId Play(const AudioClipPtr& clip, float pitch, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool Active(VoiceId voice) const override;
    void SetHeld(bool held) override { held_ = held; }

    // Test side.
    bool Held() const { return held_; }
    const VoiceState* Voice(VoiceId voice) const;
    int ActiveCount() const;
    int PlayCount() const { return plays_; }

private:
    VoiceState* Find(VoiceId voice);
    std::vector<VoiceState> voices_;
    uint32_t nextSerial_ = 1;
    int plays_ = 0;
    bool held_ = false;
};

}  // namespace pel
