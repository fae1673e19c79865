#include "platform/backend/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/audio/bus_limiter.h"
#include "platform/audio/sample_rounding.h"
#include "platform/audio/clip_resampler.h"
#include "platform/backend/mixer_library.h"
#include "platform/core/log.h"

namespace pel {

namespace {

constexpr int kChannels = 32;
constexpr size_t kMaxCachedChunks = 64;

// The pitch a chunk is made for, in hundredths, so nearby pitches share one resampled copy.
int PitchKey(float pitch) { return static_cast<int>(std::lround(std::clamp(pitch, 0.25f, 4.f) * 100.f)); }

constexpr int kDeviceRate = 44100;

// Whether the mixer can play the clip's own samples (the device's rate, stereo).
bool DeviceFormat(const AudioClip& clip) { return clip.SampleRate() == kDeviceRate && clip.Channels() == 2; }

// A looping clip kept in another format (music: 22050 Hz in one channel) is not converted
// into a copy: its channel plays a short silent chunk round and round at a mixer volume of 0,
// and the device's music hook, which SDL_mixer runs first in every buffer, writes the clip's
// converted frames (ClipResampler) through the channel's gain into the buffer at the mix level,
// as the mixer would add them. A 40 s theme would be 7 MB as a converted copy, made on the main
// thread when it starts; and the hook spares the mixer its per-buffer copy of an effect
// channel's block (an allocation, two copies and a pass at the channel's volume).
constexpr size_t kSilentFrames = 2048;

struct Stream {
    // Set while its channel does not play; read by the mixer's thread while it plays.
    ClipResampler reader;
    std::atomic<bool> on{false};  // its channel plays this stream (the mixer only looks while it plays)
};

// Voices are mixed at half level; the bus limiter after the mixer gives the level back and
// holds the peaks below -1 dBFS (bus_limiter.h).
constexpr int kMixVolume = static_cast<int>(MIX_MAX_VOLUME * BusLimiter::kHeadroom);

// Adds `in` at the mix level to `out`, clipped to 16 bits, as SDL adds a channel's samples at a
// mixer volume of kMixVolume.
void AddAtMixVolume(int16_t* out, const int16_t* in, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const int sum = out[i] + in[i] * kMixVolume / MIX_MAX_VOLUME;
        out[i] = static_cast<int16_t>(std::clamp(sum, -32768, 32767));
    }
}

// On the audio thread, after the mixer: the device's stream is signed 16-bit stereo.
void PostMix(void* limiter, Uint8* stream, int bytes) {
    static_cast<BusLimiter*>(limiter)->Process(reinterpret_cast<int16_t*>(stream),
                                               static_cast<size_t>(bytes) / (2 * sizeof(int16_t)));
}

// Every channel's sound passes through a gain that moves toward its target by a fixed step per
// sample frame, on the mixer's thread: a voice starts from silence, and stopping, pausing,
// holding, resuming and volume changes glide over kRampFrames frames instead of stepping.
constexpr int kRampFrames = 220;  // 5 ms at 44100 Hz
constexpr float kRampStep = 1.f / static_cast<float>(kRampFrames);
// How long a fade may wait for the mixer's thread before the pause or stop is done anyway
// (a device whose thread does not run hears nothing either way).
constexpr Uint32 kFadeDeadlineMs = 120;
// How long nothing must have been audible before the mixer's thread rests: quick sounds one
// after another keep it going, and a hold or a pause is heard as silence for a while first.
constexpr Uint32 kRestAfterMs = 250;

struct Ramp {
    std::atomic<float> target{0.f};
    std::atomic<float> gain{0.f};
    std::atomic<bool> armed{false};   // false: stay silent (set up in progress)
    std::atomic<bool> silent{true};   // the gain and its target are 0
};

// A sample times a gain of at most 1, rounded (sample_rounding.h).
inline int16_t RoundedSample(float x) { return static_cast<int16_t>(RoundSample(x)); }

void RampEffect(int, void* stream, int len, void* udata) {
    Ramp& r = *static_cast<Ramp*>(udata);
    auto* s = static_cast<int16_t*>(stream);
    const int frames = len / static_cast<int>(2 * sizeof(int16_t));
    const float target = r.armed.load(std::memory_order_acquire) ? r.target.load(std::memory_order_relaxed) : 0.f;
    float g = r.gain.load(std::memory_order_relaxed);
    if (g == target && g == 1.f) {
        r.silent.store(false, std::memory_order_release);
        return;
    }
    if (g == target) {
        // A steady gain (music at its volume): the same product per sample, with no ramp step.
        for (int i = 0; i < 2 * frames; ++i) s[i] = RoundedSample(static_cast<float>(s[i]) * g);
    } else {
        for (int i = 0; i < frames; ++i) {
            if (g < target) g = std::min(target, g + kRampStep);
            else if (g > target) g = std::max(target, g - kRampStep);
            s[2 * i] = RoundedSample(static_cast<float>(s[2 * i]) * g);
            s[2 * i + 1] = RoundedSample(static_cast<float>(s[2 * i + 1]) * g);
        }
    }
    r.gain.store(g, std::memory_order_relaxed);
    r.silent.store(g == 0.f && target == 0.f, std::memory_order_release);
}

void RampDone(int, void* udata) {
    Ramp& r = *static_cast<Ramp*>(udata);
    r.armed.store(false, std::memory_order_release);
    r.gain.store(0.f, std::memory_order_relaxed);
    r.silent.store(true, std::memory_order_release);
}

class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice(const MixerLibrary& mix, std::string driver, SDL_AudioDeviceID id)
        : mix_(mix), driver_(std::move(driver)), id_(id) {
        mix_.AllocateChannels(kMixerChannels);
        channels_.resize(kMixerChannels);
        mix_.SetPostMix(&PostMix, &limiter_);
        mix_.HookMusic(&MixStreams, this);
        silent_ = mix_.QuickLoadRaw(reinterpret_cast<Uint8*>(silence_.data()),
                                    static_cast<Uint32>(silence_.size() * sizeof(int16_t)));
    }

