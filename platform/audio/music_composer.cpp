#include "platform/audio/music_composer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace pel::synth {

namespace {

constexpr int kBars = 4;          // bars per section
constexpr int kStepsPerBar = 16;  // sixteenth notes
constexpr int kSectionSteps = kBars * kStepsPerBar;

// A small seeded generator of its own, so a theme does not depend on how often others draw.
class Dice {
public:
    explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 0x6d2b79f5u) {}
    uint32_t Next() {
        uint32_t z = (state_ += 0x6d2b79f5u);
        z = (z ^ (z >> 15)) * (z | 1u);
        z ^= z + (z ^ (z >> 7)) * (z | 61u);
        return z ^ (z >> 14);
    }
    int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    bool Chance(float p) { return static_cast<float>(Next() % 10000u) < p * 10000.f; }

private:
    uint32_t state_;
};

const std::array<int, 7>& Intervals(Scale s) {
    static const std::array<int, 7> major{0, 2, 4, 5, 7, 9, 11}, minor{0, 2, 3, 5, 7, 8, 10},
        dorian{0, 2, 3, 5, 7, 9, 10}, mixolydian{0, 2, 4, 5, 7, 9, 10}, harmonic{0, 2, 3, 5, 7, 8, 11};
    switch (s) {
        case Scale::Major: return major;
        case Scale::Minor: return minor;
        case Scale::Dorian: return dorian;
        case Scale::Mixolydian: return mixolydian;
        case Scale::HarmonicMinor: return harmonic;
    }
    return major;
}

// The MIDI number of scale degree `degree` (any integer: 7 is the tonic an octave up).
int Degree(const ThemeStyle& s, int degree) {
    const auto& iv = Intervals(s.scale);
    int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int d = degree - octave * 7;
    return s.root + 12 * octave + iv[static_cast<size_t>(d)];
}

// The chord of scale degree `chord`: its root, third and fifth (and seventh) as degrees.
std::vector<int> ChordDegrees(int chord, bool seventh) {
    std::vector<int> d{chord, chord + 2, chord + 4};
    if (seventh) d.push_back(chord + 6);
    return d;
}

struct Section {
    char letter;
    int variation;
    const std::vector<int>* chords;  // one per bar
};

// Rhythms of one bar, one character per sixteenth: 'x' a note, '-' held, '.' rest. The first
// rows are sparse, the last busy; a melody draws its motif from around its density.
const char* const kRhythms[] = {
    "x-------x-------", "x-----x-x-------", "x---x---x-------", "x-------x---x---",
    "x---x---x---x---", "x-x-x---x---x---", "x---x-x-x---x-x-", "x-x-x-x-x---x---",
    "x-x-x-x-x-x-x-x-", "xxx-x-x-xxx-x-x-", "x-xxx-x-x-xxx-x-", "xxxxx-x-xxx-xxxx",
};
const char* const kCadences[] = {"x---------------", "x-------x-------", "x---x-----------", "x-x-x-----------"};

std::vector<int> RhythmStarts(const char* r, std::vector<int>* lengths) {
    std::vector<int> starts;
    for (int i = 0; i < kStepsPerBar; ++i)
        if (r[i] == 'x') starts.push_back(i);
    if (lengths) {
        lengths->clear();
        for (size_t k = 0; k < starts.size(); ++k) {
            int end = k + 1 < starts.size() ? starts[k + 1] : kStepsPerBar;
            int len = 1;
            while (starts[k] + len < end && r[starts[k] + len] == '-') ++len;
            lengths->push_back(len);
        }
    }
    return starts;
}

int Nearest(int from, const std::vector<int>& options) {
    int best = options.front();
    for (int o : options)
        if (std::abs(o - from) < std::abs(best - from)) best = o;
    return best;
}

