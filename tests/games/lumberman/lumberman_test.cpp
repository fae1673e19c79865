// Lumberman's rules on the real scene: the trunk deal, chops and hits, the timer, the branch
// chance, input sides and the stored best.
#include "games/lumberman/lumberman.h"

#include "platform/audio/audio_source.h"
#include "platform/ui/ui_rect.h"
#include "shell/music_keep_loop.h"
#include "tests/shell/fake_services.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

using Type = LumbermanChunk::LumbermanChunkType;
// The index Start loads. Index 0, loaded at the end of the last test, is the menu.
constexpr int kScene = 1;

// Game() looks the component up by name on each call, so the helpers built on it keep working
// after the scene is loaded again. A Lumberman& taken before a reload does not, so a test has to
// fetch a new one.
class LumbermanTest : public Headless {
protected:
    // The seed has to be in the options before Start, or the trunk would not be dealt from it. The
    // tutorial is switched off directly instead of through its button, so no press reaches the
    // game on the way.
    Lumberman& StartGame(uint32_t seed = 1, bool closeTutorial = true) {
        engineOptions.seed = seed;
        Start(kScene);
        Step();
        if (closeTutorial) Game().panelMenu->panelTutorial->SetActive(false);
        return Game();
    }
    Lumberman& Game() { return *Find("Lumberman")->Get<Lumberman>(); }
    // Counts from the bottom: 0 is the piece the next chop removes, 1 the one that then comes down
    // beside the woodcutter. That is why the side of a chop is judged by At(1).
    Type At(size_t i) { return Game().Chunks.at(i)->ChunkType; }
    // The side whose chop the next piece's branch cannot hit.
    Key SafeKey() { return At(1) == Type::Left ? Key::Right : Key::Left; }
    // Means something only while At(1) carries a branch. For a plain piece it returns Right, which
    // hits nothing, so tests call StartWithBranchNext first.
    Key HitKey() { return At(1) == Type::Left ? Key::Left : Key::Right; }
    // A tap takes two frames, the chop in the first and an idle one after it. Tests that need the
    // values of the chop's own frame use KeyDown and a single Step instead.
    void Chop(Key k) { KeyTap(k); }
    // Starts games until the second piece carries a branch.
    Lumberman& StartWithBranchNext() {
        for (uint32_t seed = 1; seed < 200; ++seed) {
            StartGame(seed);
            if (At(1) != Type::Empty) return Game();
        }
        // FAIL() would return without a value, which this function cannot do. ADD_FAILURE marks
        // the test as failed and lets it go on with the last game started.
        ADD_FAILURE() << "no seed deals a branch second";
        return Game();
    }
    float WoodcutterX() { return Find("Doruzozud")->Transform().LocalPosition().x; }
    float WoodcutterScaleX() { return Find("Doruzozud")->Transform().LocalScale().x; }
    float BarScale() { return Game().progressBar->Transform().LocalScale().x; }
    std::string Text(const Ref<Label>& l) { return l->Text(); }
    FakeServices services;
};

TEST_F(LumbermanTest, TheFirstPieceIsPlainAndNoTwoBranchesFollowEachOther) {
    int branches = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Lumberman& g = StartGame(seed);
        ASSERT_EQ(g.Chunks.size(), 10u);
        EXPECT_EQ(At(0), Type::Empty) << "seed " << seed;
        // Chop safely for a while: every new piece joins the sequence.
        std::vector<Type> dealt;
        // A chop takes the bottom piece out of Chunks, so the whole sequence is kept here: 10
        // pieces from the deal and one more per chop, 22 for a seed.
        for (auto& c : g.Chunks) dealt.push_back(c->ChunkType);
        for (int i = 0; i < 12 && !g.hit; ++i) {
            Chop(SafeKey());
            dealt.push_back(g.Chunks.back()->ChunkType);
        }
        EXPECT_FALSE(g.hit) << "safe chops never hit (seed " << seed << ")";
        for (size_t i = 1; i < dealt.size(); ++i) {
            EXPECT_FALSE(dealt[i] != Type::Empty && dealt[i - 1] != Type::Empty) << "seed " << seed << " at " << i;
            branches += dealt[i] != Type::Empty;
        }
    }
    // Keeps the pair check from passing on bare trunks. With a plain first piece and no two
    // branches in a row, 22 pieces hold at most 11 branches, so 40 seeds give 440 at the most.
    EXPECT_GT(branches, 100) << "branches do come";
}

