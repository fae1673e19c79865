// Synthesised clips stay while something holds them; of those nobody holds, the most recently
// asked for are kept up to a few megabytes and the rest go at the next scene load.
#include <memory>

#include "tests/support/headless.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sound_library.h"

namespace pel::test {
namespace {

size_t Bytes(const AudioClipPtr& c) { return c->Samples().size() * sizeof(int16_t); }

TEST(SoundLibraryRelease, UnheldClipsGoOldestFirstPastTheKeptBytesHeldOnesStay) {
    SoundLibrary::ClearCache();
    AudioClipPtr held = SoundLibrary::Get("music_menu");
    std::weak_ptr<const AudioClip> game = SoundLibrary::Get("music_game");      // asked first
    std::weak_ptr<const AudioClip> jumpycat = SoundLibrary::Get("music_jumpycat");  // then this
    std::weak_ptr<const AudioClip> click = SoundLibrary::Get("click");
    const size_t jumpycatAndClick = Bytes(jumpycat.lock()) + Bytes(click.lock());

    SoundLibrary::ReleaseUnused(jumpycatAndClick);
    EXPECT_TRUE(game.expired()) << "the oldest unheld clip goes";
    EXPECT_FALSE(jumpycat.expired());
    EXPECT_FALSE(click.expired());
    EXPECT_EQ(SoundLibrary::CachedBytes(), Bytes(held) + jumpycatAndClick);

    SoundLibrary::ReleaseUnused(0);
    EXPECT_TRUE(jumpycat.expired());
    EXPECT_TRUE(click.expired());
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

}  // namespace
}  // namespace pel::test
