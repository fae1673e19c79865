#pragma once
// What every game scene repeats, in one place: its music, its sound sources and the end of a
// game (the best compared and stored, the panel's texts filled, the game-over panel shown).

#include <cstdint>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/ui/label.h"

namespace pel {

class PanelMenu;
class Prefs;

// The game's music loop, playing on through restarts (a MusicKeepLoop first: a duplicate made
// by a restart leaves at once), silenced by the player's music switch.
AudioSource& AddGameMusic(SceneBuilder& scene, const std::string& name, const std::string& clip, float volume);

// A sound source on its own entity under `parent` (or at the root), played by the game.
AudioSource& AddSound(SceneBuilder& scene, Entity* parent, const std::string& name, const std::string& clip,
                      float volume);

// The end of a game with a score and a stored best.
struct GameEnd {
    int32_t score = 0;
    const char* bestKey = "";         // the preference-store key of the best score
    Label* scoreLine = nullptr;       // "SCORE n"
    Label* bestLine = nullptr;        // "NEW RECORD n" or "HI SCORE best"
    PanelMenu* panelMenu = nullptr;   // its game-over panel is shown (when set)
};

// Compares the score with the stored best (a damaged store reads as 0), stores a new best,
// fills the texts and shows the game-over panel. True when the score is a new best.
bool ShowGameEnd(Prefs& prefs, const GameEnd& end);
// The same without the panel (a game that shows it later, after its own animation).
bool RecordGameEnd(Prefs& prefs, const GameEnd& end);

}  // namespace pel