TEST_F(LumbermanTest, TheTrunkIsStackedOnTheFirstSpot) {
    Lumberman& g = StartGame();
    glm::vec3 spot = g.firstSpot->Transform().WorldPosition();
    for (size_t i = 0; i < g.Chunks.size(); ++i) {
        glm::vec3 p = g.Chunks[i]->Transform().WorldPosition();
        EXPECT_NEAR(p.y, spot.y + g.spacing * static_cast<float>(i), 1e-3f) << i;
        EXPECT_NEAR(p.x, spot.x, 1e-4f);
        if (i > 0) {
            // The upper pieces hang from the bottom one, so moving that one moves the whole trunk.
            // Their heights are therefore compared in world space.
            EXPECT_EQ(g.Chunks[i]->GetEntity().Parent(), &g.Chunks[0]->GetEntity());
        }
    }
}

TEST_F(LumbermanTest, ChoppingOntoABranchOnTheChoppedSideEndsTheGame) {
    Lumberman& g = StartWithBranchNext();
    // Taken before the chop, because afterwards the trunk has moved down and At(1) is another
    // piece.
    const Key hitKey = HitKey();
    Step(30);
    EXPECT_FLOAT_EQ(g.timer, 3.5f) << "the timer stands before the first point";
    Chop(hitKey);
    EXPECT_TRUE(g.hit);
    EXPECT_EQ(g.score, 0);
    EXPECT_TRUE(g.panelMenu->panelGameOver->ActiveSelf());
    EXPECT_EQ(g.DoruzozudAnimator->CurrentState(), "LumbermanHit");
    EXPECT_TRUE(g.chopSound->IsPlaying());
    EXPECT_TRUE(g.hitSound->IsPlaying());
    EXPECT_EQ(Text(g.gameOverScoreText), "SCORE 0");
    // Nothing is stored and 0 does not beat 0, so the line shows no new record.
    EXPECT_EQ(Text(g.gameOverHighScoreText), "HI SCORE 0");
    EXPECT_EQ(Text(g.gameOverText), "Game Over") << "a hit keeps the scene's title";
    // The woodcutter still moved to the chopped side.
    EXPECT_EQ(WoodcutterX() < 0.f, hitKey == Key::Left);
    EXPECT_EQ(WoodcutterScaleX() > 0.f, hitKey == Key::Left) << "facing the trunk";
    // Nothing more happens, but the trunk finishes its glide.
    size_t pieces = g.Chunks.size();
    Chop(Key::Left);
    Chop(Key::Right);
    EXPECT_EQ(g.Chunks.size(), pieces);
    EXPECT_EQ(g.score, 0);
    Step(40);
    EXPECT_NEAR(g.Chunks[0]->Transform().WorldPosition().y, g.firstSpot->Transform().WorldPosition().y, 1e-3f);
}

TEST_F(LumbermanTest, ChoppingAwayFromTheBranchScores) {
    Lumberman& g = StartWithBranchNext();
    Chop(SafeKey());
    EXPECT_FALSE(g.hit);
    EXPECT_EQ(g.score, 1);
    EXPECT_EQ(Text(g.scoreText), "1");
    EXPECT_TRUE(g.chopSound->IsPlaying());
    EXPECT_FALSE(g.hitSound->IsPlaying());
    EXPECT_EQ(g.DoruzozudAnimator->CurrentState(), "LumbermanWork");
}

