#include "platform/backend/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/log.h"

namespace pel {

namespace {

constexpr int kChannels = 32;
constexpr size_t kMaxCachedChunks = 64;

// The pitch a chunk is made for, in hundredths, so nearby pitches share one resampled copy.
int PitchKey(float pitch) { return static_cast<int>(std::lround(std::clamp(pitch, 0.25f, 4.f) * 100.f)); }

// Linear resampling of interleaved stereo: the result plays `pitch` times faster.
std::vector<int16_t> Resample(const std::vector<int16_t>& in, double pitch) {
    const size_t frames = in.size() / 2;
    if (frames == 0) return {};
    const size_t outFrames = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(frames) / pitch));
    std::vector<int16_t> out(outFrames * 2);
    for (size_t i = 0; i < outFrames; ++i) {
        double pos = static_cast<double>(i) * pitch;
        size_t a = std::min(static_cast<size_t>(pos), frames - 1);
        size_t b = std::min(a + 1, frames - 1);
        double f = pos - static_cast<double>(a);
        for (int c = 0; c < 2; ++c) {
            double v = in[2 * a + c] * (1.0 - f) + in[2 * b + c] * f;
            out[2 * i + c] = static_cast<int16_t>(std::lround(v));
        }
    }
    return out;
}

class SdlAudioDevice final : public AudioDevice {
public:
    explicit SdlAudioDevice(std::string driver) : driver_(std::move(driver)) {
        Mix_AllocateChannels(kChannels);
        channels_.resize(kChannels);
    }

    ~SdlAudioDevice() override {
        Mix_HaltChannel(-1);
        for (Cached& c : cache_) Mix_FreeChunk(c.chunk);
        cache_.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::string Name() const override { return "SDL_mixer (" + driver_ + ")"; }

    VoiceId Play(const AudioClipPtr& clip, float pitch, bool loop, float volume) override {
        if (!clip || clip->FrameCount() == 0) return {};
        Mix_Chunk* chunk = ChunkFor(clip, pitch);
        if (!chunk) return {};
        // Pick the free channel ourselves so its volume is set before the first sample plays.
        int ch = -1;
        for (int i = 0; i < kChannels; ++i)
            if (!Mix_Playing(i)) {
                ch = i;
                break;
            }
        if (ch < 0) return {};
        Mix_Volume(ch, held_ ? 0 : ToMixVolume(volume));
        if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
            Log::Info("sound '{}' not played: {}", clip->Name(), Mix_GetError());
            return {};
        }
        if (held_) {
            Mix_Pause(ch);
            Mix_Volume(ch, ToMixVolume(volume));
        }
        Channel& c = channels_[static_cast<size_t>(ch)];
        c.serial = nextSerial_++;
        c.chunk = chunk;
        c.clip = clip;  // alive while the mixer may read it
        c.paused = false;
        return {ch, c.serial};
    }

    void Stop(VoiceId v) override {
        if (Owns(v)) {
            Mix_HaltChannel(v.channel);
            channels_[static_cast<size_t>(v.channel)].chunk = nullptr;
            channels_[static_cast<size_t>(v.channel)].clip.reset();
        }
    }

    void Pause(VoiceId v) override {
        if (!Owns(v)) return;
        channels_[static_cast<size_t>(v.channel)].paused = true;
        Mix_Pause(v.channel);
    }

    void Resume(VoiceId v) override {
        if (!Owns(v)) return;
        channels_[static_cast<size_t>(v.channel)].paused = false;
        if (!held_) Mix_Resume(v.channel);
    }

    void SetVolume(VoiceId v, float volume) override {
        if (Owns(v)) Mix_Volume(v.channel, ToMixVolume(volume));
    }

    bool Active(VoiceId v) const override { return Owns(v) && Mix_Playing(v.channel) != 0; }

    void SetHeld(bool held) override {
        if (held == held_) return;
        held_ = held;
        for (int i = 0; i < kChannels; ++i) {
            if (held) Mix_Pause(i);
            else if (!channels_[static_cast<size_t>(i)].paused) Mix_Resume(i);
        }
    }

private:
    struct Channel {
        uint32_t serial = 0;
        Mix_Chunk* chunk = nullptr;
        AudioClipPtr clip;  // the clip of the chunk last played here
        bool paused = false;
    };
    // A chunk does not keep its clip: a clip nobody holds (its scene is gone) can be freed by
    // the sound library, and its chunks go with it. A chunk being played keeps its clip
    // through its channel.
    struct Cached {
        std::weak_ptr<const AudioClip> clip;
        int pitchKey;
        std::vector<int16_t> pcm;  // resampled copy (empty at pitch 1)
        Mix_Chunk* chunk;
        uint64_t lastUse;
    };

