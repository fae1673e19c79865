/*
 * Records the voices it is told to play in a table of reusable slots. Play hands out a slot index
 * plus a fresh serial, and the calls that take a handle go through Find, which rejects one whose
 * serial no longer matches.
 */
#include "platform/audio/null_audio_device.h"

namespace pel {

VoiceId NullAudioDevice::Play(const AudioClipPtr& clip, float pitch, bool loop, float volume) {
    if (!clip) return {};
    ++plays_;
    size_t slot = 0;
    while (slot < voices_.size() && voices_[slot].active) ++slot;
    // Grows only when every slot is busy; with slots 0 and 2 active, slot 1 is taken.
    if (slot == voices_.size()) voices_.emplace_back();
    VoiceState& v = voices_[slot];
    v = VoiceState{clip, pitch, loop, volume, false, nextSerial_++, true};
    return {static_cast<int>(slot), v.serial};
}

NullAudioDevice::VoiceState* NullAudioDevice::Find(VoiceId voice) {
    if (voice.channel < 0 || static_cast<size_t>(voice.channel) >= voices_.size()) return nullptr;
    VoiceState& v = voices_[static_cast<size_t>(voice.channel)];
    return v.active && v.serial == voice.serial ? &v : nullptr;
}

const NullAudioDevice::VoiceState* NullAudioDevice::Voice(VoiceId voice) const {
    // Find changes nothing, so casting away const here leaves the object untouched.
    return const_cast<NullAudioDevice*>(this)->Find(voice);
}

void NullAudioDevice::Stop(VoiceId voice) {
    if (VoiceState* v = Find(voice)) {
        v->active = false;
        // Drops the device's share of the clip, so SoundLibrary can see it as unused.
        v->clip.reset();
    }
}

void NullAudioDevice::Pause(VoiceId voice) {
    if (VoiceState* v = Find(voice)) v->paused = true;
}

void NullAudioDevice::Resume(VoiceId voice) {
    if (VoiceState* v = Find(voice)) v->paused = false;
}

void NullAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (VoiceState* v = Find(voice)) v->volume = volume;
}

bool NullAudioDevice::Active(VoiceId voice) const { return Voice(voice) != nullptr; }

int NullAudioDevice::ActiveCount() const {
    int n = 0;
    for (const VoiceState& v : voices_) n += v.active ? 1 : 0;
    return n;
}

}  // namespace pel
