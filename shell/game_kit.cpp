/*
 * Builds the audio entities that game scenes share and settles the end of a game. Music and
 * effects take different paths: a music source gets its clip name through MusicStart, an effect
 * gets its clip while the scene is built. ShowGameEnd leaves the comparing, storing and texts to
 * RecordGameEnd and uses its result to decide whether the result card celebrates.
 */
#include "shell/game_kit.h"

#include "platform/audio/sound_library.h"
#include "platform/core/engine.h"
#include "shell/music_keep_loop.h"
#include "shell/music_start.h"
#include "shell/panel_menu.h"
#include "shell/result_panel.h"
#include "shell/sound_fx.h"
#include "shell/stored_values.h"

namespace pel {

namespace {

// A theme is made on the worker pool: the source starts once it is ready (MusicStart).
AudioSource& AddMusicLoop(Entity& e, const std::string& clip, float volume) {
    AudioSource& source = e.Add<AudioSource>([&](AudioSource& a) {
        a.loop = true;
        a.volume = volume;
        a.kind = AudioSource::Kind::Music;
    });
    e.Add<MusicStart>().clipName = clip;
    return source;
}

AudioSource& AddClip(Entity& e, const std::string& clip, float volume) {
    return e.Add<AudioSource>([&](AudioSource& a) {
        a.clip = SoundLibrary::Get(clip);
        a.volume = volume;
    });
}

// The prefix and the number; int64 so that a one-based INT32_MAX still reads right.
std::string Line(const char* prefix, int32_t value, bool oneBased) {
    return prefix + std::to_string(static_cast<int64_t>(value) + (oneBased ? 1 : 0));
}

}  // namespace

AudioSource& AddGameMusic(SceneBuilder& scene, const std::string& name, const std::string& clip, float volume) {
    auto& music = scene.Create(name);
    music.Add<MusicKeepLoop>();
    return AddMusicLoop(music, clip, volume);
}

AudioSource& AddSceneMusic(SceneBuilder& scene, const std::string& name, const std::string& clip, float volume) {
    return AddMusicLoop(scene.Create(name), clip, volume);
}

AudioSource& AddSound(SceneBuilder& scene, Entity* parent, const std::string& name, const std::string& clip,
                      float volume) {
    return AddClip(scene.Create(name, parent), clip, volume);
}

SoundFx& AddSoundFxTemplate(SceneBuilder& scene, const std::string& name, const std::string& clip, float volume) {
    Entity& t = scene.Template(name);
    AddClip(t, clip, volume);
    return t.Add<SoundFx>();
}

// Both labels are optional: the best is compared and stored even when neither is set.
bool RecordGameEnd(Prefs& prefs, const GameEnd& end) {
    const GameEndWords& words = end.words;
    if (end.scoreLine) end.scoreLine->SetText(Line(words.score, end.score, words.oneBased));
    // Read before the store is raised, because the best line may need the value from before this
    // game.
    const int32_t before = ReadStoredCount(prefs, end.bestKey, 0);
    // Strictly greater, so equalling the best is not a new one; with 0 stored, a score of 0 is not
    // either.
    const bool newBest = before < end.score;
    if (newBest) prefs.RaiseInt(end.bestKey, end.score);  // another copy of the game may hold a higher one
    if (end.bestLine) {
        // With 10 stored and a score of 15, before is 10 and after is 15. A newBest prefix shows
        // 15; without it, BeforeGame shows 10 and AfterGame 15. With a score of 8 every wording
        // shows 10.
        const int32_t after = newBest ? end.score : before;
        if (newBest && words.newBest)
            end.bestLine->SetText(Line(words.newBest, end.score, words.oneBased));
        else
            end.bestLine->SetText(Line(words.best, words.shownBest == GameEndWords::Best::BeforeGame ? before : after,
                                       words.oneBased));
        // The colour is changed only on a new best; otherwise the label keeps the one the scene
        // gave it.
        if (newBest && end.newBestColor) end.bestLine->color = *end.newBestColor;
    }
    return newBest;
}

bool ShowGameEnd(Prefs& prefs, const GameEnd& end) {
    const bool newBest = RecordGameEnd(prefs, end);
    // Without a game-over panel the result is still stored and returned.
    if (end.panelMenu && end.panelMenu->panelGameOver) {
        Entity& panel = *end.panelMenu->panelGameOver;
        // The card is told before the panel is activated, so the celebration is already requested
        // when the panel appears. A panel without a ResultPanel is simply shown.
        if (auto* card = panel.Get<ResultPanel>(); card && newBest) card->CelebrateNewBest();
        panel.SetActive(true);
    }
    return newBest;
}

}  // namespace pel
