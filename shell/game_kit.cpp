#include "shell/game_kit.h"

#include "platform/audio/sound_library.h"
#include "platform/core/engine.h"
#include "shell/music_keep_loop.h"
#include "shell/panel_menu.h"
#include "shell/stored_values.h"

namespace pel {

AudioSource& AddGameMusic(SceneBuilder& scene, const std::string& name, const std::string& clip, float volume) {
    auto& music = scene.Create(name);
    music.Add<MusicKeepLoop>();
    return music.Add<AudioSource>([&](AudioSource& a) {
        a.clip = SoundLibrary::Get(clip);
        a.loop = true;
        a.playOnCreate = true;
        a.volume = volume;
        a.kind = AudioSource::Kind::Music;
    });
}

AudioSource& AddSound(SceneBuilder& scene, Entity* parent, const std::string& name, const std::string& clip,
                      float volume) {
    return scene.Create(name, parent).Add<AudioSource>([&](AudioSource& a) {
        a.clip = SoundLibrary::Get(clip);
        a.volume = volume;
    });
}

bool RecordGameEnd(Prefs& prefs, const GameEnd& end) {
    if (end.scoreLine) end.scoreLine->SetText("SCORE " + std::to_string(end.score));
    const int32_t best = ReadStoredCount(prefs, end.bestKey, 0);
    const bool newBest = best < end.score;
    if (newBest) prefs.RaiseInt(end.bestKey, end.score);  // another copy of the game may hold a higher one
    if (end.bestLine)
        end.bestLine->SetText(newBest ? "NEW RECORD " + std::to_string(end.score) : "HI SCORE " + std::to_string(best));
    return newBest;
}

bool ShowGameEnd(Prefs& prefs, const GameEnd& end) {
    const bool newBest = RecordGameEnd(prefs, end);
    if (end.panelMenu && end.panelMenu->panelGameOver) end.panelMenu->panelGameOver->SetActive(true);
    return newBest;
}

}  // namespace pel
