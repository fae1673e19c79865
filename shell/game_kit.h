#pragma once
// What every game scene repeats, in one place: its music, its sound sources and the end of a
// game (the best compared and stored, the panel's texts filled, the game-over panel shown).

#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec4.hpp>

#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/ui/label.h"

namespace pel {

class PanelMenu;
class Prefs;
class SoundFx;

// The game's music loop, playing on through restarts (a MusicKeepLoop first: a duplicate made
// by a restart leaves at once), silenced by the player's music switch. Themes are made on the
// worker pool: the music starts on the first frame its theme is ready (MusicStart), the scene
// does not wait for it (this and AddSceneMusic).
AudioSource& AddGameMusic(SceneBuilder& scene, const std::string& name, const std::string& clip, float volume);

// A music loop of the scene alone: every load of the scene (a restart too) plays it from the
// start, and the game may stop it (at the end of a game, say).
AudioSource& AddSceneMusic(SceneBuilder& scene, const std::string& name, const std::string& clip, float volume);

// A sound source on its own entity under `parent` (or at the root), played by the game. Set
// `loop` or `pitch` on what it returns.
AudioSource& AddSound(SceneBuilder& scene, Entity* parent, const std::string& name, const std::string& clip,
                      float volume = 1.f);

// A template of a one-shot sound: each clone plays the clip once and leaves (SoundFx).
SoundFx& AddSoundFxTemplate(SceneBuilder& scene, const std::string& name, const std::string& clip,
                            float volume = 1.f);

// How a game words the two lines of its game-over panel: a fixed prefix, then the number.
struct GameEndWords {
    enum class Best { BeforeGame, AfterGame };

    const char* score = "SCORE ";
    const char* best = "HI SCORE ";
    // On a new best the best line reads this prefix and the score; null: the best line as always.
    const char* newBest = "NEW RECORD ";
    // Which best follows `best`: the one stored before this game, or the one after it (the
    // score itself after a new best). Without `newBest` the two differ after a new best.
    Best shownBest = Best::BeforeGame;
    // Numbers shown one above what is stored (a level stored from 0, shown from 1).
    bool oneBased = false;

    // "SCORE n", then "NEW RECORD n" or "HI SCORE best".
    static GameEndWords NewRecord() { return {}; }
    // "SCORE n", "HI SCORE best" with this game counted.
    static GameEndWords HiScore() { return {"SCORE ", "HI SCORE ", nullptr, Best::AfterGame}; }
    // "Your Score n", "Your Hi Score best" as it stood before this game.
    static GameEndWords YourScore() { return {"Your Score ", "Your Hi Score ", nullptr, Best::BeforeGame}; }
    // "Score n", "Hi Score best" with this game counted, both counted from 1 (levels).
    static GameEndWords Levels() { return {"Score ", "Hi Score ", nullptr, Best::AfterGame, true}; }
};

// The end of a game with a score and a stored best.
struct GameEnd {
    int32_t score = 0;
    const char* bestKey = "";         // the preference-store key of the best score
    Label* scoreLine = nullptr;       // the score line ("SCORE n")
    Label* bestLine = nullptr;        // the best line ("NEW RECORD n" or "HI SCORE best")
    PanelMenu* panelMenu = nullptr;   // its game-over panel is shown (when set)
    GameEndWords words = {};
    std::optional<glm::vec4> newBestColor = std::nullopt;  // the best line's colour after a new best
};

// Compares the score with the stored best (a damaged store reads as 0), stores a new best,
// fills the texts and shows the game-over panel, whose card then celebrates a new best with
// its NEW BEST badge (result_panel.h). True when the score is a new best.
bool ShowGameEnd(Prefs& prefs, const GameEnd& end);
// The same without the panel (a game that shows it later, after its own animation).
bool RecordGameEnd(Prefs& prefs, const GameEnd& end);

}  // namespace pel
