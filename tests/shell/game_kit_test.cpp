// The game kit's end of a game: each game's wording of the two lines, the best compared and
// stored, the panel shown; and the sound and music pieces a scene is built from.
#include "shell/game_kit.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/audio/audio_source.h"
#include "shell/game_panels.h"
#include "shell/music_keep_loop.h"
#include "shell/panel_menu.h"
#include "shell/sound_fx.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

constexpr const char* kKey = "KitBest";
// The smallest int serves as the marker because the cases need 0 and small negative numbers as
// real stored values.
constexpr int kNothing = std::numeric_limits<int>::min();  // no stored best

// Filled by the build function of scene 1 each time that scene is built, so the tests can reach
// the labels and panels without searching for them.
GamePanels built;
Ref<SoundFx> fxTemplate;

BuildList KitScenes() {
    BuildList l;
    l.Add({0, "Menu", "scenes/Menu", [](SceneBuilder& s) { s.Create("MenuMarker"); }});
    l.Add({1, "Kit", "scenes/Kit", [](SceneBuilder& s) {
               built = BuildGamePanels(s, {});
               AddGameMusic(s, "KitMusic", "music_game", 0.4f);
               // Unlike the game music above, this piece gets no MusicKeepLoop; the last test
               // checks that difference.
               AddSceneMusic(s, "KitSceneMusic", "music_jumpycat", 0.45f);
               Entity& sounds = s.Create("Sounds");
               AddSound(s, &sounds, "KitSound", "hit", 0.7f);
               fxTemplate = AddSoundFxTemplate(s, "KitFx", "land", 0.8f);
           }});
    return l;
}

class GameKitTest : public Headless {
protected:
    // The old pointers are cleared before Start, because Start builds scene 1 and fills them
    // again. Clearing afterwards would wipe the new ones.
    void SetUp() override {
        Headless::SetUp();
        built = {};
        Start(KitScenes(), 1);
        Step(2);
    }
    const std::string& ScoreLine() { return built.scoreLine->Text(); }
    const std::string& BestLine() { return built.bestLine->Text(); }
    // Plays out one game end from a known store: the key is removed first, so nothing carries over
    // from the case before, and it is written only when a best is given. Returns what ShowGameEnd
    // says about a new best.
    bool End(int score, GameEndWords words, int stored = kNothing) {
        Prefs& prefs = engine->GetPrefs();
        prefs.DeleteKey(kKey);
        if (stored != kNothing) prefs.SetInt(kKey, stored);
        return ShowGameEnd(prefs, {.score = score,
                                   .bestKey = kKey,
                                   .scoreLine = built.scoreLine,
                                   .bestLine = built.bestLine,
                                   .panelMenu = built.panelMenu,
                                   .words = words});
    }
};