TEST_F(LumbermanTest, TheChoppedPieceFliesOffUnderPhysicsAndGoesAfterFiveSeconds) {
    Lumberman& g = StartGame();
    // A Ref turns empty when its piece is destroyed, which lets the end of the test ask whether
    // the piece is still there.
    Ref<LumbermanChunk> bottom = g.Chunks[0];
    const bool fromLeft = SafeKey() == Key::Left;
    Chop(SafeKey());
    EXPECT_EQ(g.Chunks.size(), 10u) << "a new piece on top";
    ASSERT_TRUE(bottom);
    EXPECT_EQ(bottom->GetEntity().Parent(), nullptr);
    float x0 = bottom->Transform().WorldPosition().x;
    Step(10);
    float x1 = bottom->Transform().WorldPosition().x;
    // The two checks together demand a move of more than half a unit to the right side. A piece
    // that stayed where it was fails the first after a left chop and the second after a right one.
    EXPECT_EQ(x1 > x0 + 0.5f, fromLeft) << "pushed away from the axe";
    EXPECT_EQ(x1 < x0 - 0.5f, !fromLeft);
    StepSeconds(4.6);  // 4.8 s after the chop
    EXPECT_TRUE(bottom);
    // 12 frames (0.2 s) and 4.6 s have passed; this brings it to about 5.05 s, just beyond the
    // piece's five seconds.
    StepSeconds(0.25);
    EXPECT_FALSE(bottom);
}

TEST_F(LumbermanTest, TimerDrainsAfterTheFirstPointGainsAQuarterPerChopAndIsCappedAtSeven) {
    Lumberman& g = StartGame();
    Chop(SafeKey());  // two frames: the first point, then one frame of draining
    EXPECT_NEAR(g.timer, 3.5f + 0.25f - static_cast<float>(kDt), 1e-4f);
    Step(30);
    // 31 frames of draining, one from the tap and 30 from here: 3.75 - 31/60 is about 3.233.
    EXPECT_NEAR(g.timer, 3.75f - 31.f * static_cast<float>(kDt), 1e-3f);
    g.timer = 6.9f;
    KeyDown(SafeKey());
    Step();
    EXPECT_FLOAT_EQ(g.timer, 7.f) << "6.9 + 0.25 is capped";
    Step();
    EXPECT_NEAR(BarScale(), (7.f - static_cast<float>(kDt)) / 7.f, 1e-4f);
}

TEST_F(LumbermanTest, RunningOutOfTimeSaysTimeUpAndLeavesTheBarAsItWas) {
    Lumberman& g = StartGame();
    Chop(SafeKey());
    // One and a half frames of time: the first step leaves about 0.0083, and the second would go
    // below zero, where the timer is held at 0.
    g.timer = 0.025f;
    Step();  // 0.025 - 1/60 > 0: the bar shows what is left
    float bar = BarScale();
    EXPECT_GT(bar, 0.f);
    Step();
    EXPECT_TRUE(g.hit);
    EXPECT_FLOAT_EQ(g.timer, 0.f);
    EXPECT_EQ(Text(g.gameOverText), "Time Up!");
    EXPECT_TRUE(g.panelMenu->panelGameOver->ActiveSelf());
    EXPECT_FLOAT_EQ(BarScale(), bar) << "not set to zero";
    EXPECT_NE(g.DoruzozudAnimator->CurrentState(), "LumbermanHit");
    EXPECT_FALSE(g.hitSound->IsPlaying());
    EXPECT_EQ(Text(g.gameOverScoreText), "SCORE 1");
}

TEST_F(LumbermanTest, BranchChanceDropsByOnePerChopAndFloorsAtFiveFromTheFifteenthChop) {
    Lumberman& g = StartGame(7);
    EXPECT_EQ(g.treeChance, 20);
    for (int chop = 1; chop <= 20; ++chop) {
        Chop(SafeKey());
        ASSERT_FALSE(g.hit);
        // The 15th chop gives 20 - 15 = 5; the 16th would give 4 and stays at 5.
        EXPECT_EQ(g.treeChance, std::max(20 - chop, 5)) << "after chop " << chop;
    }
}

