#pragma once
// A small synthesiser for the clips the games play: oscillators, pitch sweeps, noise bursts,
// ADSR envelopes, mixing, chords and arpeggios, and a step sequencer for short music loops.
// Everything is computed from the arguments alone (noise from a seeded generator), so the same
// call gives the same samples on every run.
//
//     using namespace pel::synth;
//     Signal blip = Tone(Wave::Sine, 1200.f, 0.06f, Envelope::Pluck(0.05f));
//     blip.Mix(Noise(0.02f, Envelope::Pluck(0.02f), 0.2f).HighPass(3000.f));
//     AudioClip clip = ToClip("click", blip);
//
// Signals are mono floats at 44100 Hz with a nominal range of [-1, 1]; ToClip scales to a
// peak below full scale and fades the ends so no clip starts or stops with a click.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace pel::synth {

constexpr int kRate = AudioClip::kSampleRate;

enum class Wave { Sine, Square, Triangle, Saw };

// Attack, decay and release in seconds, sustain as a level in [0, 1]. Decay and release fall
// along an exponential-like curve that reaches its target exactly, so notes end at silence.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.08f;
    float sustain = 0.7f;
    float release = 0.06f;

    // A struck or plucked sound: a very short attack, then a decay to silence.
    static Envelope Pluck(float decaySeconds, float attackSeconds = 0.002f);
    // A held sound: attack, full level, release.
    static Envelope Pad(float attackSeconds, float releaseSeconds);

    // Level at `t` seconds into a note whose key is held for `held` seconds (release follows).
    float Level(float t, float held) const;
};

// A mono signal.
class Signal {
public:
    Signal() = default;
    explicit Signal(size_t frames) : data_(frames, 0.f) {}
    static Signal Silence(double seconds);

    size_t Size() const { return data_.size(); }
    double Length() const { return static_cast<double>(data_.size()) / kRate; }
    bool Empty() const { return data_.empty(); }
    float& operator[](size_t i) { return data_[i]; }
    float operator[](size_t i) const { return data_[i]; }
    std::vector<float>& Data() { return data_; }
    const std::vector<float>& Data() const { return data_; }

    // Adds `other` times `gain`, starting `atSeconds` in; grows to fit.
    Signal& Mix(const Signal& other, double atSeconds = 0.0, float gain = 1.f);
    // Adds `other` times `gain` at `atFrame`; what runs past the end wraps to the start, so a
    // note ringing over the end of a loop is heard at its beginning.
    Signal& MixWrapped(const Signal& other, size_t atFrame, float gain = 1.f);
    Signal& Gain(float gain);
    // Raised-cosine fade in and out over the given seconds.
    Signal& FadeEnds(double inSeconds, double outSeconds);
    // One-pole filters.
    Signal& LowPass(float cutoffHz);
    Signal& HighPass(float cutoffHz);
    // Amplitude wobble: depth 0..1 at `hz`.
    Signal& Tremolo(float hz, float depth);
    // Soft saturation (tanh), `drive` > 0; keeps the peak below 1.
    Signal& Saturate(float drive);
    // Loops only: the end blends into the start over `seconds`, so the loop point is smooth.
    Signal& LoopCrossfade(double seconds);
    float Peak() const;
    // Scales so the peak is `peak` (a silent signal stays silent).
    Signal& Normalize(float peak);

private:
    std::vector<float> data_;
};

// Left and right channels of the same length.
struct Stereo {
    Signal left, right;
};

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteHz(float midi);
// MIDI number of a note name such as "C4", "F#3", "Bb5"; -1 when it is not a note.
int NoteNumber(std::string_view name);

// Deterministic noise source (xorshift32), values in [-1, 1].
class NoiseGen {
public:
    explicit NoiseGen(uint32_t seed = 0x9e3779b9u) : state_(seed ? seed : 1u) {}
    float Next();

private:
    uint32_t state_;
};

// A tone of `seconds` in total (the release fits inside), at `gain`.
Signal Tone(Wave wave, float hz, float seconds, const Envelope& envelope = {}, float gain = 0.5f);
// A tone whose pitch glides from `startHz` to `endHz` (exponentially) over its length.
Signal Sweep(Wave wave, float startHz, float endHz, float seconds, const Envelope& envelope = {},
             float gain = 0.5f);
// White noise.
Signal Noise(float seconds, const Envelope& envelope = {}, float gain = 0.5f, uint32_t seed = 1);
// Noise through a band-pass filter whose centre glides from `startHz` to `endHz`; `q` sets
// how narrow the band is (0.5 wide ... 10 narrow).
Signal BandNoise(float seconds, float startHz, float endHz, float q, const Envelope& envelope = {},
                 float gain = 0.5f, uint32_t seed = 1);
