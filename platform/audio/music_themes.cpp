/*
 * Fills a table of music styles, each a set of numbers for ComposeTheme to turn into a loop;
 * nothing is rendered here. MakeThemes builds the entries one block at a time: Style sets tempo,
 * key, chords, form and seed, the voice helpers give starting instruments, and plain assignments
 * then adjust the result. MusicThemes runs it once, on the first call, and keeps the table for the
 * rest of the run. FindMusicTheme returns pointers into that table, and the sound library keeps
 * pointers to its names and styles too, so it must not grow or change once built.
 */
#include "platform/audio/music_themes.h"

namespace pel {

namespace {

using namespace synth;

Voice Lead(Wave wave, float gain, float lowPass, Envelope env = Envelope{0.004f, 0.12f, 0.45f, 0.06f}) {
    Voice v;
    v.wave = wave;
    v.envelope = env;
    v.gain = gain;
    v.lowPassHz = lowPass;
    v.vibratoHz = 5.5f;
    // 0.12 semitone is a pitch change of about 0.7 percent, some 3 Hz at A 440: enough to keep a
    // held note alive without sounding out of tune.
    v.vibratoSemitones = 0.12f;
    return v;
}

// Themes mostly vary legato here: 0.5 for the driving pulse and octave basses, 0.9 for the slow or
// walking ones. Vibrato and detune are not set, so they stay at Voice's own defaults.
Voice Bass(Wave wave, float gain, float lowPass = 900.f, float legato = 0.8f) {
    Voice v;
    v.wave = wave;
    v.envelope = Envelope{0.004f, 0.14f, 0.6f, 0.04f};
    v.gain = gain;
    v.octaveMix = 0.15f;
    v.lowPassHz = lowPass;
    v.legato = legato;
    return v;
}

Voice Stab(Wave wave, float gain, float lowPass = 1600.f) {
    Voice v;
    v.wave = wave;
    v.envelope = Envelope{0.003f, 0.09f, 0.15f, 0.04f};
    v.gain = gain;
    // 9 cents is 9/1200 of an octave, a ratio of about 1.0052. At 440 Hz that is an offset of some
    // 2.3 Hz, heard as a slow beating that thickens the chord.
    v.detuneCents = 9.f;
    v.detuneMix = 0.7f;
    v.lowPassHz = lowPass;
    v.legato = 0.6f;
    return v;
}

Voice Pad(Wave wave, float gain, float lowPass = 1400.f) {
    Voice v;
    v.wave = wave;
    // The attack takes a quarter of a second, so this voice suits chords held for a whole bar. On
    // quick arpeggio notes it would hardly reach its level before the next one.
    v.envelope = Envelope{0.25f, 0.3f, 0.7f, 0.35f};
    v.gain = gain;
    v.detuneCents = 7.f;
    v.detuneMix = 0.6f;
    v.lowPassHz = lowPass;
    v.legato = 0.95f;
    return v;
}

// The sustain is zero, so a note dies away over the decay time however long it is held. For
// arpeggios choose the decay against the step between notes, or they blur together.
Voice Pluck(Wave wave, float gain, float lowPass, float decay = 0.18f) {
    Voice v;
    v.wave = wave;
    v.envelope = Envelope{0.002f, decay, 0.f, 0.05f};
    v.gain = gain;
    v.lowPassHz = lowPass;
    v.legato = 0.9f;
    return v;
}

// Starts from Lead and overrides the vibrato afterwards, so a change to Lead's other settings
// reaches the counter melodies too. The slower attack and the 2000 Hz low-pass keep it behind the
// lead.
Voice Counter(Wave wave, float gain) {
    Voice v = Lead(wave, gain, 2000.f, Envelope{0.03f, 0.2f, 0.5f, 0.15f});
    v.vibratoSemitones = 0.08f;
    return v;
}

// Takes the lists by value and moves them in, so the braced lists at the call are not copied
// again. What is not an argument keeps the ThemeStyle default until the caller assigns it. No
// theme below sets the peak, so all of them are made at 0.5 of full scale.
ThemeStyle Style(float bpm, int root, Scale scale, std::vector<std::vector<int>> progressions,
                 std::vector<std::string> form, uint32_t seed) {
    ThemeStyle s;
    s.bpm = bpm;
    s.root = root;
    s.scale = scale;
    s.progressions = std::move(progressions);
    s.form = std::move(form);
    s.seed = seed;
    return s;
}

// Each name must be unique, since a search stops at the first match, and must begin with "music_",
// because SoundLibrary::IsLoop knows music by that prefix. Each letter used in a form needs its
// own entry in the progressions, and each theme has its own seed, so changing one seed rewrites
// only that theme's melodies.
std::vector<MusicTheme> MakeThemes() {
    std::vector<MusicTheme> t;
    {   // The menu: an easy bell tune over off-beat chords, C major.
        // The degrees count from 0 on the tonic, so in C major {0, 4, 5, 3} reads C, G, A minor,
        // F. The five sections of four bars make a loop of 20 bars.
        ThemeStyle s = Style(112.f, 60, Scale::Major, {{0, 4, 5, 3}, {5, 3, 0, 4}, {3, 4, 2, 5}},
                             {"A1", "A2", "B1", "A3", "C1"}, 11);
        Voice bell = Lead(Wave::Triangle, 0.34f, 0.f, Envelope{0.003f, 0.28f, 0.25f, 0.1f});
        bell.octaveMix = 0.3f;
        s.lead = bell;
        s.bass = Bass(Wave::Triangle, 0.34f);
        s.chords = Stab(Wave::Saw, 0.06f);
        s.counter = Counter(Wave::Sine, 0.12f);
        s.bassFigure = BassFigure::Roots;
        s.chordFigure = ChordFigure::Stabs;
        s.groove = Groove::BackBeat;
        s.drumGain = 0.24f;
        s.leadDensity = 0.4f;
        t.push_back({"music_menu", s});
    }
    {   // Lumberman: a stomping woodland jig in G mixolydian, strummed chords, shuffled drums.
        // Mixolydian lowers the seventh note, so in G degree 6 is an F major chord and {0, 6, 3,
        // 0} reads G, F, C, G. In plain major the same degree would be a diminished chord.
        ThemeStyle s = Style(126.f, 55, Scale::Mixolydian, {{0, 6, 3, 0}, {3, 0, 6, 4}, {5, 6, 0, 0}},
                             {"A1", "A2", "B1", "B2", "A3", "C1"}, 23);
        s.lead = Lead(Wave::Square, 0.17f, 2400.f);
        s.bass = Bass(Wave::Triangle, 0.36f, 800.f, 0.6f);
        s.chords = Stab(Wave::Triangle, 0.09f, 2200.f);
        s.counter = Counter(Wave::Triangle, 0.1f);
        s.bassFigure = BassFigure::Octaves;
        s.chordFigure = ChordFigure::Strum;
        s.groove = Groove::Shuffle;
        s.drumGain = 0.3f;
        s.leadDensity = 0.62f;
        t.push_back({"music_lumberman", s});
    }
    {   // Vado Vo: calm, thoughtful pads and a soft bell, F major, little drumming.
        ThemeStyle s = Style(92.f, 53, Scale::Major, {{0, 5, 3, 4}, {1, 4, 0, 5}, {3, 0, 1, 4}},
                             {"A1", "B1", "A2", "C1"}, 37);
        s.lead = Lead(Wave::Sine, 0.32f, 0.f, Envelope{0.01f, 0.4f, 0.3f, 0.25f});
        // Adjustments to a voice must follow the helper call, because assigning its result
        // replaces the whole voice and would undo anything set earlier.
        s.lead.octaveMix = 0.2f;
        s.bass = Bass(Wave::Sine, 0.34f, 600.f, 0.9f);
        s.chords = Pad(Wave::Triangle, 0.08f, 1200.f);
        s.counter = Counter(Wave::Sine, 0.1f);
        s.bassFigure = BassFigure::Roots;
        s.chordFigure = ChordFigure::Pad;
        s.groove = Groove::Sparse;
        s.drumGain = 0.18f;
        s.leadDensity = 0.25f;
        t.push_back({"music_sortit", s});
    }
    {   // Didiz Ud: a rising sixteenth arpeggio in D dorian, half-time drums.
        ThemeStyle s = Style(104.f, 50, Scale::Dorian, {{0, 3, 0, 6}, {3, 4, 0, 0}, {5, 6, 3, 4}},
                             {"A1", "A2", "B1", "A3", "C1"}, 41);
        s.lead = Lead(Wave::Triangle, 0.3f, 0.f);
        // The root is low (50), so the lead is raised two octaves to be heard above the arpeggio:
        // its tonic is 50 + 24 = 74, where the default single octave would give 62.
        s.leadOctave = 2;
        s.bass = Bass(Wave::Saw, 0.22f, 500.f, 0.9f);
        s.chords = Pluck(Wave::Square, 0.07f, 2600.f, 0.12f);
        s.counter = Counter(Wave::Triangle, 0.1f);
        s.bassFigure = BassFigure::Roots;
        s.chordFigure = ChordFigure::Arp16;
        s.groove = Groove::HalfTime;
        s.drumGain = 0.28f;
        s.leadDensity = 0.35f;
        t.push_back({"music_stackit", s});
    }
    {   // Brick Breaker: driving arcade in A minor, pulsing bass, four on the floor.
        ThemeStyle s = Style(138.f, 57, Scale::Minor, {{0, 5, 2, 6}, {3, 4, 0, 0}, {5, 3, 6, 4}},
                             {"A1", "A2", "B1", "B2", "A3", "C1"}, 53);
        s.lead = Lead(Wave::Saw, 0.14f, 2800.f);
        s.bass = Bass(Wave::Square, 0.2f, 700.f, 0.5f);
        // At 138 beats a minute an eighth note lasts about 0.22 s, so a decay of 0.1 s leaves a
        // gap between arpeggio notes and keeps the figure crisp.
        s.chords = Pluck(Wave::Square, 0.08f, 3000.f, 0.1f);
        s.counter = Counter(Wave::Square, 0.06f);
        s.bassFigure = BassFigure::Pulse;
        s.chordFigure = ChordFigure::Arp8;
        s.groove = Groove::FourOnFloor;
        s.drumGain = 0.3f;
        s.leadDensity = 0.65f;
        t.push_back({"music_bricks", s});
    }
    {   // Basketball: a walking-bass groove in Bb major with brassy stabs.
        // The A chords are B flat, G minor, C minor and F, a turnaround whose last chord pulls
        // back to the first. That suits a walking bass, which needs a chord to head for.
        ThemeStyle s = Style(116.f, 58, Scale::Major, {{0, 5, 1, 4}, {3, 2, 1, 4}, {0, 3, 0, 4}},
                             {"A1", "A2", "B1", "A3", "C1"}, 67);
        s.lead = Lead(Wave::Square, 0.18f, 2200.f);
        s.bass = Bass(Wave::Triangle, 0.38f, 900.f, 0.9f);
        s.chords = Stab(Wave::Saw, 0.07f, 1900.f);
        s.counter = Counter(Wave::Saw, 0.05f);
        s.bassFigure = BassFigure::Walking;
        s.chordFigure = ChordFigure::Stabs;
        s.groove = Groove::Shuffle;
        s.drumGain = 0.3f;
        s.leadDensity = 0.55f;
        t.push_back({"music_basketball", s});
    }
    {   // Zovada rir Oduvo: spacey E harmonic minor, floating pads and an off-beat bass.
        // Harmonic minor raises the seventh note to D sharp, which makes degree 4 a B major chord
        // with a strong pull to E minor. All three progressions end on it, so each section leads
        // into the next.
        ThemeStyle s = Style(98.f, 52, Scale::HarmonicMinor, {{0, 5, 3, 4}, {0, 3, 5, 4}, {5, 1, 4, 4}},
                             {"A1", "B1", "A2", "C1"}, 79);
        Voice lead = Lead(Wave::Sine, 0.3f, 0.f, Envelope{0.02f, 0.3f, 0.6f, 0.3f});
        lead.vibratoSemitones = 0.25f;
        lead.octaveMix = 0.25f;
        s.lead = lead;
        s.bass = Bass(Wave::Sine, 0.36f, 500.f, 0.7f);
        s.chords = Pad(Wave::Saw, 0.05f, 900.f);
        s.counter = Counter(Wave::Triangle, 0.1f);
        s.bassFigure = BassFigure::Offbeat;
        s.chordFigure = ChordFigure::Pad;
        s.groove = Groove::HalfTime;
        s.drumGain = 0.22f;
        s.leadDensity = 0.3f;
        t.push_back({"music_aliens", s});
    }
    {   // Duduz Odid: quick and chirpy in D major, octave bass, bright square lead.
        // The fastest theme, so it has six sections to keep the loop from coming round too soon:
        // 24 bars, which at four beats a bar is 96 beats, or about 38 seconds.
        ThemeStyle s = Style(152.f, 62, Scale::Major, {{0, 3, 4, 0}, {5, 4, 3, 4}, {1, 4, 0, 5}},
                             {"A1", "A2", "B1", "A3", "C1", "B2"}, 83);
        s.lead = Lead(Wave::Square, 0.16f, 3600.f, Envelope{0.002f, 0.09f, 0.3f, 0.04f});
        s.bass = Bass(Wave::Triangle, 0.34f, 1000.f, 0.5f);
        s.chords = Stab(Wave::Square, 0.05f, 2400.f);
        s.counter = Counter(Wave::Triangle, 0.09f);
        s.bassFigure = BassFigure::Octaves;
        s.chordFigure = ChordFigure::Stabs;
        s.groove = Groove::BackBeat;
        s.drumGain = 0.27f;
        s.leadDensity = 0.72f;
        t.push_back({"music_bird", s});
    }
    {   // Rirov Evo: bouncy F major with a pluck lead and held chords.
        ThemeStyle s = Style(144.f, 53, Scale::Major, {{0, 3, 4, 0}, {3, 4, 2, 5}, {1, 4, 0, 0}},
                             {"A1", "A2", "B1", "B2", "A3", "C1"}, 97);
        // Unlike Lead, Pluck sets no vibrato, and its notes fade by themselves, which leaves room
        // for the held pad chords beneath.
        s.lead = Pluck(Wave::Square, 0.2f, 3200.f, 0.16f);
        s.lead.octaveMix = 0.2f;
        s.bass = Bass(Wave::Triangle, 0.36f, 900.f, 0.6f);
        s.chords = Pad(Wave::Saw, 0.05f, 1600.f);
        s.counter = Counter(Wave::Sine, 0.1f);
        s.bassFigure = BassFigure::Octaves;
        s.chordFigure = ChordFigure::Pad;
        s.groove = Groove::BackBeat;
        s.drumGain = 0.28f;
        s.leadDensity = 0.6f;
        t.push_back({"music_jumpycat", s});
    }
    {   // Darts: a pub-corner swing in C minor, walking bass, strummed chords.
        ThemeStyle s = Style(106.f, 60, Scale::Dorian, {{0, 3, 0, 4}, {3, 6, 2, 5}, {5, 4, 3, 4}},
                             {"A1", "A2", "B1", "A3", "C1"}, 101);
        s.lead = Lead(Wave::Triangle, 0.3f, 0.f);
        s.lead.octaveMix = 0.15f;
        s.bass = Bass(Wave::Sine, 0.4f, 800.f, 0.85f);
        s.chords = Stab(Wave::Triangle, 0.09f, 1800.f);
        s.counter = Counter(Wave::Square, 0.05f);
        s.bassFigure = BassFigure::Walking;
        s.chordFigure = ChordFigure::Strum;
        s.groove = Groove::Shuffle;
        s.drumGain = 0.24f;
        s.leadDensity = 0.45f;
        t.push_back({"music_darts", s});
    }
    {   // Archery: an open-air tune in A dorian, a flute-like lead, light drums.
        ThemeStyle s = Style(90.f, 57, Scale::Dorian, {{0, 6, 3, 0}, {3, 4, 0, 6}, {2, 3, 4, 4}},
                             {"A1", "B1", "A2", "C1"}, 113);
        Voice flute = Lead(Wave::Triangle, 0.3f, 3000.f, Envelope{0.04f, 0.2f, 0.7f, 0.12f});
        flute.vibratoSemitones = 0.18f;
        s.lead = flute;
        s.bass = Bass(Wave::Triangle, 0.32f, 700.f);
        // The longest decay among the plucks, 0.4 s, so the notes of a strummed chord ring
        // together instead of sounding one by one.
        s.chords = Pluck(Wave::Triangle, 0.1f, 2400.f, 0.4f);
        s.counter = Counter(Wave::Sine, 0.1f);
        s.bassFigure = BassFigure::Roots;
        s.chordFigure = ChordFigure::Strum;
        s.groove = Groove::Sparse;
        s.drumGain = 0.2f;
        s.leadDensity = 0.35f;
        t.push_back({"music_archery", s});
    }
    {   // Gears: clockwork sixteenths in E minor, pulsing bass, half-time drums.
        ThemeStyle s = Style(120.f, 52, Scale::Minor, {{0, 5, 3, 4}, {0, 6, 5, 6}, {3, 4, 0, 0}},
                             {"A1", "A2", "B1", "A3", "C1"}, 127);
        s.lead = Lead(Wave::Sine, 0.3f, 0.f, Envelope{0.003f, 0.15f, 0.3f, 0.08f});
        s.lead.octaveMix = 0.3f;
        s.bass = Bass(Wave::Square, 0.18f, 600.f, 0.5f);
        // At 120 beats a minute a sixteenth lasts 0.125 s. The 0.08 s decay is over before the
        // next note begins, which gives the dry, ticking sound.
        s.chords = Pluck(Wave::Triangle, 0.09f, 3000.f, 0.08f);
        s.counter = Counter(Wave::Triangle, 0.08f);
        s.bassFigure = BassFigure::Pulse;
        s.chordFigure = ChordFigure::Arp16;
        s.groove = Groove::HalfTime;
        s.drumGain = 0.26f;
        s.leadDensity = 0.4f;
        t.push_back({"music_gears", s});
    }
    {   // The side scroller: a running platformer tune in C mixolydian.
        ThemeStyle s = Style(136.f, 60, Scale::Mixolydian, {{0, 6, 3, 0}, {4, 3, 6, 4}, {5, 3, 6, 0}},
                             {"A1", "A2", "B1", "A3", "B2", "C1"}, 131);
        s.lead = Lead(Wave::Square, 0.17f, 3000.f);
        s.bass = Bass(Wave::Triangle, 0.36f, 900.f, 0.5f);
        s.chords = Stab(Wave::Square, 0.05f, 2000.f);
        s.counter = Counter(Wave::Triangle, 0.09f);
        s.bassFigure = BassFigure::Octaves;
        s.chordFigure = ChordFigure::Stabs;
        s.groove = Groove::BackBeat;
        s.drumGain = 0.28f;
        s.leadDensity = 0.68f;
        t.push_back({"music_sidescroller", s});
    }
    {   // For a scene without a theme of its own: G major, brisk.
        // Only A and B have chords here, so adding a C section to the form needs a third
        // progression first.
        ThemeStyle s = Style(132.f, 55, Scale::Major, {{0, 5, 3, 4}, {3, 4, 5, 4}}, {"A1", "A2", "B1", "A3", "B2"}, 139);
        s.lead = Lead(Wave::Square, 0.18f, 2600.f);
        s.bass = Bass(Wave::Triangle, 0.36f);
        s.chords = Stab(Wave::Saw, 0.06f);
        s.counter = Counter(Wave::Triangle, 0.09f);
        s.bassFigure = BassFigure::Pulse;
        s.chordFigure = ChordFigure::Stabs;
        s.groove = Groove::BackBeat;
        s.drumGain = 0.28f;
        s.leadDensity = 0.55f;
        t.push_back({"music_game", s});
    }
    return t;
}

}  // namespace

// The first call builds the table, and the language makes other threads wait until it is done, so
// workers may call this at the same time. Afterwards the table is only read, which needs no lock.
const std::vector<MusicTheme>& MusicThemes() {
    // Never destroyed: a theme may still be made on a worker while the program ends.
    static const auto* themes = new std::vector<MusicTheme>(MakeThemes());
    return *themes;
}

// The match is exact and case-sensitive. The pointer stays valid until the program ends, so
// callers may keep it.
const MusicTheme* FindMusicTheme(std::string_view name) {
    for (const MusicTheme& t : MusicThemes())
        if (t.name == name) return &t;
    return nullptr;
}

}  // namespace pel