TEST_F(LumbermanTest, LeftAndRightInOneFrameChopLeftOnly) {
    for (uint32_t seed = 1; seed < 50; ++seed) {
        Lumberman& g = StartGame(seed);
        if (At(1) == Type::Left) continue;  // a left chop must be safe here
        // Both keys go down before the one Step, so the game sees them in the same frame. A score
        // of 2 would mean that both had chopped.
        KeyDown(Key::Left);
        KeyDown(Key::Right);
        Step();
        EXPECT_EQ(g.score, 1);
        EXPECT_LT(WoodcutterX(), 0.f);
        return;
    }
    FAIL() << "no seed with a safe left chop";
}

TEST_F(LumbermanTest, APressRightOfTheMiddleChopsRightAndLeftOfItChopsLeft) {
    struct Case {
        int width;
        float x;
        bool right;
    };
    // The middle is the width halved in whole numbers: 1081 gives 540, so x = 540 is right
    // although the exact half is 540.5. The press is not rounded, so 539.9 is still left of 540.
    for (Case c : {Case{1080, 540.f, true}, Case{1080, 539.f, false}, Case{1080, 539.9f, false},
                   Case{1081, 540.f, true}, Case{1081, 539.5f, false}}) {
        backend.SetScreenSize({c.width, 1920});
        Lumberman& g = StartGame();
        // He starts on the side opposite to the expected one, so a press that did nothing would
        // fail the check.
        Find("Doruzozud")->Transform().SetLocalPosition({c.right ? -2.9f : 2.9f, -6.35f, 0.f});
        Press(c.x, 700.f);
        Step();
        EXPECT_EQ(WoodcutterX() > 0.f, c.right) << c.width << " px, x = " << c.x;
        // The seed may have a branch on the chopped side. Either result proves a chop, and only
        // the side matters here.
        EXPECT_TRUE(g.score == 1 || g.hit);
        Release(c.x, 700.f);
        Step();
    }
    backend.SetScreenSize({1080, 1920});
}

TEST_F(LumbermanTest, NeitherATouchNorAClickOverTheInterfaceChops) {
    Lumberman& g = StartGame(1, false);
    ASSERT_TRUE(g.panelMenu->panelTutorial->ActiveSelf());
    Press(300.f, 700.f);  // on the tutorial panel
    Step();
    Release(300.f, 700.f);
    Step();
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(g.Chunks[0]->GetEntity().Parent(), nullptr);
    g.panelMenu->panelTutorial->SetActive(false);
    Step();
    glm::vec2 pause = g.panelMenu->menuButton->GetEntity().Get<UiRect>()->ScreenRect().Center();
    Ref<LumbermanChunk> bottom = g.Chunks[0];
    Press(pause.x, pause.y);
    Step();
    EXPECT_TRUE(bottom) << "no chop under the pause button";
    // A chopped piece lives on for five seconds, so it is the unchanged bottom of the trunk that
    // shows no chop took place.
    EXPECT_EQ(g.Chunks[0].Get(), bottom.Get());
    Release(pause.x, pause.y);
    Step();
    EXPECT_TRUE(g.panelMenu->panelMenu->ActiveSelf()) << "the button itself worked";
    g.panelMenu->panelMenu->SetActive(false);
    // The pause button stopped the time, and hiding its panel directly does not start it again.
    engine->GetTime().SetTimeScale(1.f);
    // A mouse button is a touch: over the pause button it does not chop either, away from
    // every element it does.
    AppEvent mouse;
    mouse.type = AppEvent::Type::MouseDown;
    mouse.position = pause;
    backend.Queue(mouse);
    Step();
    EXPECT_EQ(g.Chunks[0].Get(), bottom.Get()) << "no chop under the pause button";
    mouse.type = AppEvent::Type::MouseUp;
    mouse.position = {300.f, 700.f};  // let go away from it: no click either
    backend.Queue(mouse);
    Step();
    EXPECT_FALSE(g.panelMenu->panelMenu->ActiveSelf());
    EXPECT_EQ(g.Chunks[0].Get(), bottom.Get()) << "nor when let go elsewhere";
    // The position is still that of the release, (300, 700), beside the interface.
    mouse.type = AppEvent::Type::MouseDown;
    backend.Queue(mouse);
    Step();
    EXPECT_NE(g.Chunks[0].Get(), bottom.Get()) << "a click beside the interface chops";
}