// Notes sounding together, at `gain` in total.
Signal Chord(Wave wave, std::initializer_list<float> hz, float seconds, const Envelope& envelope = {},
             float gain = 0.5f);
// Notes one after another every `noteSeconds`; each rings for `ringSeconds`.
Signal Arpeggio(Wave wave, const std::vector<float>& hz, float noteSeconds, float ringSeconds,
                const Envelope& envelope = {}, float gain = 0.5f);

// An instrument for the sequencer.
struct Voice {
    Wave wave = Wave::Triangle;
    Envelope envelope{};
    float gain = 0.3f;
    // A second oscillator of the same wave, detuned by this many cents, at `detuneMix`.
    float detuneCents = 0.f;
    float detuneMix = 0.f;
    // An octave above, at this level (brightens a lead).
    float octaveMix = 0.f;
    // Gentle vibrato after the note settles.
    float vibratoHz = 0.f;
    float vibratoSemitones = 0.f;
    // One-pole low-pass on the whole track; 0 leaves it open.
    float lowPassHz = 0.f;
    // -1 left ... 1 right.
    float pan = 0.f;
    // Fraction of a note's steps that the key is held (the release rings after it).
    float legato = 0.85f;
};

enum class Drum { Kick, Snare, HiHat };

// A step sequencer for short looping music: tracks of notes on a grid of steps at a tempo.
// Render() returns exactly `bars` bars; notes that ring past the end wrap to the start, so the
// loop plays on without a seam.
class Sequencer {
public:
    explicit Sequencer(float bpm, int stepsPerBeat = 4, int beatsPerBar = 4);

    // One token per step: a note name starts a note ("C5", "F#4"), "-" holds the previous one,
    // "." is a rest. The pattern repeats to fill the loop.
    Sequencer& Track(const Voice& voice, std::string_view pattern);
    // One character per step: 'x' a hit, 'o' a soft hit, '.' nothing; repeats to fill the loop.
    Sequencer& Drums(Drum drum, std::string_view pattern, float gain = 0.3f, float pan = 0.f);

    // The same from code: notes as (first step, steps held, MIDI number), drum hits as (step,
    // velocity), each list repeating every `lengthSteps` steps.
    struct NoteEvent {
        int step;
        int steps;
        int midi;
    };
    struct Hit {
        int step;
        float velocity;
    };
    Sequencer& Line(const Voice& voice, const std::vector<NoteEvent>& notes, int lengthSteps);
    Sequencer& DrumLine(Drum drum, const std::vector<Hit>& hits, int lengthSteps, float gain = 0.3f,
                        float pan = 0.f);

    double StepSeconds() const { return 60.0 / bpm_ / stepsPerBeat_; }
    int StepsPerBar() const { return stepsPerBeat_ * beatsPerBar_; }
    Stereo Render(int bars) const;
    // One section of a longer piece, in mono (pans ignored): `bars` bars plus up to
    // `tailSeconds` in which the notes still ringing at the end die away (nothing wraps), so
    // sections can follow one another.
    Signal RenderMono(int bars, double tailSeconds) const;

private:
    struct Note {
        int step;
        int steps;
        float hz;
    };
    struct TrackData {
        Voice voice;
        std::vector<Note> notes;
        int length;  // steps in one pass of the pattern
    };
    struct DrumData {
        Drum drum;
        std::vector<std::pair<int, float>> hits;  // step, velocity
        int length;
        float gain;
        float pan;
    };
    size_t FrameOfStep(long step) const;
    // Every note of every track (each (pitch, length) rendered once per track) and every drum
    // hit (its full-velocity sound) that starts within `total` steps, with the frame it starts at.
    void EachNote(long total, const std::function<void(const TrackData&, const Signal&, size_t)>& play) const;
    void EachHit(long total, const std::function<void(const DrumData&, const Signal&, size_t, float)>& play) const;

    float bpm_;
    int stepsPerBeat_;
    int beatsPerBar_;
    std::vector<TrackData> tracks_;
    std::vector<DrumData> drums_;
};

// One drum hit (also used by the sound library).
Signal DrumHit(Drum drum, float velocity = 1.f, uint32_t seed = 7);

struct ClipOptions {
    float peak = 0.7f;             // of full scale
    double fadeInSeconds = 0.0015;
    double fadeOutSeconds = 0.012;
    bool loop = false;             // loops keep their ends (no fades)
};
// Scales to the peak, fades the ends and converts to 16-bit stereo.
AudioClip ToClip(std::string name, const Signal& mono, const ClipOptions& options = {});
AudioClip ToClip(std::string name, const Stereo& stereo, const ClipOptions& options = {});

// Halves the sample rate (kRate to kRate / 2) after a low-pass below the new Nyquist
// frequency, so nothing folds back. Music is kept at half rate in one channel: a quarter of
// the bytes of full-rate stereo.
Signal Downsample2(const Signal& in);

}  // namespace pel::synth
