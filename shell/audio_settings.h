#pragma once
// The player's sound and music switches, kept in the preference store ("SoundOn", "MusicOn":
// 1 on, 0 off, on when unset or holding anything else). Off means silent through the audio
// system's switches; nothing else changes.

namespace pel {

class Engine;
class Prefs;

namespace AudioSettings {
inline constexpr const char* kSoundKey = "SoundOn";
inline constexpr const char* kMusicKey = "MusicOn";

bool SoundOn(const Prefs& prefs);
bool MusicOn(const Prefs& prefs);
// Stores the switch and applies it at once.
void SetSoundOn(Engine& engine, bool on);
void SetMusicOn(Engine& engine, bool on);
// Applies the stored switches to the audio system (at start-up).
void Apply(Engine& engine);
}  // namespace AudioSettings

}  // namespace pel