// The lead melody of a section, as scale degrees relative to the lead's octave. Strong steps
// land on chord tones, the others move by step; bar 2 answers bar 1, bar 3 repeats the motif
// over its own chord, bar 4 comes to rest. Later variations change the answer and the ending.
std::vector<Sequencer::NoteEvent> Melody(const ThemeStyle& s, const Section& sec, Dice motifDice, Dice variantDice) {
    const int rows = static_cast<int>(std::size(kRhythms));
    auto pickRow = [&](Dice& d) {
        int centre = static_cast<int>(std::lround(s.leadDensity * (rows - 1)));
        return std::clamp(centre - 1 + d.Below(3), 0, rows - 1);
    };
    const int motif = pickRow(motifDice);
    const int answer = sec.variation % 2 == 0 ? pickRow(variantDice) : pickRow(motifDice);
    const int cadence = (sec.variation + motifDice.Below(2)) % static_cast<int>(std::size(kCadences));
    const int lift = (sec.variation == 3 ? 7 : 0);  // the third time round, an octave up
    std::vector<Sequencer::NoteEvent> notes;
    int degree = 2 + motifDice.Below(3);  // start around the third to the fifth
    std::vector<int> motifShape;          // the motif's moves, repeated in bar 3
    for (int bar = 0; bar < kBars; ++bar) {
        const char* rhythm = bar == 3 ? kCadences[cadence] : kRhythms[bar == 1 ? answer : motif];
        std::vector<int> lengths;
        std::vector<int> starts = RhythmStarts(rhythm, &lengths);
        std::vector<int> tones;
        for (int d : ChordDegrees((*sec.chords)[static_cast<size_t>(bar)], false))
            for (int o = -7; o <= 7; o += 7) tones.push_back(d + o);
        Dice& dice = bar == 1 && sec.variation % 2 == 0 ? variantDice : motifDice;
        for (size_t k = 0; k < starts.size(); ++k) {
            const int step = starts[k];
            if (bar == 2 && k < motifShape.size()) {
                degree += motifShape[k];
                if (step % 4 == 0) degree = Nearest(degree, tones);
            } else if (bar == 3 && k + 1 == starts.size()) {
                degree = Nearest(degree, {(*sec.chords)[3], (*sec.chords)[3] + 7, (*sec.chords)[3] - 7});
            } else {
                int move = dice.Below(5) - 2;  // -2 .. 2 steps
                if (move == 0) move = dice.Chance(0.5f) ? 1 : -1;
                int before = degree;
                degree += move;
                if (step % 4 == 0) degree = Nearest(degree, tones);
                if (bar == 0) motifShape.push_back(degree - before);
            }
            degree = std::clamp(degree, -3, 11);
            notes.push_back({bar * kStepsPerBar + step, lengths[k], Degree(s, degree + lift) + 12 * s.leadOctave});
        }
    }
    return notes;
}

// A second voice under the lead in later variations: long chord tones a sixth or third below.
std::vector<Sequencer::NoteEvent> Counter(const ThemeStyle& s, const Section& sec) {
    std::vector<Sequencer::NoteEvent> notes;
    for (int bar = 0; bar < kBars; ++bar) {
        int chord = (*sec.chords)[static_cast<size_t>(bar)];
        int first = chord + 2 + (bar % 2) * 2;
        notes.push_back({bar * kStepsPerBar, 7, Degree(s, first) + 12 * s.leadOctave});
        notes.push_back({bar * kStepsPerBar + 8, 7, Degree(s, first + (bar % 2 ? -1 : 1)) + 12 * s.leadOctave});
    }
    return notes;
}

std::vector<Sequencer::NoteEvent> BassLine(const ThemeStyle& s, const Section& sec, bool fill) {
    std::vector<Sequencer::NoteEvent> notes;
    const int down = s.root >= 58 ? 24 : 12;  // the bass sits between about 40 and 80 Hz
    for (int bar = 0; bar < kBars; ++bar) {
        const int chord = (*sec.chords)[static_cast<size_t>(bar)];
        const int nextChord = (*sec.chords)[static_cast<size_t>((bar + 1) % kBars)];
        const int root = Degree(s, chord) - down;
        const int fifth = Degree(s, chord + 4) - down;
        const int at = bar * kStepsPerBar;
        const bool last = bar == kBars - 1;
        switch (s.bassFigure) {
            case BassFigure::Roots:
                notes.push_back({at, 3, root});
                notes.push_back({at + 4, 3, root});
                notes.push_back({at + 8, 3, root});
                notes.push_back({at + 12, 3, fifth});
                break;
            case BassFigure::Octaves:
                for (int k = 0; k < 8; ++k) notes.push_back({at + 2 * k, 1, root + (k % 2) * 12});
                break;
            case BassFigure::Pulse:
                for (int k = 0; k < 8; ++k) notes.push_back({at + 2 * k, 2, k == 6 ? fifth : root});
                break;
            case BassFigure::Walking: {
                const int third = Degree(s, chord + 2) - down;
                const int approach = Degree(s, nextChord) - down + (Degree(s, nextChord) > Degree(s, chord) ? -1 : 1);
                notes.push_back({at, 4, root});
                notes.push_back({at + 4, 4, third});
                notes.push_back({at + 8, 4, fifth});
                notes.push_back({at + 12, 4, approach});
                break;
            }
            case BassFigure::Offbeat:
                notes.push_back({at, 2, root});
                for (int k = 0; k < 4; ++k) notes.push_back({at + 4 * k + 2, 2, root + 12});
                break;
        }
        if (last && fill) {
            // A run up the scale into the next section over the last beat.
            std::erase_if(notes, [&](const Sequencer::NoteEvent& n) { return n.step >= at + 12; });
            for (int k = 0; k < 4; ++k) notes.push_back({at + 12 + k, 1, Degree(s, chord + k + 1) - down});
        }
    }
    return notes;
}