TEST_F(GameKitTest, EachWordingFillsBothLinesAndStoresOnlyABeatenBest) {
    // The inputs are the wording, the stored best and the score; the rest is what both labels and
    // the store must hold afterwards.
    struct Case {
        const char* wording;
        GameEndWords words;
        int stored;
        int score;
        const char* scoreLine;
        const char* bestLine;
        int storedAfter;
    };
    const GameEndWords record = GameEndWords::NewRecord(), hi = GameEndWords::HiScore(),
                       yours = GameEndWords::YourScore(), levels = GameEndWords::Levels();
    // The "levels" wording shows one more than the number kept: score 3 against a best of 1 reads
    // 4 on both lines while 3 is stored. The last case needs 2147483647 + 1, which does not fit a
    // 32-bit int, so the shown number has to be worked out in a wider type. For "yours" a stored
    // -5 reads as 0 on the best line, though the new score 3 is what gets stored.
    const Case cases[] = {
        {"record", record, kNothing, 0, "SCORE 0", "HI SCORE 0", 0},     // 0 beats nothing
        {"record", record, 5, 5, "SCORE 5", "HI SCORE 5", 5},            // equalled is not beaten
        {"record", record, 5, 6, "SCORE 6", "NEW RECORD 6", 6},
        {"record", record, -4, 2, "SCORE 2", "NEW RECORD 2", 2},         // a damaged best reads as 0
        {"hi", hi, 10, 4, "SCORE 4", "HI SCORE 10", 10},
        {"hi", hi, 3, 4, "SCORE 4", "HI SCORE 4", 4},                    // the best after this game
        {"yours", yours, 3, 5, "Your Score 5", "Your Hi Score 3", 5},    // the best before this game
        {"yours", yours, 9, 4, "Your Score 4", "Your Hi Score 9", 9},
        {"yours", yours, -5, 3, "Your Score 3", "Your Hi Score 0", 3},
        {"levels", levels, kNothing, 0, "Score 1", "Hi Score 1", 0},     // shown from 1
        {"levels", levels, 1, 3, "Score 4", "Hi Score 4", 3},
        {"levels", levels, 6, 3, "Score 4", "Hi Score 7", 6},
        {"levels", levels, 0, std::numeric_limits<int32_t>::max(), "Score 2147483648", "Hi Score 2147483648",
         std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases) {
        // A case without a stored best shows up in this trace as -2147483648, the value of the
        // marker.
        SCOPED_TRACE(std::string(c.wording) + ", stored " + std::to_string(c.stored) + ", score " +
                     std::to_string(c.score));
        const bool newBest = End(c.score, c.words, c.stored);
        EXPECT_EQ(ScoreLine(), c.scoreLine);
        EXPECT_EQ(BestLine(), c.bestLine);
        // A missing key also reads as 0 here, so this check alone can't tell it from a stored 0;
        // the HasKey check below does.
        EXPECT_EQ(engine->GetPrefs().GetInt(kKey, 0), c.storedAfter);
        // A stored best below 0 counts as 0, and only a higher score is new: -4 with score 2 gives
        // 2 > 0, true, while 5 with score 5 gives false.
        EXPECT_EQ(newBest, c.score > (c.stored == kNothing ? 0 : std::max(c.stored, 0)));
        // A first game that ends on 0 is no new best, so it must leave the key absent.
        EXPECT_EQ(engine->GetPrefs().HasKey(kKey), c.stored != kNothing || newBest);
    }
}

TEST_F(GameKitTest, ShowGameEndOpensTheGameOverPanelRecordGameEndDoesNot) {
    Prefs& prefs = engine->GetPrefs();
    // No words are given, so the default wording applies, and the lines expected below read like
    // those of NewRecord.
    GameEnd end{.score = 2, .bestKey = kKey, .scoreLine = built.scoreLine, .bestLine = built.bestLine,
                .panelMenu = built.panelMenu};
    // This call stores 2 as well as filling the lines, which is why the same end compares 2 with 2
    // in the next call and is no longer a new best.
    EXPECT_TRUE(RecordGameEnd(prefs, end));
    EXPECT_FALSE(built.gameOverPanel->ActiveSelf());
    EXPECT_EQ(BestLine(), "NEW RECORD 2");
    EXPECT_FALSE(ShowGameEnd(prefs, end));  // the same score again is not a new best
    EXPECT_TRUE(built.gameOverPanel->ActiveSelf());
    EXPECT_EQ(BestLine(), "HI SCORE 2");
}

TEST_F(GameKitTest, TheNewBestColourColoursTheBestLineOnlyAfterANewBest) {
    const glm::vec4 plain = built.bestLine->color, gold{0.99f, 0.77f, 0.1f, 1.f};
    // The score line and the panel menu are left out, so ShowGameEnd also has to cope without
    // them.
    GameEnd end{.score = 3, .bestKey = kKey, .bestLine = built.bestLine, .newBestColor = gold};
    engine->GetPrefs().SetInt(kKey, 5);
    // Score 3 does not beat the stored 5, so the label must keep the colour read at the start.
    ShowGameEnd(engine->GetPrefs(), end);
    EXPECT_EQ(built.bestLine->color, plain);
    // 6 beats 5, and nothing but the score has changed, so the new colour can come only from the
    // new best.
    end.score = 6;
    ShowGameEnd(engine->GetPrefs(), end);
    EXPECT_EQ(built.bestLine->color, gold);
}

TEST_F(GameKitTest, MusicAndSoundsAreBuiltAsTheScenesUseThem) {
    auto* music = Find("KitMusic")->Get<AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_NE(Find("KitMusic")->Get<MusicKeepLoop>(), nullptr) << "game music plays on through restarts";
    EXPECT_TRUE(Find("KitMusic")->SurvivesSceneLoads());
    auto* sceneMusic = Find("KitSceneMusic")->Get<AudioSource>();
    EXPECT_EQ(Find("KitSceneMusic")->Get<MusicKeepLoop>(), nullptr) << "scene music starts again with the scene";
    for (AudioSource* m : {music, sceneMusic}) {
        EXPECT_TRUE(m->loop);
        // The clip may arrive some frames after the scene has started, so the test steps until the
        // source plays instead of checking it at once.
        EXPECT_TRUE(StepUntil([&] { return m->IsPlaying(); })) << "its theme comes from the worker pool";
        EXPECT_EQ(m->kind, AudioSource::Kind::Music);
    }
    EXPECT_FLOAT_EQ(music->volume, 0.4f);
    EXPECT_FLOAT_EQ(sceneMusic->volume, 0.45f);

    Entity* sound = Find("KitSound");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->Parent(), Find("Sounds"));
    // A scene sound waits to be played, unlike the music above, which starts by itself.
    EXPECT_FALSE(sound->Get<AudioSource>()->IsPlaying());
    EXPECT_EQ(sound->Get<AudioSource>()->kind, AudioSource::Kind::Sound);
    EXPECT_FLOAT_EQ(sound->Get<AudioSource>()->volume, 0.7f);

    // A clone of the one-shot template plays at once and leaves after its clip.
    ASSERT_TRUE(fxTemplate);
    // The template itself stays inactive in the scene; only its clones are heard.
    EXPECT_FALSE(fxTemplate->GetEntity().ActiveInHierarchy());
    Entity& fx = engine->Clone(fxTemplate->GetEntity());
    ASSERT_NE(fx.Get<SoundFx>(), nullptr);
    EXPECT_TRUE(fx.Get<AudioSource>()->IsPlaying());
    // The clone removes itself during the steps below, so its end is checked through this Ref and
    // not through the plain reference.
    const Ref<Entity> played = fx;
    // The clip length is read before the stepping begins, while the clone still exists. The extra
    // 0.2 s leaves room for the frames around its end.
    StepSeconds(fx.Get<AudioSource>()->ClipLength() + 0.2);
    EXPECT_FALSE(played) << "the one-shot sound stayed";
}

}  // namespace
}  // namespace pel::test