TEST_F(LumbermanTest, TheBestIsStoredOnlyWhenBeaten) {
    struct Case {
        int stored;     // -1: nothing stored; negatives below that: a damaged store
        int score;
        const char* bestLine;
        int after;
    };
    for (Case c : {Case{-1, 0, "HI SCORE 0", 0}, Case{5, 3, "HI SCORE 5", 5}, Case{5, 5, "HI SCORE 5", 5},
                   Case{5, 6, "NEW RECORD 6", 6}, Case{-4, 2, "NEW RECORD 2", 2}, Case{-4, 0, "HI SCORE 0", -4}}) {
        Lumberman& g = StartGame(3);
        // Written after the scene has started, yet the lines below must show it, so the best has
        // to be read later than the load. For -1 the key stays missing.
        if (c.stored != -1) engine->GetPrefs().SetInt(Lumberman::kHighScoreKey, c.stored);
        for (int i = 0; i < c.score; ++i) Chop(SafeKey());
        ASSERT_EQ(g.score, c.score);
        g.timer = -1.f;  // runs out on the next frame, whether or not it drains
        Step();
        ASSERT_TRUE(g.hit);
        EXPECT_EQ(Text(g.gameOverScoreText), "SCORE " + std::to_string(c.score));
        EXPECT_EQ(Text(g.gameOverHighScoreText), c.bestLine) << "stored " << c.stored << ", score " << c.score;
        // With -4 stored and a score of 0, the negative best counts as 0 and is not beaten, so the
        // panel says 0 while the store keeps -4.
        EXPECT_EQ(engine->GetPrefs().GetInt(Lumberman::kHighScoreKey, 0), c.after);
        engine->GetPrefs().DeleteKey(Lumberman::kHighScoreKey);
    }
}

TEST_F(LumbermanTest, TutorialShowsOnTheFirstEntryOnlyAndRestartsPlayOnWithTheSameMusic) {
    Lumberman& g = StartGame(1, false);
    const Ref<Lumberman> first = g;  // empty once the scene is loaded again
    EXPECT_TRUE(g.panelMenu->panelTutorial->ActiveSelf());
    Ref<MusicKeepLoop> music = MusicKeepLoop::Instance;
    ASSERT_TRUE(music);
    EXPECT_TRUE(StepUntil([&] { return music->GetEntity().Get<AudioSource>()->IsPlaying(); }))
        << "its theme comes from the worker pool";
    Step(30);
    float played = music->GetEntity().Get<AudioSource>()->Time();
    // Pause, then restart from the pause menu: the game sets the time scale back to 1.
    g.panelMenu->menuButton->Click();
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 0.f);
    g.panelMenu->RestartPressed();
    Step(2);
    // The restart replaced the scene, so g no longer refers to a living object and the game is
    // looked up anew.
    Lumberman& again = Game();
    EXPECT_FALSE(first);
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 1.f);
    EXPECT_FALSE(again.panelMenu->panelTutorial->ActiveSelf()) << "once per run";
    // The flag is static and outlives the scene. It has to be down again after the restart, or a
    // later entry would pass for one.
    EXPECT_FALSE(PanelMenu::appRun.isRestart);
    EXPECT_EQ(MusicKeepLoop::Instance.Get(), music.Get());
    // A theme started afresh would be back near zero, before the time noted ahead of the restart.
    EXPECT_GE(music->GetEntity().Get<AudioSource>()->Time(), played);
    engine->LoadScene(0);
    Step();
    EXPECT_FALSE(music) << "the menu ends the game's music";
}

}  // namespace
}  // namespace pel::test