std::vector<Sequencer::NoteEvent> ChordPart(const ThemeStyle& s, const Section& sec, int tone) {
    std::vector<Sequencer::NoteEvent> notes;
    for (int bar = 0; bar < kBars; ++bar) {
        const int chord = (*sec.chords)[static_cast<size_t>(bar)];
        std::vector<int> degrees = ChordDegrees(chord, s.chordFigure == ChordFigure::Pad && sec.letter != 'A');
        const int at = bar * kStepsPerBar;
        auto noteOf = [&](int k) { return Degree(s, degrees[static_cast<size_t>(k) % degrees.size()]); };
        switch (s.chordFigure) {
            case ChordFigure::Stabs:
                for (int k = 0; k < 4; ++k) notes.push_back({at + 4 * k + 2, 2, noteOf(tone)});
                break;
            case ChordFigure::Pad:
                notes.push_back({at, 16, noteOf(tone)});
                break;
            case ChordFigure::Strum:
                notes.push_back({at + tone, 6 - tone, noteOf(tone)});
                notes.push_back({at + 8 + tone, 6 - tone, noteOf(tone)});
                break;
            case ChordFigure::Arp8:
                if (tone == 0)
                    for (int k = 0; k < 8; ++k) notes.push_back({at + 2 * k, 2, noteOf(k % 4 == 3 ? 1 : k % 4)});
                break;
            case ChordFigure::Arp16:
                if (tone == 0)
                    for (int k = 0; k < 16; ++k) notes.push_back({at + k, 1, noteOf(k % 3) + (k % 6 >= 3 ? 12 : 0)});
                break;
        }
    }
    return notes;
}

// The drums of a section; `fill` rolls the snare into the next one, `drop` leaves the kick out.
void Drums(Sequencer& seq, const ThemeStyle& s, bool fill, bool drop) {
    std::vector<Sequencer::Hit> kick, snare, hat;
    for (int bar = 0; bar < kBars; ++bar) {
        const int at = bar * kStepsPerBar;
        const bool fillBar = fill && bar == kBars - 1;
        switch (s.groove) {
            case Groove::FourOnFloor:
                for (int k = 0; k < 4; ++k) kick.push_back({at + 4 * k, 1.f});
                snare.push_back({at + 4, 0.8f});
                snare.push_back({at + 12, 0.8f});
                for (int k = 0; k < 4; ++k) hat.push_back({at + 4 * k + 2, 1.f});
                break;
            case Groove::BackBeat:
                kick.push_back({at, 1.f});
                kick.push_back({at + 8, 1.f});
                kick.push_back({at + 10, 0.55f});
                snare.push_back({at + 4, 1.f});
                snare.push_back({at + 12, 1.f});
                for (int k = 0; k < 8; ++k) hat.push_back({at + 2 * k, k % 2 ? 0.55f : 1.f});
                break;
            case Groove::HalfTime:
                kick.push_back({at, 1.f});
                kick.push_back({at + 6, 0.55f});
                snare.push_back({at + 8, 1.f});
                for (int k = 0; k < 4; ++k) hat.push_back({at + 4 * k, 1.f});
                break;
            case Groove::Shuffle:
                kick.push_back({at, 1.f});
                kick.push_back({at + 7, 0.55f});
                kick.push_back({at + 10, 1.f});
                snare.push_back({at + 4, 1.f});
                snare.push_back({at + 12, 1.f});
                for (int k = 0; k < 4; ++k) {
                    hat.push_back({at + 4 * k, 1.f});
                    hat.push_back({at + 4 * k + 3, 0.55f});
                }
                break;
            case Groove::Sparse:
                kick.push_back({at, 1.f});
                snare.push_back({at + 12, 0.55f});
                hat.push_back({at + 8, 0.55f});
                break;
        }
        if (fillBar) {
            std::erase_if(snare, [&](const Sequencer::Hit& h) { return h.step >= at + 8; });
            std::erase_if(hat, [&](const Sequencer::Hit& h) { return h.step >= at + 8; });
            for (int k = 8; k < 16; ++k) snare.push_back({at + k, 0.45f + 0.07f * static_cast<float>(k - 8)});
        }
    }
    if (!drop) seq.DrumLine(Drum::Kick, kick, kSectionSteps, s.drumGain * 1.1f);
    seq.DrumLine(Drum::Snare, snare, kSectionSteps, s.drumGain);
    seq.DrumLine(Drum::HiHat, hat, kSectionSteps, s.drumGain * 0.6f);
}

