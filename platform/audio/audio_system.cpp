#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/null_audio_device.h"
#include "platform/audio/sound_library.h"

namespace pel {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), device_(std::make_unique<NullAudioDevice>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    for (Entry& e : entries_) {
        device_->Stop(e.voice);
        if (AudioSource* s = e.source.Get()) s->voice_ = {};
        e.voice = {};
    }
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
    if (engine_.InBackground()) device_->SetHeld(true);
    // What is playing is heard on the new device, from its clip's start; what is paused waits
    // there paused.
    for (Entry& e : entries_) {
        AudioSource* s = e.source.Get();
        if (!s || !s->clip || s->state_ == AudioSource::State::Stopped) continue;
        const float volume = EffectiveVolume(*s);
        s->voice_ = device_->Play(s->clip, s->pitch, s->loop, volume);
        if (s->state_ == AudioSource::State::Paused) device_->Pause(s->voice_);
        e.voice = s->voice_;
        e.sentVolume = volume;
    }
}

void AudioSystem::AbandonDevice() {
    for (Entry& e : entries_) {
        if (AudioSource* s = e.source.Get()) s->voice_ = {};
        e.voice = {};
    }
    (void)device_.release();  // on purpose: the process ends without closing it
    device_ = std::make_unique<NullAudioDevice>();
}

float AudioSystem::EffectiveVolume(const AudioSource& source) const {
    bool on = source.kind == AudioSource::Kind::Music ? musicEnabled_ : soundEnabled_;
    // With volume 0.5 and master 0.4 this gives 0.2; a volume of 3 counts as 1.
    return on ? std::clamp(source.volume, 0.f, 1.f) * masterVolume_ : 0.f;
}

void AudioSystem::Started(AudioSource& source) {
    float v = EffectiveVolume(source);
    // listed_ keeps a replayed source from getting a second entry, which would advance it twice a
    // frame.
    if (source.listed_) {
        for (Entry& e : entries_)
            if (e.source.Get() == &source) {
                e.voice = source.voice_;
                e.sentVolume = v;
                return;
            }
    }
    entries_.push_back({Ref<AudioSource>(source), source.voice_, v});
    source.listed_ = true;
}

void AudioSystem::PushVolumes() {
    for (Entry& e : entries_) {
        AudioSource* s = e.source.Get();
        if (!s) continue;
        float v = EffectiveVolume(*s);
        // sentVolume limits device calls to real changes.
        if (v != e.sentVolume) {
            device_->SetVolume(s->voice_, v);
            e.sentVolume = v;
        }
    }
}

void AudioSystem::SetSoundEnabled(bool on) {
    soundEnabled_ = on;
    PushVolumes();
}

void AudioSystem::SetMusicEnabled(bool on) {
    musicEnabled_ = on;
    PushVolumes();
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.f, 1.f);
    PushVolumes();
}

void AudioSystem::BeforeSceneUnload() { SoundLibrary::StartAskLog(); }

void AudioSystem::PrepareScene(int, const ScenePlan& plan) { SoundLibrary::Prepare(plan.sounds); }

void AudioSystem::AfterSceneLoad() {
    // Music is queued by the scene itself when it is built, and kept apart (a theme is large).
    std::vector<std::string> asked = SoundLibrary::TakeAskLog();
    std::erase_if(asked, [](const std::string& name) { return name.rfind("music_", 0) == 0; });
    engine_.Plans().LearnSounds(engine_.ActiveSceneIndex(), engine_.ActiveSceneName(), std::move(asked));
    // The frame's own sweep does not run while an overlay or the background holds the app, and
    // a load may destroy every source of the last scene meanwhile: their entries go here, so a
    // run of loads under an advert keeps nothing of the scenes it left.
    std::erase_if(entries_, [this](const Entry& e) {
        if (e.source) return false;
        device_->Stop(e.voice);
        return true;
    });
    SoundLibrary::ReleaseUnused();
}

void AudioSystem::AfterFrameTick() {
    // A still screen's idle span before this frame went by on the game clock too.
    const double dt = engine_.GetTime().FrameTime() + engine_.GetTime().IdleBeforeFrame();
    const int64_t frame = engine_.FrameIndex();
    for (size_t i = 0; i < entries_.size();) {
        Entry& e = entries_[i];
        AudioSource* s = e.source.Get();
        bool keep = false;
        if (!s) {
            device_->Stop(e.voice);  // destroyed without an OnDestroy of its own
        } else if (s->state_ != AudioSource::State::Stopped) {
            if (!s->IsActiveAndEnabled()) {
                s->Stop();
            } else {
                s->Advance(dt, frame);
                e.voice = s->voice_;
                keep = s->state_ != AudioSource::State::Stopped;
            }
        }
        if (keep) {
            ++i;
            continue;
        }
        if (s) s->listed_ = false;
        if (i + 1 != entries_.size()) e = std::move(entries_.back());
        entries_.pop_back();
    }
    PushVolumes();
}

double AudioSystem::SecondsUntilDue() const {
    // The device's own work comes due in real time, held or not.
    double due = device_->SecondsUntilDue();
    const float scale = engine_.GetTime().TimeScale();
    if (engine_.InBackground() || scale <= 0.f) return due;  // sources stand still too
    for (const Entry& e : entries_) {
        const AudioSource* s = e.source.Get();
        if (!s || !s->IsActiveAndEnabled()) return 0.0;  // stopped in the next frame
        if (s->state_ != AudioSource::State::Playing || s->loop || !s->clip || s->pitch <= 0.f) continue;
        const double left = (s->clip->LengthSeconds() - s->time_) / s->pitch / scale;
        due = std::min(due, std::max(0.0, left));
    }
    return due;
}

void AudioSystem::BackgroundChange(bool background) { device_->SetHeld(background); }

void AudioSystem::SystemTick(double) { device_->Update(); }

}  // namespace pel
