// Animating interface elements through the ready-made setters.
#include "platform/anim/anim_targets.h"
#include "platform/anim/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_build.h"
#include "platform/ui/ui_rect.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

// One scene with a badge that carries the Animator and two children. Track paths are relative to
// the badge: an empty path is the badge itself, and a name is the child of that name.
BuildList Hud() {
    BuildList l;
    l.Add({0, "Hud", "scenes/Hud", [](SceneBuilder& s) {
               Entity& canvas = CreateCanvas(s.GetEngine(), "Canvas");
               Entity& badge = CreateImage(canvas, "Badge", {1.f, 1.f, 1.f, 1.f});
               badge.Get<Image>()->svg = "ui/a.svg";
               CreateLabel(badge, "Caption", "WIN", 64.f);
               // Yellow, unlike every key of the badge's colour track, so a tint that spilled over
               // from the badge would show up here.
               CreateImage(badge, "Glow", {1.f, 1.f, 0.f, 1.f});
               badge.Add<Animator>([](Animator& a) {
                   AnimationClip pop("Pop");
                   // Keys pair a time in seconds with a value. Green falls from 1 to 0.5 over one
                   // second, which gives 0.75 halfway.
                   pop.Color("", {{0.f, {1.f, 1.f, 1.f, 1.f}}, {1.f, {1.f, 0.5f, 0.f, 1.f}}}, GraphicColor())
                       .Float("Caption", {{0.f, 0.f}, {1.f, 1.f}}, GraphicAlpha())
                       .Sprite("", {{0.f, "ui/a.svg"}, {0.5f, "ui/b.svg"}}, ImageSvg())
                       .Vec2("", {{0.f, {0.f, -200.f}}, {1.f, {0.f, 0.f}}}, UiAnchoredPosition())
                       .Float("Glow", {{0.f, 0.f, Ease::Step}, {0.5f, 1.f}}, ActiveSwitch());
                   a.AddState(std::move(pop));
               });
           }});
    return l;
}

using AnimTargetsTest = Headless;

TEST_F(AnimTargetsTest, InterfaceColourAlphaPictureAnchoredPositionAndSwitch) {
    Start(Hud());
    Step();
    Entity& badge = *Find("Badge");
    Entity& glow = *Find("Glow");
    badge.Get<Animator>()->Play("Pop");
    // No frame has run since Play, so these three checks need Play itself to apply the keys at
    // time 0.
    EXPECT_FALSE(glow.ActiveSelf());
    EXPECT_FLOAT_EQ(badge.Get<UiRect>()->AnchoredPosition().y, -200.f);
    EXPECT_EQ(Find("Caption")->Get<Label>()->color.a, 0.f);
    // Thirty frames of 1/60 s reach 0.5 s: the blended tracks are halfway, with y going from -200
    // to -100, and the picture and switch tracks are on their second key.
    Step(30);
    Image& image = *badge.Get<Image>();
    EXPECT_NEAR(image.color.g, 0.75f, 1e-3f);
    EXPECT_NEAR(Find("Caption")->Get<Label>()->color.a, 0.5f, 1e-3f);
    EXPECT_EQ(image.svg, "ui/b.svg");
    EXPECT_NEAR(badge.Get<UiRect>()->AnchoredPosition().y, -100.f, 0.1f);
    EXPECT_TRUE(glow.ActiveSelf());
    EXPECT_EQ(glow.Get<Image>()->color, glm::vec4(1.f, 1.f, 0.f, 1.f)) << "colour reaches the target only";
}

TEST_F(AnimTargetsTest, SpriteTintAlphaAndSwap) {
    BuildList l;
    l.Add({0, "World", "scenes/World", [](SceneBuilder& s) {
               Entity& bird = s.Create("Bird");
               // The renderer sits on a child, so the tracks must find it by the path Body from
               // the bird's Animator.
               s.Create("Body", &bird).Add<SpriteRenderer>([](SpriteRenderer& r) { r.sprite = Sprite::Load(r.GetEngine(), "gallery/star.svg"); });
               bird.Add<Animator>([](Animator& a) {
                   AnimationClip flap("Flap", true);
                   // These keys hold alpha at 1 while the next track fades it to 0; the test
                   // expects the faded value, so the alpha track has to win.
                   flap.Color("Body", {{0.f, {1.f, 1.f, 1.f, 1.f}}, {1.f, {0.f, 1.f, 1.f, 1.f}}}, SpriteColor())
                       .Float("Body", {{0.f, 1.f}, {1.f, 0.f}}, SpriteAlpha())
                       .Sprite("Body", {{0.f, "gallery/star.svg"}, {0.5f, "gallery/cloud.svg"}}, SpriteSwap());
                   a.AddState(std::move(flap));
                   // The test never calls Play; the clip runs because it is the default state.
                   a.defaultState = "Flap";
               });
           }});
    Start(std::move(l));
    SpriteRenderer& body = *Find("Body")->Get<SpriteRenderer>();
    // Kept to compare after 15 frames in which the swap track stays on its first key.
    Sprite star = body.sprite;
    EXPECT_EQ(body.sprite.Path(), "gallery/star.svg");
    // A quarter of the one-second clip: red and alpha have each gone from 1 to 0.75.
    Step(15);
    EXPECT_NEAR(body.color.r, 0.75f, 1e-3f);
    EXPECT_NEAR(body.color.a, 0.75f, 1e-3f);
    EXPECT_TRUE(body.sprite == star) << "the same sprite is not reloaded every frame";
    // Frame 31 in total, one past the swap key at 0.5 s.
    Step(16);
    EXPECT_EQ(body.sprite.Path(), "gallery/cloud.svg");
    EXPECT_TRUE(body.sprite.Valid());
    Step(30);  // a new pass of the loop swaps back
    EXPECT_EQ(body.sprite.Path(), "gallery/star.svg");
}

}  // namespace
}  // namespace pel::test
