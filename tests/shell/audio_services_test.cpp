// The sound services: the persistent click player, the two music keepers and one-shot sounds.
#include "platform/audio/audio_source.h"
#include "shell/music_keep_loop.h"
#include "shell/music_manager.h"
#include "shell/sound_fx.h"
#include "shell/sound_manager.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

// The sample count is frames times channels, with the frame count cut to a whole number, so a clip
// may be short by less than one frame. Each sample is the same non-zero value, since the tests
// look only at length and play time.
AudioClipPtr Clip(double seconds) {
    auto frames = static_cast<size_t>(seconds * AudioClip::kSampleRate);
    return std::make_shared<AudioClip>("test", std::vector<int16_t>(frames * AudioClip::kChannels, 1000));
}

// Returns the entity so the caller can add the music component under test to it. The source starts
// by itself and loops.
Entity& Music(SceneBuilder& s, const char* name) {
    auto& e = s.Create(name);
    e.Add<AudioSource>([](AudioSource& a) {
        a.clip = Clip(20.0);
        a.loop = true;
        a.playOnCreate = true;
        a.kind = AudioSource::Kind::Music;
    });
    return e;
}

// Brings the templates of scene 4 from the build function to the test, which finds this component
// on the entity named "Templates".
struct FxTemplates : Component {
    Ref<Entity> shortFx, longFx;
};

// 0: a menu; 1 and 2: games whose music is kept by a MusicKeepLoop; 3: a scene with a
// MusicManager; 4: a scene with templates that carry a SoundFx.
BuildList AudioScenes() {
    BuildList l;
    l.Add({0, "Menu", "scenes/Menu", [](SceneBuilder& s) {
               auto& sm = s.Create("SoundManager");
               auto& click = sm.Add<AudioSource>([](AudioSource& a) { a.clip = Clip(0.2); });
               sm.Add<SoundManager>().clickSound = click;
           }});
    // Both games get the same contents, each with a keeper of its own, so a load of 2 from 1
    // brings two keepers together.
    for (int i : {1, 2}) {
        l.Add({i, "Game" + std::to_string(i), "scenes/Game" + std::to_string(i), [](SceneBuilder& s) {
                   Music(s, "KeptMusic").Add<MusicKeepLoop>();
                   s.Create("Local");
               }});
    }
    l.Add({3, "Managed", "scenes/Managed", [](SceneBuilder& s) { Music(s, "ManagedMusic").Add<MusicManager>(); }});
    l.Add({4, "Fx", "scenes/Fx", [](SceneBuilder& s) {
               // The lengths 0.3 s and 0.8 s lie far enough apart for a check between them to tell
               // which clone has gone.
               auto& shortFx = s.Template("ShortFx");
               shortFx.Add<AudioSource>([](AudioSource& a) { a.clip = Clip(0.3); });
               shortFx.Add<SoundFx>();
               auto& longFx = s.Template("LongFx");
               longFx.Add<AudioSource>([](AudioSource& a) { a.clip = Clip(0.8); });
               longFx.Add<SoundFx>();
               auto& holder = s.Create("Templates").Add<FxTemplates>();
               holder.shortFx = shortFx;
               holder.longFx = longFx;
           }});
    return l;
}

class AudioServicesTest : public Headless {
protected:
    void StartAt(int scene) {
        Start(AudioScenes(), scene);
        Step();
    }
    // The step after the load lets the new scene run a frame, so callers can check the outcome at
    // once.
    void Load(int index) {
        engine->LoadScene(index);
        Step();
    }
    // Looks at root entities only; each comparison adds 0 or 1. A copy placed under a parent would
    // not be counted.
    int CountNamed(const char* name) {
        int n = 0;
        for (Entity* e : engine->RootEntities()) n += e->Name() == name;
        return n;
    }
};

