#pragma once
// Music themes written by rule from a style: a tempo, a key and mode, chord progressions for
// the sections, the instruments and how each plays (bass figure, chord figure, drum groove),
// and a seed for the melodies. A theme is a form of four-bar sections ("A1 A2 B1 A3 C1 B2"):
// the letter picks the section's progression and melody, the number its variation (the
// melody's answer and ending, an octave lift, a counter line, a drum fill into the next
// section), so the piece runs 30 s and more before it starts again, and each game sounds like
// itself.
//
//     synth::ThemeStyle s;
//     s.bpm = 126.f; s.root = 55; s.scale = synth::Scale::Major;  // G major
//     s.progressions = {{0, 4, 5, 3}, {5, 3, 0, 4}};               // A: I V vi IV, B: vi IV I V
//     s.form = {"A1", "A2", "B1", "A3", "B2", "A4"};
//     AudioClip clip = synth::ComposeTheme("music_lumberman", s);
//
// Sections are rendered one at a time and kept at half rate in one channel (Downsample2), so
// making a theme needs a few megabytes at most; the result loops without a seam (the last
// section's ringing notes are heard at the start).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/synth.h"

namespace pel::synth {

enum class Scale { Major, Minor, Dorian, Mixolydian, HarmonicMinor };

enum class BassFigure { Roots, Octaves, Pulse, Walking, Offbeat };
enum class ChordFigure { Stabs, Pad, Arp8, Arp16, Strum };
enum class Groove { FourOnFloor, BackBeat, HalfTime, Shuffle, Sparse };

struct ThemeStyle {
    float bpm = 120.f;
    int root = 60;                 // MIDI number of the key's tonic (the lead plays an octave up)
    Scale scale = Scale::Major;
    // Chords per bar of each section letter, as scale degrees (0 = the tonic chord); letter A
    // is the first entry, B the second, ...
    std::vector<std::vector<int>> progressions{{0, 4, 5, 3}};
    std::vector<std::string> form{"A1", "A2", "A3", "A4"};
    Voice lead{};
    Voice bass{};
    Voice chords{};
    Voice counter{};               // the second melody of later variations (gain 0: none)
    BassFigure bassFigure = BassFigure::Roots;
    ChordFigure chordFigure = ChordFigure::Stabs;
    Groove groove = Groove::BackBeat;
    float drumGain = 0.3f;
    float leadDensity = 0.5f;      // 0 sparse, long notes ... 1 busy sixteenths
    int leadOctave = 1;            // octaves above `root`
    uint32_t seed = 1;
    float peak = 0.5f;             // of full scale
};

// The theme as a mono 22050 Hz loop.
AudioClip ComposeTheme(std::string name, const ThemeStyle& style);
// Seconds the theme lasts before it starts again.
double ThemeSeconds(const ThemeStyle& style);

}  // namespace pel::synth