    ~SdlAudioDevice() override {
        Wake();
        // Fade everything out before the mixer goes.
        for (int i = 0; i < kMixerChannels; ++i) ramps_[static_cast<size_t>(i)].target.store(0.f);
        const Uint32 start = SDL_GetTicks();
        while (!AllSilent() && SDL_GetTicks() - start < kFadeDeadlineMs) SDL_Delay(2);
        mix_.HaltChannel(-1);
        mix_.HookMusic(nullptr, nullptr);
        mix_.SetPostMix(nullptr, nullptr);
        for (Cached& c : cache_) mix_.FreeChunk(c.chunk);
        cache_.clear();
        if (silent_) mix_.FreeChunk(silent_);
        mix_.CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::string Name() const override { return "SDL_mixer (" + driver_ + ")"; }

    VoiceId Play(const AudioClipPtr& clip, float pitch, bool loop, float volume) override {
        if (!clip || clip->FrameCount() == 0) return {};
        CatchUp();
        FinishFades();
        const int ch = FreeChannel();
        if (ch < 0) return {};
        const bool streamed = loop && !(PitchKey(pitch) == 100 && DeviceFormat(*clip));
        Mix_Chunk* chunk = streamed ? silent_ : ChunkFor(clip, pitch, loop);
        if (!chunk) return {};
        // Not read by the mixer's thread until the channel plays.
        Stream& st = streams_[static_cast<size_t>(ch)];
        st.on.store(streamed, std::memory_order_relaxed);
        if (streamed) st.reader = ClipResampler(*clip, PitchKey(pitch) / 100.0, true, kDeviceRate);
        Channel& c = channels_[static_cast<size_t>(ch)];
        Ramp& r = ramps_[static_cast<size_t>(ch)];
        // Silent until the fade-in is set up: the mixer may run between the calls below.
        r.armed.store(false, std::memory_order_release);
        r.gain.store(0.f);
        r.target.store(held_ ? 0.f : std::clamp(volume, 0.f, 1.f));
        mix_.Volume(ch, 0);
        if (mix_.PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
            Log::Info("sound '{}' not played: {}", clip->Name(), Mix_GetError());
            return {};
        }
        // The channel's gain over its sound: the mixer's own pass for a chunk, the music hook
        // for a stream (whose channel stays at a mixer volume of 0).
        if (!streamed) {
            mix_.RegisterEffect(ch, RampEffect, RampDone, &r);
            mix_.Volume(ch, kMixVolume);
        }
        r.armed.store(true, std::memory_order_release);
        c.serial = nextSerial_++;
        c.chunk = chunk;
        c.clip = clip;  // alive while the mixer may read it
        c.volume = std::clamp(volume, 0.f, 1.f);
        c.paused = false;
        c.stopping = false;
        c.wantPause = false;
        c.mixPaused = false;
        if (held_) {
            // Starts at a gain of 0, so pausing at once makes no sound at all.
            mix_.Pause(ch);
            c.mixPaused = true;
        }
        // Set up with the mixer asleep or between two buffers: the next buffer has the voice
        // from its first sample.
        SleepOrWake();
        return {ch, c.serial};
    }

    void Stop(VoiceId v) override {
        if (!Owns(v)) return;
        CatchUp();
        Channel& c = channels_[static_cast<size_t>(v.channel)];
        c.stopping = true;
        c.wantPause = false;
        if (c.mixPaused) {
            // Already silent: nothing to fade.
            Halt(v.channel);
            SleepOrWake();
            return;
        }
        FadeTo(v.channel, 0.f);
        SleepOrWake();
    }

    void Pause(VoiceId v) override {
        if (!Owns(v)) return;
        CatchUp();
        Channel& c = channels_[static_cast<size_t>(v.channel)];
        c.paused = true;
        PauseSoftly(v.channel);
        SleepOrWake();
    }

    void Resume(VoiceId v) override {
        if (!Owns(v)) return;
        CatchUp();
        channels_[static_cast<size_t>(v.channel)].paused = false;
        if (!held_) ResumeSoftly(v.channel);
        SleepOrWake();
    }

    void SetVolume(VoiceId v, float volume) override {
        if (!Owns(v)) return;
        CatchUp();
        Channel& c = channels_[static_cast<size_t>(v.channel)];
        c.volume = std::clamp(volume, 0.f, 1.f);
        if (!c.wantPause && !c.mixPaused) ramps_[static_cast<size_t>(v.channel)].target.store(c.volume);
        SleepOrWake();
    }

    bool Active(VoiceId v) const override { return Owns(v) && mix_.Playing(v.channel) != 0; }

    void SetHeld(bool held) override {
        if (held == held_) return;
        CatchUp();
        held_ = held;
        for (int i = 0; i < kMixerChannels; ++i) {
            Channel& c = channels_[static_cast<size_t>(i)];
            if (c.stopping || !mix_.Playing(i)) continue;
            if (held) PauseSoftly(i);
            else if (!c.paused) ResumeSoftly(i);
        }
        SleepOrWake();
    }

    void Update() override {
        CatchUp();
        FinishFades();
        SleepOrWake();
    }

    size_t ConvertedBytes() const override {
        size_t bytes = 0;
        for (const Cached& c : cache_) bytes += c.pcm.size() * sizeof(int16_t);
        return bytes;
    }

    bool Asleep() const override { return asleep_; }

    double SecondsUntilDue() const override {
        double due = std::numeric_limits<double>::infinity();
        if (asleep_) return due;
        for (const Channel& c : channels_)
            if (c.stopping || c.wantPause) due = 0.006;  // a fade ends within 5 ms of the mixer's time
        if (quietSince_ != 0 && id_ != 0) {
            const Uint32 quiet = SDL_GetTicks() - quietSince_;
            due = std::min(due, quiet >= kRestAfterMs ? 0.0 : (kRestAfterMs - quiet) / 1000.0);
        }
        return due;
    }

private:
    // Voices at once; a few more channels let a stopped voice fade out while a new one starts.
    static constexpr int kMixerChannels = kChannels + 8;

    struct Channel {
        uint32_t serial = 0;
        Mix_Chunk* chunk = nullptr;
        AudioClipPtr clip;  // the clip of the chunk last played here
        float volume = 1.f;
        bool paused = false;     // paused on its own (not by the hold)
        bool stopping = false;   // fading out, then halted
        bool wantPause = false;  // fading out, then paused
        bool mixPaused = false;  // paused on the mixer
        Uint32 fadeStart = 0;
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

    // Halts the voices whose fade-out has ended, and pauses on the mixer those that faded to
    // a pause.
    void FinishFades() {
        const Uint32 now = SDL_GetTicks();
        for (int i = 0; i < kMixerChannels; ++i) {
            Channel& c = channels_[static_cast<size_t>(i)];
            if (!c.stopping && !c.wantPause) continue;
            const bool faded = ramps_[static_cast<size_t>(i)].silent.load(std::memory_order_acquire) ||
                               now - c.fadeStart >= kFadeDeadlineMs || !mix_.Playing(i);
            if (!faded) continue;
            if (c.stopping) {
                Halt(i);
            } else {
                mix_.Pause(i);
                c.mixPaused = true;
                c.wantPause = false;
            }
        }
    }

    // Whether the mixer has nothing to make heard: every voice is paused on the mixer, or is
    // music at a volume of 0 whose gain has come down to it (music switched off); none is
    // fading. A sound at a volume of 0 still counts: the mixer moves it on to its end.
    bool NothingAudible() const {
        for (int i = 0; i < kMixerChannels; ++i) {
            if (!mix_.Playing(i)) continue;
            const Channel& c = channels_[static_cast<size_t>(i)];
            if (c.mixPaused) continue;
            const bool silentStream = streams_[static_cast<size_t>(i)].on.load(std::memory_order_relaxed) &&
                                      !c.stopping && !c.wantPause && c.volume == 0.f &&
                                      ramps_[static_cast<size_t>(i)].silent.load(std::memory_order_acquire);
            if (!silentStream) return false;
        }
        return true;
    }

    // Once nothing has been audible for kRestAfterMs the mixer's thread sleeps: the device is
    // locked, so the thread waits at its next buffer instead of mixing silence 43 times a
    // second, and the first change that makes a voice heard lets it go at once. The silent music it held back moves
    // on by the time it slept, so switched on again it plays where it would have. Every call
    // that changes a voice catches up first and then sleeps or wakes.
    void SleepOrWake() {
        if (!NothingAudible()) {
            quietSince_ = 0;
            Wake();
            return;
        }
        const Uint32 now = SDL_GetTicks() | 1u;  // 0 means not quiet
        if (quietSince_ == 0) quietSince_ = now;
        if (now - quietSince_ >= kRestAfterMs) Sleep();
    }

    void Sleep() {
        if (asleep_ || id_ == 0) return;
        SDL_LockAudioDevice(id_);  // waits for a buffer being mixed
        asleep_ = true;
        sleepStart_ = SDL_GetPerformanceCounter();
        framesSlept_ = 0;
    }

    // Moves the silent music on by the time slept so far, with the voices as they have been
    // meanwhile: called before any change while asleep.
    void CatchUp() {
        if (!asleep_) return;
        const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - sleepStart_) /
                               static_cast<double>(SDL_GetPerformanceFrequency());
        const auto frames = static_cast<size_t>(seconds * kDeviceRate);
        if (frames <= framesSlept_) return;
        for (int i = 0; i < kMixerChannels; ++i) {
            Stream& st = streams_[static_cast<size_t>(i)];
            if (st.on.load(std::memory_order_relaxed) && mix_.Playing(i) && !mix_.Paused(i)) st.reader.Skip(frames - framesSlept_);
        }
        framesSlept_ = frames;
    }

    void Wake() {
        if (!asleep_) return;
        CatchUp();
        asleep_ = false;
        SDL_UnlockAudioDevice(id_);
    }

    bool Owns(VoiceId v) const {
        return v.channel >= 0 && v.channel < kMixerChannels &&
               channels_[static_cast<size_t>(v.channel)].serial == v.serial && v.serial != 0 &&
               !channels_[static_cast<size_t>(v.channel)].stopping;
    }

    bool AllSilent() const {
        for (int i = 0; i < kMixerChannels; ++i)
            if (mix_.Playing(i) && !ramps_[static_cast<size_t>(i)].silent.load() && !channels_[static_cast<size_t>(i)].mixPaused)
                return false;
        return true;
    }

    // A channel for a new voice: a free one; else, while fewer than kChannels voices sound, the
    // one fading out the longest (cut short). -1 when kChannels voices are playing.
    int FreeChannel() {
        int voices = 0, free = -1, oldestFading = -1;
        for (int i = 0; i < kMixerChannels; ++i) {
            const Channel& c = channels_[static_cast<size_t>(i)];
            if (c.stopping) {
                if (oldestFading < 0 || c.fadeStart < channels_[static_cast<size_t>(oldestFading)].fadeStart)
                    oldestFading = i;
            } else if (mix_.Playing(i)) {
                ++voices;
            } else if (free < 0) {
                free = i;
            }
        }
        if (voices >= kChannels) return -1;
        if (free >= 0) return free;
        if (oldestFading < 0) return -1;
        Halt(oldestFading);
        return oldestFading;
    }

    void FadeTo(int ch, float target) {
        ramps_[static_cast<size_t>(ch)].target.store(target);
        ramps_[static_cast<size_t>(ch)].silent.store(false);
        channels_[static_cast<size_t>(ch)].fadeStart = SDL_GetTicks();
    }

    void PauseSoftly(int ch) {
        Channel& c = channels_[static_cast<size_t>(ch)];
        if (c.mixPaused || c.wantPause) return;
        c.wantPause = true;
        FadeTo(ch, 0.f);
    }

    void ResumeSoftly(int ch) {
        Channel& c = channels_[static_cast<size_t>(ch)];
        c.wantPause = false;
        if (c.mixPaused) {
            mix_.Resume(ch);
            c.mixPaused = false;
        }
        ramps_[static_cast<size_t>(ch)].target.store(c.volume);
    }

    void Halt(int ch) {
        mix_.HaltChannel(ch);  // the mixer's thread is out of the buffer it was mixing
        Stream& st = streams_[static_cast<size_t>(ch)];
        if (st.on.load(std::memory_order_relaxed)) {
            // A stream's gain has no effect of its own for the mixer to reset.
            st.on.store(false, std::memory_order_relaxed);
            RampDone(ch, &ramps_[static_cast<size_t>(ch)]);
        }
        Channel& c = channels_[static_cast<size_t>(ch)];
        c.chunk = nullptr;
        c.clip.reset();
        c.stopping = false;
        c.wantPause = false;
        c.mixPaused = false;
        c.serial = 0;
    }

    bool InUse(const Mix_Chunk* chunk) const {
        for (int i = 0; i < kMixerChannels; ++i)
            if (channels_[static_cast<size_t>(i)].chunk == chunk && mix_.Playing(i)) return true;
        return false;
    }

    Mix_Chunk* ChunkFor(const AudioClipPtr& clip, float pitch, bool loop) {
        const int key = PitchKey(pitch);
        ++useClock_;
        DropUnheld();
        for (Cached& c : cache_)
            if (c.pitchKey == key && c.clip.lock() == clip) {
                c.lastUse = useClock_;
                return c.chunk;
            }
        if (cache_.size() >= kMaxCachedChunks) Evict();
        // At pitch 1 the mixer reads the clip's own samples; other pitches, and clips kept in
        // another format that do not loop, need a resampled copy.
        const bool own = key == 100 && DeviceFormat(*clip);
        Cached c{clip, key, own ? std::vector<int16_t>{} : ClipResampler(*clip, key / 100.0, loop, kDeviceRate).Whole(),
                 nullptr, useClock_};
        const std::vector<int16_t>& pcm = own ? clip->Samples() : c.pcm;
        if (pcm.empty()) return nullptr;
        // The mixer only reads a chunk's samples.
        c.chunk = mix_.QuickLoadRaw(reinterpret_cast<Uint8*>(const_cast<int16_t*>(pcm.data())),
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
        for (int i = 0; i < kMixerChannels; ++i)
            if (!mix_.Playing(i) && !channels_[static_cast<size_t>(i)].stopping) channels_[static_cast<size_t>(i)].clip.reset();
        for (auto it = cache_.begin(); it != cache_.end();) {
            if (it->clip.expired()) {
                for (Channel& ch : channels_)
                    if (ch.chunk == it->chunk) ch.chunk = nullptr;
                mix_.FreeChunk(it->chunk);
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
        mix_.FreeChunk(victim->chunk);
        cache_.erase(victim);
    }

    // SDL_mixer's music hook, on the mixer's thread with the device locked, before the channels
    // are added: every stream whose channel plays (not paused) is read a block at a time,
    // through its channel's gain, into the buffer the mixer has just silenced.
    static void MixStreams(void* device, Uint8* stream, int bytes) {
        auto& d = *static_cast<SdlAudioDevice*>(device);
        auto* out = reinterpret_cast<int16_t*>(stream);
        const size_t frames = static_cast<size_t>(bytes) / (2 * sizeof(int16_t));
        constexpr size_t kBlock = 512;
        int16_t block[2 * kBlock];
        for (int ch = 0; ch < kMixerChannels; ++ch) {
            Stream& st = d.streams_[static_cast<size_t>(ch)];
            if (!st.on.load(std::memory_order_relaxed) || !d.mix_.Playing(ch) || d.mix_.Paused(ch)) continue;
            for (size_t done = 0; done < frames;) {
                const size_t n = std::min(kBlock, frames - done);
                st.reader.Next(n, block);
                RampEffect(ch, block, static_cast<int>(n * 2 * sizeof(int16_t)), &d.ramps_[static_cast<size_t>(ch)]);
                AddAtMixVolume(out + 2 * done, block, 2 * n);
                done += n;
            }
        }
    }

    const MixerLibrary& mix_;
    std::string driver_;
    SDL_AudioDeviceID id_;  // SDL's device under the mixer; 0: unknown, the mixer never sleeps
    bool asleep_ = false;
    Uint32 quietSince_ = 0;  // SDL ticks since nothing has been audible (0: something is)
    Uint64 sleepStart_ = 0;  // performance counter
    size_t framesSlept_ = 0;  // of it, the silent music has been moved on by
    BusLimiter limiter_{kDeviceRate};  // touched by the mixer's thread only
    std::vector<Channel> channels_;
    std::array<Ramp, kMixerChannels> ramps_;  // read by the mixer's thread: never moves
    std::array<Stream, kMixerChannels> streams_;  // the same
    std::vector<int16_t> silence_ = std::vector<int16_t>(kSilentFrames * 2, 0);
    Mix_Chunk* silent_ = nullptr;  // played by every streamed channel
    std::vector<Cached> cache_;
    uint32_t nextSerial_ = 1;
    uint64_t useClock_ = 0;
    bool held_ = false;
};

// The device SDL_mixer has just opened: the one output device playing (0 if not just one).
SDL_AudioDeviceID MixerDevice() {
#ifdef __EMSCRIPTEN__
    return 0;  // the browser calls the mixer on the main thread: a lock would not hold it back
#else
    SDL_AudioDeviceID found = 0;
    for (SDL_AudioDeviceID id = 1; id <= 16; ++id) {
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_PLAYING) continue;
        if (found != 0) return 0;
        found = id;
    }
    SDL_ClearError();  // the ids not open said so
    return found;
#endif
}

// Opens the mixer on the current driver choice; the driver's name, or empty on failure.
std::string TryOpen(const MixerLibrary& mix, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return {};
    }
    if (mix.OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return {};
    }
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "unknown";
}

}  // namespace

bool LoadSdlAudioLibrary() {
    std::string error;
    return MixerLibrary::Load(error) != nullptr;
}

std::unique_ptr<AudioDevice> OpenSdlAudio() {
    std::string error;
    const MixerLibrary* mix = MixerLibrary::Load(error);
    if (!mix) {
        Log::Error("sound: SDL_mixer cannot be opened ({}); playing silently", error);
        return nullptr;
    }
    std::string driver = TryOpen(*mix, error);
    if (driver.empty()) {
        const char* wanted = SDL_GetHint(SDL_HINT_AUDIODRIVER);
        if (!wanted || std::strcmp(wanted, "dummy") != 0) {
            Log::Info("no sound device ({}); using the dummy audio driver", error);
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            driver = TryOpen(*mix, error);
        }
    }
    if (driver.empty()) {
        Log::Info("no sound device ({}); playing silently", error);
        return nullptr;
    }
    Log::Info("sound: SDL_mixer on '{}', 44100 Hz stereo", driver);
    return std::make_unique<SdlAudioDevice>(*mix, driver, MixerDevice());
}

}  // namespace pel