    static int ToMixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }

    bool Owns(VoiceId v) const {
        return v.channel >= 0 && v.channel < kChannels && channels_[static_cast<size_t>(v.channel)].serial == v.serial &&
               v.serial != 0;
    }

    bool InUse(const Mix_Chunk* chunk) const {
        for (int i = 0; i < kChannels; ++i)
            if (channels_[static_cast<size_t>(i)].chunk == chunk && Mix_Playing(i)) return true;
        return false;
    }

    Mix_Chunk* ChunkFor(const AudioClipPtr& clip, float pitch) {
        const int key = PitchKey(pitch);
        ++useClock_;
        DropUnheld();
        for (Cached& c : cache_)
            if (c.pitchKey == key && c.clip.lock() == clip) {
                c.lastUse = useClock_;
                return c.chunk;
            }
        if (cache_.size() >= kMaxCachedChunks) Evict();
        // At pitch 1 the mixer reads the clip's own samples, only other pitches need a
        // resampled copy.
        Cached c{clip, key, key == 100 ? std::vector<int16_t>{} : Resample(clip->Samples(), key / 100.0), nullptr,
                 useClock_};
        const std::vector<int16_t>& pcm = key == 100 ? clip->Samples() : c.pcm;
        if (pcm.empty()) return nullptr;
        // The mixer only reads a chunk's samples.
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(pcm.data())),
                                    static_cast<Uint32>(pcm.size() * sizeof(int16_t)));
        if (!c.chunk) {
            Log::Info("sound '{}' not loaded: {}", clip->Name(), Mix_GetError());
            return nullptr;
        }
        cache_.push_back(std::move(c));  // moving the vector keeps its buffer where the chunk points
        return cache_.back().chunk;
    }

    // Frees the chunks whose clip is gone (no channel can be playing them: a playing chunk's
    // channel holds its clip).
    void DropUnheld() {
        for (int i = 0; i < kChannels; ++i)
            if (!Mix_Playing(i)) channels_[static_cast<size_t>(i)].clip.reset();
        for (auto it = cache_.begin(); it != cache_.end();) {
            if (it->clip.expired()) {
                for (Channel& ch : channels_)
                    if (ch.chunk == it->chunk) ch.chunk = nullptr;
                Mix_FreeChunk(it->chunk);
                it = cache_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Frees the least recently used chunk that no channel is playing.
    void Evict() {
        auto victim = cache_.end();
        for (auto it = cache_.begin(); it != cache_.end(); ++it)
            if (!InUse(it->chunk) && (victim == cache_.end() || it->lastUse < victim->lastUse)) victim = it;
        if (victim == cache_.end()) return;
        for (Channel& ch : channels_)
            if (ch.chunk == victim->chunk) ch.chunk = nullptr;
        Mix_FreeChunk(victim->chunk);
        cache_.erase(victim);
    }

    std::string driver_;
    std::vector<Channel> channels_;
    std::vector<Cached> cache_;
    uint32_t nextSerial_ = 1;
    uint64_t useClock_ = 0;
    bool held_ = false;
};

// Opens the mixer on the current driver choice; the driver's name, or empty on failure.
std::string TryOpen(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return {};
    }
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return {};
    }
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "unknown";
}

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudio() {
    std::string error;
    std::string driver = TryOpen(error);
    if (driver.empty()) {
        const char* wanted = SDL_GetHint(SDL_HINT_AUDIODRIVER);
        if (!wanted || std::strcmp(wanted, "dummy") != 0) {
            Log::Info("no sound device ({}); using the dummy audio driver", error);
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            driver = TryOpen(error);
        }
    }
    if (driver.empty()) {
        Log::Info("no sound device ({}); playing silently", error);
        return nullptr;
    }
    Log::Info("sound: SDL_mixer on '{}', 44100 Hz stereo", driver);
    return std::make_unique<SdlAudioDevice>(driver);
}

}  // namespace pel