TEST_F(AudioServicesTest, RestartKeepsTheSameMusicEntityPlayingOn) {
    StartAt(1);
    Step(60);
    // Held as a Ref because it turns false once the keeper is gone, which the check after the
    // restart relies on.
    Ref<MusicKeepLoop> keeper = MusicKeepLoop::Instance;
    ASSERT_TRUE(keeper);
    EXPECT_EQ(keeper->sceneIndex, 1);
    auto* music = keeper->GetEntity().Get<AudioSource>();
    ASSERT_TRUE(music->IsPlaying());
    float before = music->Time();
    EXPECT_GT(before, 0.9f);
    Load(1);
    Step(30);
    EXPECT_TRUE(keeper) << "the keeper lived through the restart";
    EXPECT_EQ(MusicKeepLoop::Instance.Get(), keeper.Get());
    EXPECT_EQ(CountNamed("KeptMusic"), 1) << "the reloaded scene's copy removed itself";
    // The load and the 30 steps are 31 frames, about 0.5 s. Music that had started again would
    // stand near 0.5, well below the 1.3 or more asked for here, as the time before was over 0.9.
    EXPECT_GT(music->Time(), before + 0.4f) << "the music was not restarted";
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(AudioServicesTest, AnotherSceneEndsTheKeeperAndPlaysNoKeeperMusic) {
    StartAt(1);
    Step(5);
    Ref<MusicKeepLoop> keeper = MusicKeepLoop::Instance;
    // Scene 2 carries a keeper of its own: that copy meets the old keeper on create and removes
    // itself, then the old keeper ends on the scene-loaded event.
    Load(2);
    EXPECT_FALSE(keeper);
    EXPECT_FALSE(MusicKeepLoop::Instance);
    EXPECT_EQ(CountNamed("KeptMusic"), 0);
    EXPECT_EQ(engine->SceneLoaded().Count(), 0u) << "nobody left subscribed";
    // The next load of a keeper scene starts fresh music.
    Load(1);
    EXPECT_TRUE(MusicKeepLoop::Instance);
    // Scene 0 has no keeper, so here the old one ends without meeting a copy.
    Load(0);
    EXPECT_FALSE(MusicKeepLoop::Instance);
}

TEST_F(AudioServicesTest, ADuplicatesDestroyLeavesTheSurvivorSubscribed) {
    StartAt(1);
    Step();
    Ref<MusicKeepLoop> keeper = MusicKeepLoop::Instance;
    // Each reload creates a copy that removes itself. If its removal took the survivor's
    // subscription away the count below would be 0, and if it left one of its own the count would
    // be above 1.
    for (int i = 0; i < 3; ++i) Load(1);  // three duplicates came and went
    ASSERT_TRUE(keeper);
    EXPECT_TRUE(keeper->Subscribed());
    EXPECT_EQ(engine->SceneLoaded().Count(), 1u);
    Load(0);
    EXPECT_FALSE(keeper) << "still hears the scene-loaded event";
}

TEST_F(AudioServicesTest, MusicManagerSurvivesEveryLoadUntilItsEntityIsDestroyed) {
    StartAt(3);
    Ref<MusicManager> manager = MusicManager::Instance;
    ASSERT_TRUE(manager);
    Load(0);
    Load(1);
    // Scene 3 builds a second "ManagedMusic", which has to give way to the first for the count to
    // stay at 1.
    Load(3);
    EXPECT_EQ(MusicManager::Instance.Get(), manager.Get());
    EXPECT_EQ(CountNamed("ManagedMusic"), 1);
    // Loads do not end the manager, so the test destroys its entity directly and steps once before
    // looking at the instance.
    engine->Destroy(manager->GetEntity());
    Step();
    EXPECT_FALSE(MusicManager::Instance);
    Load(3);
    EXPECT_TRUE(MusicManager::Instance) << "a fresh instance takes over";
    EXPECT_FALSE(manager) << "the destroyed one stays gone";
}

TEST_F(AudioServicesTest, SoundManagerIsSingleAndAClickRestartsTheSound) {
    StartAt(0);
    Ref<SoundManager> first = SoundManager::Instance;
    // Scene 1 has no SoundManager, so the first one must live through it; going back to 0 then
    // builds a copy that must go.
    Load(1);
    Load(0);
    EXPECT_EQ(SoundManager::Instance.Get(), first.Get());
    EXPECT_EQ(CountNamed("SoundManager"), 1);
    auto* click = first->clickSound.Get();
    PlayClick();
    // Six steps are about 0.1 s: past the 0.05 checked next, yet inside the 0.2 s clip, so the
    // second click comes while the first still sounds.
    Step(6);
    EXPECT_GT(click->Time(), 0.05f);
    PlayClick();
    EXPECT_TRUE(click->IsPlaying());
    EXPECT_FLOAT_EQ(click->Time(), 0.f) << "restarted, not layered";
}

TEST_F(AudioServicesTest, NoSoundManagerMeansASilentClick) {
    // Starting at scene 1 passes by the menu, the one scene in this list that builds a
    // SoundManager.
    StartAt(1);
    PlayClick();
    Step();
    EXPECT_FALSE(Logged("[error]"));
}

TEST_F(AudioServicesTest, SoundFxClonesPlayAndEachGoesAfterItsOwnClipLength) {
    StartAt(4);
    auto* templates = Find("Templates")->Get<FxTemplates>();
    Entity* shortTemplate = templates->shortFx.Get();
    Entity* longTemplate = templates->longFx.Get();
    ASSERT_TRUE(shortTemplate && longTemplate);
    Ref<Entity> a = engine->Clone(*shortTemplate);
    Ref<Entity> b = engine->Clone(*shortTemplate);
    Ref<Entity> c = engine->Clone(*longTemplate);
    // No step has run since the clones were made, so playing has to begin within Clone itself.
    EXPECT_TRUE(a->Get<AudioSource>()->IsPlaying());
    EXPECT_TRUE(b->Get<AudioSource>()->IsPlaying()) << "side by side";
    StepSeconds(0.25);
    EXPECT_TRUE(a && b && c);
    // The total is now 0.35 s, past the short clip's 0.3 but not the long one's 0.8.
    StepSeconds(0.1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c);
    // Game time: a stopped clock holds it.
    engine->GetTime().SetTimeScale(0.f);
    // Two seconds would be more than enough to end the long clone if its countdown ran on while
    // the time scale is 0.
    StepSeconds(2.0);
    EXPECT_TRUE(c);
    engine->GetTime().SetTimeScale(1.f);
    // Game time goes on from 0.35 to 0.85 s, just past the 0.8 s clip.
    StepSeconds(0.5);
    EXPECT_FALSE(c);
}

}  // namespace
}  // namespace pel::test
