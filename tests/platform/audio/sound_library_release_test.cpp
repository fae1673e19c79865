// Synthesised clips stay while something holds them; of those nobody holds, a few megabytes are
// kept at a scene load, the last scene's music first, and the rest go.
#include <memory>
#include <string>
#include <vector>

#include "tests/support/headless.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sound_library.h"

namespace pel::test {
namespace {

size_t Bytes(const AudioClipPtr& c) { return c->Samples().size() * sizeof(int16_t); }

TEST(SoundLibraryRelease, OlderScenesClipsGoFirstThenTheLastScenesOneShotsItsMusicLastHeldOnesStay) {
    SoundLibrary::ClearCache();
    AudioClipPtr held = SoundLibrary::Get("music_menu");
    // One scene asks for these...
    std::weak_ptr<const AudioClip> game = SoundLibrary::Get("music_game");
    std::weak_ptr<const AudioClip> pop = SoundLibrary::Get("pop");
    SoundLibrary::ReleaseUnused(size_t{1} << 30);  // a load that frees nothing
    // ...the next one these, its one-shot asked for after its music.
    std::weak_ptr<const AudioClip> jumpycat = SoundLibrary::Get("music_jumpycat");
    std::weak_ptr<const AudioClip> click = SoundLibrary::Get("click");

    // Oldest first would free the last scene's music and keep its click.
    const size_t jumpycatBytes = Bytes(jumpycat.lock());
    SoundLibrary::ReleaseUnused(jumpycatBytes);
    EXPECT_TRUE(game.expired()) << "the scene before the last one's clips go first";
    EXPECT_TRUE(pop.expired());
    EXPECT_TRUE(click.expired()) << "then the last scene's one-shots";
    EXPECT_FALSE(jumpycat.expired()) << "its music stays";
    EXPECT_EQ(SoundLibrary::CachedBytes(), Bytes(held) + jumpycatBytes);

    SoundLibrary::ReleaseUnused(0);
    EXPECT_TRUE(jumpycat.expired());
    EXPECT_EQ(SoundLibrary::CachedBytes(), Bytes(held));
    EXPECT_EQ(SoundLibrary::Get("music_menu"), held) << "a held clip is never made twice";

    // Asked for again, a freed clip is made again, sample for sample.
    AudioClipPtr again = SoundLibrary::Get("music_game");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Name(), "music_game");
    EXPECT_GT(again->FrameCount(), 0u);
}

TEST(SoundLibraryRelease, AReturnToTheLastSceneFindsItsMusicReady) {
    SoundLibrary::ClearCache();
    std::weak_ptr<const AudioClip> menu = SoundLibrary::Get("music_menu");
    SoundLibrary::ReleaseUnused();  // one loop is well within the kept bytes
    EXPECT_FALSE(menu.expired());
}

class SceneClips : public Headless {};

TEST_F(SceneClips, TheClipsOfScenesLeftBehindAreFreedAtALoad) {
    SoundLibrary::ClearCache();
    auto withMusic = [](const char* clip) {
        return [clip](SceneBuilder& s) {
            s.Create("Music").Add<AudioSource>([clip](AudioSource& a) {
                a.clip = SoundLibrary::Get(clip);
                a.loop = true;
                a.playOnCreate = true;
            });
        };
    };
    BuildList list;
    list.Add({0, "A", "scenes/A", withMusic("music_menu")});
    list.Add({1, "B", "scenes/B", withMusic("music_game")});
    list.Add({2, "C", "scenes/C", withMusic("music_jumpycat")});
    list.Add({3, "D", "scenes/D", [](SceneBuilder&) {}});
    Start(std::move(list), 0);
    engine->System<AudioSystem>();
    std::weak_ptr<const AudioClip> menu = SoundLibrary::Get("music_menu");
    Step(3);
    for (int scene : {1, 2, 3}) {
        engine->LoadScene(scene);
        Step(3);
    }
    // In D nothing holds a clip: the newest kept within the limit, the oldest gone.
    EXPECT_TRUE(menu.expired());
    EXPECT_LE(SoundLibrary::CachedBytes(), SoundLibrary::kKeptUnusedBytes);
    EXPECT_GT(SoundLibrary::CachedBytes(), 0u);
}

TEST_F(SceneClips, AReturnToTheLastSceneFindsItsMusicMadeThoughItsClipsTakeMoreThanTheKeptBytes) {
    SoundLibrary::ClearCache();
    // Scene A holds its theme and, asked for after it, one-shots until they come to more than
    // the kept bytes: the least recently asked for first would free the theme.
    std::vector<std::string> shots;
    size_t total = Bytes(SoundLibrary::Get("music_lumberman"));
    for (const std::string& name : SoundLibrary::Names()) {
        if (SoundLibrary::IsLoop(name) || total > SoundLibrary::kKeptUnusedBytes) continue;
        total += Bytes(SoundLibrary::Get(name));
        shots.push_back(name);
    }
    ASSERT_GT(total, SoundLibrary::kKeptUnusedBytes);
    BuildList list;
    list.Add({0, "A", "scenes/A", [shots](SceneBuilder& s) {
                  s.Create("Music").Add<AudioSource>([](AudioSource& a) {
                      a.clip = SoundLibrary::Get("music_lumberman");
                      a.loop = true;
                      a.playOnCreate = true;
                  });
                  for (const std::string& name : shots)
                      s.Create(name).Add<AudioSource>([name](AudioSource& a) { a.clip = SoundLibrary::Get(name); });
              }});
    list.Add({1, "B", "scenes/B", [](SceneBuilder& s) {
                  s.Create("Click").Add<AudioSource>([](AudioSource& a) { a.clip = SoundLibrary::Get("click"); });
              }});
    Start(std::move(list), 0);
    engine->System<AudioSystem>();
    Step(3);
    const int made = SoundLibrary::TimesMade("music_lumberman");
    engine->LoadScene(1);
    Step(3);
    EXPECT_LE(SoundLibrary::CachedBytes() - Bytes(SoundLibrary::Get("click")), SoundLibrary::kKeptUnusedBytes);
    engine->LoadScene(0);
    Step(3);
    EXPECT_EQ(SoundLibrary::TimesMade("music_lumberman"), made) << "the theme was kept, not made again";
}

}  // namespace
}  // namespace pel::test
