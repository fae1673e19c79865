/*
 * Builds sound samples from oscillators, seeded noise and envelopes, and packs them into 16-bit
 * stereo clips. The generators return float buffers, whose chainable methods filter, shape and mix
 * them in place. A sequencer first collects tracks and drum lines counted in steps; rendering then
 * repeats each one to fill the asked bars, makes its notes and hits, and places them by frame.
 * ToClip comes last, since it sets the final level, fades the ends and rounds. Apart from two
 * constant tables filled at first use, the functions here share no state, and equal input and
 * seeds give equal samples.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>

namespace pel::synth {

namespace {

constexpr double kPi = 3.14159265358979323846;

// 1 at x = 0 falling to exactly 0 at x = 1, steep at first like a natural decay.
float Fall(float x) {
    // A bare exp(-4x) would stop at about 0.018 and click when cut. Subtracting that tail and
    // rescaling makes the curve run from exactly 1 to exactly 0; halfway it is already down to
    // about 0.12.
    constexpr float k = 4.f;
    static const float tail = std::exp(-k);
    if (x <= 0.f) return 1.f;
    if (x >= 1.f) return 0.f;
    return (std::exp(-k * x) - tail) / (1.f - tail);
}

// Smooth 0 -> 1 ramp.
float Rise(float x) {
    if (x <= 0.f) return 0.f;
    if (x >= 1.f) return 1.f;
    // Half a cosine wave: the slope is zero at both ends, so a ramp joins silence and full level
    // without a corner. Rise(x) and Rise(1 - x) add up to 1, which LoopCrossfade relies on.
    return static_cast<float>(0.5 - 0.5 * std::cos(kPi * x));
}

// Correction that removes most aliasing at the jumps of square and saw waves.
double PolyBlep(double t, double dt) {
    // `t` is the phase in 0..1 and `dt` the phase step per sample. Only the sample on each side of
    // a jump is changed; a step of zero has no such neighbours and would divide by zero below.
    if (dt <= 0.0) return 0.0;
    if (t < dt) {
        t /= dt;
        // Equals -(1 - t)^2: it goes from -1 right at the jump to 0 one sample later. The branch
        // for the sample before the jump mirrors it, rising from 0 to 1.
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Expects a phase in 0..1, which the callers keep by wrapping it after each step.
double Oscillator(Wave wave, double phase, double dt) {
    switch (wave) {
        case Wave::Sine: return std::sin(2.0 * kPi * phase);
        case Wave::Square: {
            double v = phase < 0.5 ? 1.0 : -1.0;
            // The correction is added for an upward jump and subtracted for a downward one. The
            // square goes up at phase 0 and down at 0.5, hence the second call with the phase
            // shifted by half a cycle. At phase 0 the value becomes 1 - 1 = 0, the middle of the
            // jump.
            v += PolyBlep(phase, dt);
            double half = phase + 0.5;
            if (half >= 1.0) half -= 1.0;
            v -= PolyBlep(half, dt);
            return v * 0.8;  // squares sound louder than their peak suggests
        }
        // Has corners but no jumps, so it needs no correction. It starts at -1, not 0, and so
        // leans on the envelope's attack for a start without a click.
        case Wave::Triangle: return 1.0 - 4.0 * std::fabs(phase - 0.5);
        case Wave::Saw: return (2.0 * phase - 1.0 - PolyBlep(phase, dt)) * 0.8;
    }
    return 0.0;
}

// Rounds to the nearest frame; zero and negative times give 0, so a negative value never reaches
// the unsigned result.
size_t Frames(double seconds) { return seconds <= 0.0 ? 0 : static_cast<size_t>(std::lround(seconds * kRate)); }

// Renders `frames` of an oscillator whose frequency at frame i is hzAt(i), shaped by the
// envelope with the key held for `held` seconds.
template <class HzAt>
Signal Render(Wave wave, size_t frames, HzAt hzAt, const Envelope& env, float held, float gain) {
    Signal out(frames);
    // The phase is summed step by step rather than computed as frequency times time: when hzAt
    // changes, the wave then goes on from where it was instead of jumping.
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        double hz = hzAt(i);
        double dt = hz / kRate;
        float level = env.Level(static_cast<float>(i) / kRate, held);
        out[i] = static_cast<float>(Oscillator(wave, phase, dt)) * level * gain;
        phase += dt;
        if (phase >= 1.0) phase -= std::floor(phase);
    }
    return out;
}

float HeldFor(float seconds, const Envelope& env) { return std::max(0.f, seconds - env.release); }

// A second-order band-pass filter with its own memory of two past inputs and outputs. Each signal,
// and each stage in a row, needs its own instance.
struct Biquad {
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // Sets the coefficients and leaves the past samples alone, so the band can be moved in the
    // middle of a signal. The gain at the centre is 1 whatever `q` is.
    void BandPass(double hz, double q) {
        // Keeps the centre below half the sample rate, where the formulas stop being valid, and
        // above zero; the floor on `q` below prevents a division by zero.
        hz = std::clamp(hz, 20.0, kRate * 0.45);
        double w0 = 2.0 * kPi * hz / kRate;
        double alpha = std::sin(w0) / (2.0 * std::max(q, 0.05));
        double a0 = 1.0 + alpha;
        b0 = alpha / a0;
        b1 = 0.0;
        b2 = -alpha / a0;
        a1 = -2.0 * std::cos(w0) / a0;
        a2 = (1.0 - alpha) / a0;
    }
    double Run(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older sample must be moved before the newer one is overwritten, or both would hold
        // the same value.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

}  // namespace

// Envelope -----------------------------------------------------------------------------------

Envelope Envelope::Pluck(float decaySeconds, float attackSeconds) {
    // With a sustain of 0 the sound dies by itself after attack and decay; the 4 ms release just
    // softens the cut when the key is let go earlier.
    return Envelope{attackSeconds, decaySeconds, 0.f, 0.004f};
}

Envelope Envelope::Pad(float attackSeconds, float releaseSeconds) {
    // A decay of 0 goes straight from the attack to full level, held until the release.
    return Envelope{attackSeconds, 0.f, 1.f, releaseSeconds};
}

float Envelope::Level(float t, float held) const {
    // The level while the key is down, `u` seconds after the start. An attack or decay of 0 fails
    // its comparison, so neither is ever divided by when zero.
    auto heldLevel = [this](float u) {
        if (u < attack) return Rise(u / attack);
        u -= attack;
        if (u < decay) return sustain + (1.f - sustain) * Fall(u / decay);
        return sustain;
    };
    if (t < 0.f) return 0.f;
    if (t <= held) return heldLevel(t);
    float r = t - held;
    if (release <= 0.f || r >= release) return 0.f;
    // The release starts from the level reached when the key was let go, so a short note does not
    // jump. With an attack of 0.1 s and a hold of 0.05 s, it falls from 0.5, not from 1.
    return heldLevel(held) * Fall(r / release);
}

// Signal -------------------------------------------------------------------------------------

Signal Signal::Silence(double seconds) { return Signal(Frames(seconds)); }

// Grows this signal with silence when `other` reaches past its end, so parts can be laid down in
// any order. A negative time counts as 0.
Signal& Signal::Mix(const Signal& other, double atSeconds, float gain) {
    size_t at = Frames(atSeconds);
    if (data_.size() < at + other.Size()) data_.resize(at + other.Size(), 0.f);
    for (size_t i = 0; i < other.Size(); ++i) data_[at + i] += other[i] * gain;
    return *this;
}

// Mixes into a loop: the length stays fixed and what runs past the end continues at the start,
// going round more than once if `other` is longer than the loop.
Signal& Signal::MixWrapped(const Signal& other, size_t atFrame, float gain) {
    if (data_.empty()) return *this;
    const size_t n = data_.size();
    size_t at = atFrame % n;
    size_t done = 0;
    while (done < other.Size()) {
        // One stretch up to the end of the loop at a time. In a loop of 100 frames, 25 frames
        // placed at 90 go in as 10 at frame 90, then 15 at frame 0.
        const size_t run = std::min(other.Size() - done, n - at);
        float* dst = data_.data() + at;
        const float* src = other.Data().data() + done;
        for (size_t i = 0; i < run; ++i) dst[i] += src[i] * gain;
        done += run;
        at = 0;
    }
    return *this;
}

Signal& Signal::Gain(float gain) {
    for (float& s : data_) s *= gain;
    return *this;
}

Signal& Signal::FadeEnds(double inSeconds, double outSeconds) {
    size_t n = data_.size();
    // Each fade is limited to the signal's length. On a short signal the two may overlap, and both
    // factors then apply to the shared samples.
    size_t in = std::min(Frames(inSeconds), n);
    size_t out = std::min(Frames(outSeconds), n);
    // The very first and last samples reach zero exactly.
    for (size_t i = 0; i < in; ++i) data_[i] *= Rise(static_cast<float>(i) / in);
    for (size_t i = 0; i < out; ++i) data_[n - 1 - i] *= Rise(static_cast<float>(i) / out);
    return *this;
}

Signal& Signal::LowPass(float cutoffHz) {
    if (cutoffHz <= 0.f) return *this;
    // Share of the distance to the input that the output covers per sample, from the usual
    // one-pole formula. A higher cutoff brings it nearer to 1, so the output follows more closely.
    float a = 1.f - std::exp(static_cast<float>(-2.0 * kPi * cutoffHz / kRate));
    float y = 0.f;
    for (float& s : data_) {
        y += a * (s - y);
        s = y;
    }
    return *this;
}

Signal& Signal::HighPass(float cutoffHz) {
    if (cutoffHz <= 0.f) return *this;
    float a = 1.f - std::exp(static_cast<float>(-2.0 * kPi * cutoffHz / kRate));
    float low = 0.f;
    for (float& s : data_) {
        // Tracks the low part as LowPass does and subtracts it, leaving what lies above the
        // cutoff.
        low += a * (s - low);
        s -= low;
    }
    return *this;
}

Signal& Signal::Tremolo(float hz, float depth) {
    for (size_t i = 0; i < data_.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Starts at full level and dips to 1 - depth half a period later. On a loop, the seam
        // stays smooth if `hz` times the length in seconds is a whole number.
        float m = 1.f - depth * static_cast<float>(0.5 - 0.5 * std::cos(2.0 * kPi * hz * t));
        data_[i] *= m;
    }
    return *this;
}

Signal& Signal::Saturate(float drive) {
    if (drive <= 0.f) return *this;
    // Dividing by tanh(drive) keeps an input of 1 at 1 while quieter samples are lifted: with a
    // drive of 2, 0.5 becomes about 0.79.
    float norm = std::tanh(drive);
    for (float& s : data_) s = std::tanh(drive * s) / norm;
    return *this;
}

// Makes a steady sound loop by blending its last `n` samples into its first `n` and cutting them
// off, so the result is shorter by `n`.
Signal& Signal::LoopCrossfade(double seconds) {
    // At most half the signal, so the part read at the end never overlaps the part written at the
    // start.
    size_t n = std::min(Frames(seconds), data_.size() / 2);
    if (n == 0) return *this;
    size_t keep = data_.size() - n;
    for (size_t i = 0; i < n; ++i) {
        float w = Rise(static_cast<float>(i) / n);
        // At i = 0 the weight is 0, so the first sample becomes old sample `keep`, the one that
        // followed the new last sample. That closes the seam: with 1000 samples and n = 100, the
        // loop ends on old sample 899 and restarts on old 900.
        data_[i] = data_[i] * w + data_[keep + i] * (1.f - w);
    }
    data_.resize(keep);
    return *this;
}

float Signal::Peak() const {
    float p = 0.f;
    for (float s : data_) p = std::max(p, std::fabs(s));
    return p;
}

Signal& Signal::Normalize(float peak) {
    float p = Peak();
    // A silent signal is left as it is, as there is no peak to divide by.
    if (p > 0.f) Gain(peak / p);
    return *this;
}

// Notes --------------------------------------------------------------------------------------

float NoteHz(float midi) { return 440.f * std::pow(2.f, (midi - 69.f) / 12.f); }

// Reads a letter in either case, an optional # or b, and a one-digit octave that may be negative.
// "A4" gives (4 + 1) * 12 + 9 = 69, the 440 Hz of NoteHz, and "Bb3" gives 58. Anything else gives
// -1, which Track takes as a rest.
int NoteNumber(std::string_view name) {
    if (name.size() < 2) return -1;
    static constexpr int kBase[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int semitone = kBase[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i >= name.size()) return -1;
    bool negative = name[i] == '-';
    if (negative) ++i;
    // The length is compared first, so a name that ends after its minus sign is refused before its
    // missing digit is read.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
    int octave = (name[i] - '0') * (negative ? -1 : 1);
    return (octave + 1) * 12 + semitone;
}

// A xorshift generator: the same seed repeats the same noise, and a state of 0 would stay 0 for
// good.
float NoiseGen::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly; divided by 2^23 and shifted, they span -1 up to just
    // below 1.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.f;
}

// Generators ---------------------------------------------------------------------------------

Signal Tone(Wave wave, float hz, float seconds, const Envelope& envelope, float gain) {
    return Render(wave, Frames(seconds), [hz](size_t) { return static_cast<double>(hz); }, envelope,
                  HeldFor(seconds, envelope), gain);
}

Signal Sweep(Wave wave, float startHz, float endHz, float seconds, const Envelope& envelope, float gain) {
    size_t frames = Frames(seconds);
    // The pitch moves by equal ratios in equal times, as the ear hears it: from 140 to 45 Hz, the
    // halfway point is about 79 Hz, not 92.5. The last frame stops just short of `endHz`.
    double ratio = endHz / std::max(startHz, 1.f);
    double n = static_cast<double>(std::max<size_t>(frames, 1));
    return Render(wave, frames, [=](size_t i) { return startHz * std::pow(ratio, i / n); }, envelope,
                  HeldFor(seconds, envelope), gain);
}

Signal Noise(float seconds, const Envelope& envelope, float gain, uint32_t seed) {
    size_t frames = Frames(seconds);
    Signal out(frames);
    NoiseGen gen(seed);
    float held = HeldFor(seconds, envelope);
    for (size_t i = 0; i < frames; ++i)
        out[i] = gen.Next() * envelope.Level(static_cast<float>(i) / kRate, held) * gain;
    return out;
}

Signal BandNoise(float seconds, float startHz, float endHz, float q, const Envelope& envelope, float gain,
                 uint32_t seed) {
    size_t frames = Frames(seconds);
    Signal raw(frames);
    NoiseGen gen(seed);
    // Two stages in a row: steeper skirts, so the band is heard as a pitch.
    Biquad f1, f2;
    double ratio = endHz / std::max(startHz, 1.f);
    double n = static_cast<double>(std::max<size_t>(frames, 1));
    for (size_t i = 0; i < frames; ++i) {
        // New coefficients cost a sine and a cosine, so the band moves every 16 frames, in steps
        // too small to matter. Frame 0 is included, since the filters start with all coefficients
        // at zero.
        if (i % 16 == 0) {
            double hz = startHz * std::pow(ratio, i / n);
            f1.BandPass(hz, q);
            f2.BandPass(hz, q);
        }
        raw[i] = static_cast<float>(f2.Run(f1.Run(gen.Next())));
    }
    // How much noise passes depends on the width of the band, so the level is evened out first.
    // This must precede the envelope, or its shape would affect the scaling and `gain` would no
    // longer be the upper bound.
    raw.Normalize(1.f);
    float held = HeldFor(seconds, envelope);
    for (size_t i = 0; i < frames; ++i) raw[i] *= envelope.Level(static_cast<float>(i) / kRate, held) * gain;
    return raw;
}

Signal Chord(Wave wave, std::initializer_list<float> hz, float seconds, const Envelope& envelope, float gain) {
    Signal out = Signal::Silence(seconds);
    if (hz.size() == 0) return out;
    // Sharing the gain keeps the sum within `gain` even when all peaks meet; the check above
    // avoids dividing by zero and still returns silence of the full length.
    float each = gain / static_cast<float>(hz.size());
    for (float f : hz) out.Mix(Tone(wave, f, seconds, envelope, each));
    return out;
}

// Notes start `noteSeconds` apart and ring for `ringSeconds`, overlapping when that is longer. Mix
// extends the result as needed: three notes 0.1 s apart, ringing 0.3 s, take 0.5 s.
Signal Arpeggio(Wave wave, const std::vector<float>& hz, float noteSeconds, float ringSeconds,
                const Envelope& envelope, float gain) {
    Signal out;
    for (size_t i = 0; i < hz.size(); ++i)
        out.Mix(Tone(wave, hz[i], ringSeconds, envelope, gain), noteSeconds * static_cast<double>(i));
    return out;
}

// Every part scales in proportion to `velocity`. EachHit depends on this: it renders a drum once
// at 1 and scales the copy, so a velocity that changed the tone as well would not be heard there.
Signal DrumHit(Drum drum, float velocity, uint32_t seed) {
    switch (drum) {
        case Drum::Kick: {
            // The fast drop in pitch gives the thump; the 12 ms of dulled noise mixed in next adds
            // the knock at the start.
            Signal s = Sweep(Wave::Sine, 140.f, 45.f, 0.24f, Envelope::Pluck(0.22f, 0.001f), 0.9f * velocity);
            s.Mix(Noise(0.012f, Envelope::Pluck(0.01f, 0.0005f), 0.15f * velocity, seed).LowPass(3000.f));
            return s;
        }
        case Drum::Snare: {
            Signal s = BandNoise(0.18f, 2200.f, 1600.f, 0.6f, Envelope::Pluck(0.14f, 0.001f), 0.5f * velocity, seed);
            s.Mix(Tone(Wave::Triangle, 185.f, 0.09f, Envelope::Pluck(0.08f, 0.001f), 0.35f * velocity));
            return s;
        }
        case Drum::HiHat: {
            Signal s = Noise(0.05f, Envelope::Pluck(0.045f, 0.0008f), 0.35f * velocity, seed);
            s.HighPass(6500.f);
            return s;
        }
    }
    return {};
}

// Sequencer ----------------------------------------------------------------------------------

Sequencer::Sequencer(float bpm, int stepsPerBeat, int beatsPerBar)
    : bpm_(bpm > 1.f ? bpm : 120.f),
      stepsPerBeat_(stepsPerBeat > 0 ? stepsPerBeat : 4),
      beatsPerBar_(beatsPerBar > 0 ? beatsPerBar : 4) {}

// Each token separated by spaces is one step: a note name starts a note, "-" lengthens it,
// anything else rests. "C4 - . -" makes one note of two steps in a track of four, as a "-" after a
// rest has nothing to lengthen.
Sequencer& Sequencer::Track(const Voice& voice, std::string_view pattern) {
    TrackData t{voice, {}, 0};
    bool holding = false;
    size_t i = 0;
    while (i < pattern.size()) {
        while (i < pattern.size() && std::isspace(static_cast<unsigned char>(pattern[i]))) ++i;
        if (i >= pattern.size()) break;
        size_t j = i;
        while (j < pattern.size() && !std::isspace(static_cast<unsigned char>(pattern[j]))) ++j;
        std::string_view token = pattern.substr(i, j - i);
        i = j;
        if (token == "-") {
            if (holding && !t.notes.empty()) ++t.notes.back().steps;
        } else if (int midi = NoteNumber(token); midi >= 0) {
            t.notes.push_back({t.length, 1, NoteHz(static_cast<float>(midi))});
            holding = true;
        } else {
            holding = false;  // "." or anything else rests
        }
        ++t.length;
    }
    // An empty pattern adds no track: EachNote advances by the track's length and would never
    // finish with 0.
    if (t.length > 0) tracks_.push_back(std::move(t));
    return *this;
}

// One character per step, with spaces free for grouping. "x..o" hits at step 0 with velocity 1 and
// at step 3 with 0.55, in a length of 4; unknown characters rest but still take their step.
Sequencer& Sequencer::Drums(Drum drum, std::string_view pattern, float gain, float pan) {
    DrumData d{drum, {}, 0, gain, pan};
    for (char c : pattern) {
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        if (c == 'x' || c == 'X') d.hits.push_back({d.length, 1.f});
        else if (c == 'o') d.hits.push_back({d.length, 0.55f});
        ++d.length;
    }
    if (d.length > 0) drums_.push_back(std::move(d));
    return *this;
}

// Events that start outside the line, have no length or have a negative pitch are dropped. A note
// may last past the line's end, and notes on the same step sound together.
Sequencer& Sequencer::Line(const Voice& voice, const std::vector<NoteEvent>& notes, int lengthSteps) {
    if (lengthSteps <= 0) return *this;
    TrackData t{voice, {}, lengthSteps};
    for (const NoteEvent& n : notes)
        if (n.step >= 0 && n.step < lengthSteps && n.steps > 0 && n.midi >= 0)
            t.notes.push_back({n.step, n.steps, NoteHz(static_cast<float>(n.midi))});
    // EachNote stops at the first note past the end of the song, so notes must be in step order.
    // Track gets that order from reading its pattern left to right.
    std::sort(t.notes.begin(), t.notes.end(), [](const Note& a, const Note& b) { return a.step < b.step; });
    tracks_.push_back(std::move(t));
    return *this;
}

Sequencer& Sequencer::DrumLine(Drum drum, const std::vector<Hit>& hits, int lengthSteps, float gain, float pan) {
    if (lengthSteps <= 0) return *this;
    DrumData d{drum, {}, lengthSteps, gain, pan};
    for (const Hit& h : hits)
        if (h.step >= 0 && h.step < lengthSteps) d.hits.push_back({h.step, h.velocity});
    // Step order is needed here too, for the same early stop in EachHit.
    std::sort(d.hits.begin(), d.hits.end());
    drums_.push_back(std::move(d));
    return *this;
}

// Rounds the time from the very start, so errors do not add up. With steps of 5088.46 frames,
// adding 5088 each time would be 29 frames early after 64 steps; this stays within half a frame.
size_t Sequencer::FrameOfStep(long step) const {
    return static_cast<size_t>(std::llround(static_cast<double>(step) * StepSeconds() * kRate));
}

namespace {
// One note of a voice: the envelope and the pitch curve are computed once and shared by the
// voice's oscillators.
Signal RenderNote(const Voice& v, float hz, float held) {
    // Room for the release after the key is let go, so the envelope reaches silence within the
    // buffer.
    const size_t frames = Frames(held + v.envelope.release);
    std::vector<float> level(frames);
    for (size_t i = 0; i < frames; ++i) level[i] = v.envelope.Level(static_cast<float>(i) / kRate, held);
    std::vector<double> pitch(frames, hz);
    if (v.vibratoHz > 0.f && v.vibratoSemitones != 0.f)
        for (size_t i = 0; i < frames; ++i) {
            double t = static_cast<double>(i) / kRate;
            if (t <= 0.12) continue;
            // Vibrato sets in after 0.12 s and grows to full depth over the next 0.2 s; at 0.22 s
            // it is at half. The sine also counts from 0.12 s, so the pitch leaves the plain note
            // without a jump.
            double depth = std::min(1.0, (t - 0.12) / 0.2) * v.vibratoSemitones;
            pitch[i] *= std::exp2(depth * std::sin(2.0 * kPi * v.vibratoHz * (t - 0.12)) / 12.0);
        }
    Signal s(frames);
    // Adds one oscillator at a multiple of the note's pitch, with its own phase. The layers sum,
    // so the peak can reach the voice's gain times 1 + detuneMix + octaveMix.
    auto add = [&](double ratio, float gain) {
        double phase = 0.0;
        for (size_t i = 0; i < frames; ++i) {
            double dt = pitch[i] * ratio / kRate;
            s[i] += static_cast<float>(Oscillator(v.wave, phase, dt)) * level[i] * gain;
            phase += dt;
            if (phase >= 1.0) phase -= std::floor(phase);
        }
    };
    add(1.0, v.gain);
    // 1200 cents make an octave. A detune of 7 cents turns 440 Hz into about 441.8, and the two
    // beat slowly against each other.
    if (v.detuneMix > 0.f) add(std::pow(2.0, v.detuneCents / 1200.0), v.gain * v.detuneMix);
    if (v.octaveMix > 0.f) add(2.0, v.gain * v.octaveMix);
    // Filtering one note at a time keeps the loop seamless: every note starts and ends silent.
    if (v.lowPassHz > 0.f) s.LowPass(v.lowPassHz);
    return s;
}

void PanGains(float pan, float& left, float& right) {
    // Equal-power panning: the squares of the two gains always add up to 2, so loudness holds as a
    // sound moves. The centre gives 1 and 1, a hard side about 1.41 and 0.
    double a = (std::clamp(pan, -1.f, 1.f) + 1.0) * kPi / 4.0;
    left = static_cast<float>(std::cos(a) * std::sqrt(2.0));
    right = static_cast<float>(std::sin(a) * std::sqrt(2.0));
}
}  // namespace

// Repeats each track by its own length until `total` steps are filled, so tracks of different
// lengths shift against each other. The last pass may be cut: with 12 steps in a total of 32,
// passes start at 0, 12 and 24, and the third plays just its first 8 steps. The signal given to
// `play` lives no longer than its track's turn, so it must be used during the call.
void Sequencer::EachNote(long total, const std::function<void(const TrackData&, const Signal&, size_t)>& play) const {
    const double step = StepSeconds();
    for (const TrackData& t : tracks_) {
        // Tunes repeat notes: each (pitch, length) is rendered once.
        std::map<std::pair<float, int>, Signal> rendered;
        for (long offset = 0; offset < total; offset += t.length)
            for (const Note& n : t.notes) {
                long at = offset + n.step;
                if (at >= total) break;
                auto [it, fresh] = rendered.try_emplace({n.hz, n.steps});
                // Legato scales how long the key is down within the note's steps; the release
                // comes on top of that and may run into the next note.
                if (fresh) it->second = RenderNote(t.voice, n.hz, static_cast<float>(n.steps * step * t.voice.legato));
                play(t, it->second, FrameOfStep(at));
            }
    }
}

void Sequencer::EachHit(long total, const std::function<void(const DrumData&, const Signal&, size_t, float)>& play) const {
    for (const DrumData& d : drums_) {
        // One rendering serves all the hits of this line, and each hit's velocity is passed on for
        // the caller to apply.
        Signal full = DrumHit(d.drum, 1.f);
        for (long offset = 0; offset < total; offset += d.length)
            for (auto [hitStep, velocity] : d.hits) {
                long at = offset + hitStep;
                if (at >= total) break;
                play(d, full, FrameOfStep(at), velocity);
            }
    }
}

Stereo Sequencer::Render(int bars) const {
    long total = static_cast<long>(std::max(bars, 1)) * StepsPerBar();
    // Exactly the length of the bars, with no room for a tail: notes ringing past the end wrap to
    // the start, where they are heard when the loop comes round.
    size_t frames = FrameOfStep(total);
    Stereo out{Signal(frames), Signal(frames)};
    EachNote(total, [&](const TrackData& t, const Signal& note, size_t at) {
        float l, r;
        PanGains(t.voice.pan, l, r);
        out.left.MixWrapped(note, at, l);
        out.right.MixWrapped(note, at, r);
    });
    EachHit(total, [&](const DrumData& d, const Signal& hit, size_t at, float velocity) {
        float l, r;
        PanGains(d.pan, l, r);
        out.left.MixWrapped(hit, at, d.gain * velocity * l);
        out.right.MixWrapped(hit, at, d.gain * velocity * r);
    });
    return out;
}

// For sounds played once: what rings past the bars goes into the tail, and what outlasts the tail
// is cut rather than wrapped. Panning is ignored.
Signal Sequencer::RenderMono(int bars, double tailSeconds) const {
    long total = static_cast<long>(std::max(bars, 1)) * StepsPerBar();
    Signal out(FrameOfStep(total) + Frames(tailSeconds));
    const size_t end = out.Size();
    auto add = [&](const Signal& s, size_t at, float gain) {
        for (size_t i = 0; i < s.Size() && at + i < end; ++i) out[at + i] += s[i] * gain;
    };
    EachNote(total, [&](const TrackData&, const Signal& note, size_t at) { add(note, at, 1.f); });
    EachHit(total, [&](const DrumData& d, const Signal& hit, size_t at, float velocity) {
        add(hit, at, d.gain * velocity);
    });
    return out;
}

// Halves the sample rate, so the result must be played at half of kRate to keep its pitch. Content
// above the new limit of about 11 kHz would fold back as false tones, hence the filter first.
Signal Downsample2(const Signal& in) {
    // A windowed-sinc low-pass at 9.6 kHz (of 44.1), worked out only at the kept samples.
    constexpr int kHalf = 15;
    // Plain data (never destroyed): a clip may still be made on a worker while the program ends.
    static const std::array<float, 2 * kHalf + 1> taps = [] {
        std::array<float, 2 * kHalf + 1> t{};
        const double fc = 9600.0 / kRate;
        double sum = 0.0;
        for (int i = -kHalf; i <= kHalf; ++i) {
            double x = 2.0 * fc * i;
            // The middle tap would be 0 / 0; its limit is 1.
            double sinc = i == 0 ? 1.0 : std::sin(kPi * x) / (kPi * x);
            double w = 0.42 + 0.5 * std::cos(kPi * i / (kHalf + 1)) + 0.08 * std::cos(2.0 * kPi * i / (kHalf + 1));
            t[static_cast<size_t>(i + kHalf)] = static_cast<float>(2.0 * fc * sinc * w);
            sum += t[static_cast<size_t>(i + kHalf)];
        }
        // Makes the taps add up to 1, so a steady level passes unchanged.
        for (float& v : t) v = static_cast<float>(v / sum);
        return t;
    }();
    const long n = static_cast<long>(in.Size());
    // Rounds up, so an odd input keeps its last sample: 5 samples give 3, taken at 0, 2 and 4.
    Signal out(static_cast<size_t>((n + 1) / 2));
    for (long o = 0; o < static_cast<long>(out.Size()); ++o) {
        const long c = 2 * o;
        double acc = 0.0;
        for (int k = -kHalf; k <= kHalf; ++k) {
            long j = c + k;
            // The taps are centred on the kept sample, so the sound is not delayed. Positions
            // outside the input count as silence.
            if (j >= 0 && j < n) acc += in[static_cast<size_t>(j)] * taps[static_cast<size_t>(k + kHalf)];
        }
        out[static_cast<size_t>(o)] = static_cast<float>(acc);
    }
    return out;
}

// Clips --------------------------------------------------------------------------------------

namespace {
int16_t ToPcm(float x) {
    // Scaling by 32767 both ways keeps the wave symmetric, so -32768 is never produced. The half
    // added or taken off next rounds to nearest, where the cast alone would cut towards zero.
    float c = std::clamp(x, -1.f, 1.f) * 32767.f;
    return static_cast<int16_t>(c >= 0.f ? c + 0.5f : c - 0.5f);
}
}  // namespace

AudioClip ToClip(std::string name, const Signal& mono, const ClipOptions& o) {
    return ToClip(std::move(name), Stereo{mono, mono}, o);
}

AudioClip ToClip(std::string name, const Stereo& stereo, const ClipOptions& o) {
    Signal left = stereo.left, right = stereo.right;
    size_t n = std::max(left.Size(), right.Size());
    // The shorter channel is filled with silence, as the interleaved samples below need both sides
    // for every frame.
    left.Data().resize(n, 0.f);
    right.Data().resize(n, 0.f);
    float peak = std::max(left.Peak(), right.Peak());
    if (peak > 0.f) {
        // One gain for both channels, from the louder, keeps the stereo balance. With peaks of 0.5
        // and 1.6 and a target of 0.8, both are halved, to 0.25 and 0.8. The target is capped at
        // 0.98, a little below full scale.
        float g = std::min(o.peak, 0.98f) / peak;
        left.Gain(g);
        right.Gain(g);
    }
    // Fading a loop would leave a dip at its seam, so loops must already join end to start when
    // they arrive here.
    if (!o.loop) {
        left.FadeEnds(o.fadeInSeconds, o.fadeOutSeconds);
        right.FadeEnds(o.fadeInSeconds, o.fadeOutSeconds);
    }
    std::vector<int16_t> pcm(n * 2);
    for (size_t i = 0; i < n; ++i) {
        pcm[2 * i] = ToPcm(left[i]);
        pcm[2 * i + 1] = ToPcm(right[i]);
    }
    return AudioClip(std::move(name), std::move(pcm));
}

}  // namespace pel::synth
