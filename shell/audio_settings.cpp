/*
 * Pairs each stored switch with its counterpart in the audio system. The setters write both, so a
 * change is kept and heard at once, while Apply carries the stored values over.
 */
#include "shell/audio_settings.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "shell/stored_values.h"

namespace pel::AudioSettings {

// Only a stored 0 gives false: a stored 7 is out of range and reads as 1.
bool SoundOn(const Prefs& prefs) { return ReadStoredInRange(prefs, kSoundKey, 0, 1, 1) == 1; }
bool MusicOn(const Prefs& prefs) { return ReadStoredInRange(prefs, kMusicKey, 0, 1, 1) == 1; }

void SetSoundOn(Engine& engine, bool on) {
    engine.GetPrefs().SetInt(kSoundKey, on ? 1 : 0);
    engine.System<AudioSystem>().SetSoundEnabled(on);
}

void SetMusicOn(Engine& engine, bool on) {
    engine.GetPrefs().SetInt(kMusicKey, on ? 1 : 0);
    engine.System<AudioSystem>().SetMusicEnabled(on);
}

void Apply(Engine& engine) {
    auto& audio = engine.System<AudioSystem>();
    audio.SetSoundEnabled(SoundOn(engine.GetPrefs()));
    audio.SetMusicEnabled(MusicOn(engine.GetPrefs()));
}

}  // namespace pel::AudioSettings