Section Parse(const ThemeStyle& s, const std::string& token) {
    Section sec{'A', 1, &s.progressions.front()};
    if (!token.empty()) {
        sec.letter = token[0];
        size_t index = static_cast<size_t>(std::max(0, sec.letter - 'A'));
        if (index < s.progressions.size()) sec.chords = &s.progressions[index];
        if (token.size() > 1) sec.variation = std::max(1, token[1] - '0');
    }
    return sec;
}

}  // namespace

double ThemeSeconds(const ThemeStyle& style) {
    Sequencer seq(style.bpm);
    return static_cast<double>(std::max<size_t>(style.form.size(), 1)) * kSectionSteps * seq.StepSeconds();
}

AudioClip ComposeTheme(std::string name, const ThemeStyle& style) {
    constexpr int kHalfRate = kRate / 2;
    const size_t sections = std::max<size_t>(style.form.size(), 1);
    Sequencer timing(style.bpm);
    const double sectionSeconds = kSectionSteps * timing.StepSeconds();
    const size_t total = static_cast<size_t>(std::llround(sectionSeconds * static_cast<double>(sections) * kHalfRate));
    // The piece is gathered straight into 16-bit samples, at a level with room for the sum of
    // every voice, and brought to its peak at the end: a float copy of it is never needed.
    constexpr float kGather = 0.25f * 32767.f;
    std::vector<int16_t> song(total, 0);
    for (size_t i = 0; i < sections; ++i) {
        const Section sec = Parse(style, i < style.form.size() ? style.form[i] : "A1");
        const std::string next = style.form[(i + 1) % sections];
        const bool letterChanges = next.empty() || next[0] != sec.letter;
        // A section's melody comes from its letter; its variation from its number.
        Dice motif(style.seed * 31u + static_cast<uint32_t>(sec.letter));
        Dice variant(style.seed * 977u + static_cast<uint32_t>(sec.letter) * 7u + static_cast<uint32_t>(sec.variation));
        Sequencer seq(style.bpm);
        seq.Line(style.lead, Melody(style, sec, motif, variant), kSectionSteps);
        if (style.counter.gain > 0.f && sec.variation >= 2) seq.Line(style.counter, Counter(style, sec), kSectionSteps);
        seq.Line(style.bass, BassLine(style, sec, letterChanges), kSectionSteps);
        const int tones = style.chordFigure == ChordFigure::Arp8 || style.chordFigure == ChordFigure::Arp16 ? 1 : 3;
        for (int t = 0; t < tones; ++t) seq.Line(style.chords, ChordPart(style, sec, t), kSectionSteps);
        // The section before a new letter fills into it; a letter past B drops the kick (a
        // breakdown) on its first pass.
        Drums(seq, style, letterChanges || sec.variation % 2 == 0, sec.letter > 'B' && sec.variation == 1);
        const Signal part = Downsample2(seq.RenderMono(kBars, 1.0));
        const size_t at = static_cast<size_t>(std::llround(sectionSeconds * static_cast<double>(i) * kHalfRate));
        // What rings past the end of the piece is heard at its start: the loop has no seam.
        for (size_t k = 0; k < part.Size(); ++k) {
            int16_t& v = song[(at + k) % total];
            v = static_cast<int16_t>(std::clamp(std::lround(v + part[k] * kGather), -32767L, 32767L));
        }
    }
    int peak = 0;
    for (int16_t v : song) peak = std::max(peak, std::abs(static_cast<int>(v)));
    if (peak > 0) {
        const double gain = std::min(style.peak, 0.98f) * 32767.0 / peak;
        for (int16_t& v : song) v = static_cast<int16_t>(std::lround(v * gain));
    }
    return AudioClip(std::move(name), std::move(song), kHalfRate, 1);
}

}  // namespace pel::synth
