// Scene loads while the app is held (an advert up, the app in the background): nothing ticks,
// so the systems' per-frame sweeps do not run, yet nothing of the scenes left behind may stay.
// A run that loads scene after scene under an advert (the scene thrash does) would grow.
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/synth.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

// Starts its sound and its animation as soon as it is created, as menus and games do.
class StartsAtOnce : public Component {
public:
    void OnCreate() override {
        GetEntity().Get<AudioSource>()->Play();
        GetEntity().Get<Animator>()->Play("Sway");
    }
};

BuildList PlayingScene() {
    BuildList l;
    l.Add({0, "A", "scenes/A", [](SceneBuilder& s) {
               auto& e = s.Create("busy");
               e.Add<AudioSource>([](AudioSource& a) {
                   a.clip = std::make_shared<const AudioClip>(synth::ToClip(
                       "hum", synth::Tone(synth::Wave::Sine, 220.f, 1.f, synth::Envelope::Pad(0.01f, 0.02f))));
                   a.loop = true;
               });
               AnimationClip sway("Sway", true);
               sway.AngleZ("", {{0.f, 0.f}, {1.f, 10.f}});
               e.Add<Animator>().AddState(std::move(sway));
               e.Add<StartsAtOnce>();
           }});
    return l;
}

using HeldLoads = Headless;

TEST_F(HeldLoads, ScenesLoadedWhileTheAppIsHeldKeepNoSoundsOrAnimationsOfTheScenesLeft) {
    Start(PlayingScene());
    Step();
    engine->SetBackground(true);
    for (int i = 0; i < 40; ++i) {
        engine->LoadSceneNow(0);
        Step();
    }
    EXPECT_LE(engine->System<AudioSystem>().ActiveSourceCount(), 1u);
    EXPECT_LE(engine->System<AnimationSystem>().PlayingCount(), 1u);
    engine->SetBackground(false);
    Step(3);
    EXPECT_EQ(engine->System<AudioSystem>().ActiveSourceCount(), 1u) << "the live scene's sound plays on";
    EXPECT_EQ(engine->System<AnimationSystem>().PlayingCount(), 1u);
}

}  // namespace
}  // namespace pel::test
