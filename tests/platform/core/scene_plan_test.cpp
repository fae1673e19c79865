// Scene plans: the text form read and written back, lines that are not understood, plans
// scaled to another output of the same shape, and learned plans over shipped ones.
#include "platform/core/scene_plan.h"

#include <gtest/gtest.h>

namespace pel::test {
namespace {

// Reads scene plans from text with Parse, looks them up with Find by scene index, name and output
// size, writes them back with Format, and lays a run's own sounds and art over them. Every test
// but the table of bad lines parses the text below, so a changed number here changes expectations
// in several of them. Each test builds its own ScenePlans, so nothing learned in one reaches
// another.
constexpr const char* kPlan =
    "# a comment\n"
    "scene 5 Basketball 540x960\n"
    "sound bounce\n"
    "sound net\n"
    "art step 14 805x1024 100 0 basketball/court.svg\n"
    "art exact 0 39x39 50 1 shell/pause.svg\n"
    "scene 9 Darts 540x960\n"
    "art step 12 512x512 100 0 other/dart board.svg\n";

TEST(ScenePlans, TheTextFormReadsAndWritesBackTheSame) {
    ScenePlans plans;
    std::string error;
    ASSERT_TRUE(plans.Parse(kPlan, &error)) << error;
    const ScenePlan* p = plans.Find(5, "Basketball", {540, 960});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->sounds, (std::vector<std::string>{"bounce", "net"}));
    ASSERT_EQ(p->art.size(), 2u);
    // The struct holds the fields in another order than the text: the path comes first, then the
    // 100, the step 14 and the size 805x1024. Both flags are false for `step` with a last 0, and
    // both are true for `exact` with a last 1.
    EXPECT_EQ(p->art[0], (PlannedArt{"basketball/court.svg", 100.f, false, 14, {805, 1024}, false}));
    EXPECT_EQ(p->art[1], (PlannedArt{"shell/pause.svg", 50.f, true, 0, {39, 39}, true}));
    ASSERT_NE(plans.Find(9, "Darts", {540, 960}), nullptr);
    EXPECT_EQ(plans.Find(9, "Darts", {540, 960})->art.at(0).path, "other/dart board.svg") << "a path runs to the line's end";
    EXPECT_EQ(plans.Find(7, "Bird", {540, 960}), nullptr) << "no plan for a scene not in the file";
    EXPECT_EQ(plans.Find(5, "Gallery", {540, 960}), nullptr) << "nor for another scene at the same index";

    // The second Format is compared with the first and not with kPlan, so the test leaves open
    // whether the comment line survives and how the text is laid out. What must hold is that
    // reading and writing again changes nothing more.
    ScenePlans again;
    ASSERT_TRUE(again.Parse(plans.Format(), &error)) << error;
    EXPECT_EQ(again.Format(), plans.Format());
    EXPECT_EQ(again.Find(5, "Basketball", {540, 960})->art, p->art);
}

TEST(ScenePlans, ALineThatIsNotUnderstoodStopsTheReadingWithItsNumber) {
    // Each text has exactly one bad line, and lines count from 1. The row ending in `10x10 0 0
    // a.svg` has a well-formed art line but for the 0 after the size, so a zero there is refused.
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"sound bounce\n", "line 1: a sound outside a scene"},
        {"scene five Basketball 540x960\n", "line 1: not 'scene INDEX NAME WxH'"},
        {"scene 5 Basketball 540by960\n", "line 1: not 'scene INDEX NAME WxH'"},
        {"scene 5 540x960\n", "line 1: not 'scene INDEX NAME WxH'"},
        {"scene 5 B 540x960\nart step 3 10x10 100 0\n", "line 2: art without a path"},
        {"scene 5 B 540x960\nart wide 3 10x10 100 0 a.svg\n", "line 2: not 'art"},
        {"scene 5 B 540x960\nart step 3 10x10 0 0 a.svg\n", "line 2: not 'art"},
        {"scene 5 B 540x960\nmusic theme\n", "line 2: unknown line"},
    };
    for (const auto& c : cases) {
        ScenePlans plans;
        std::string error;
        EXPECT_FALSE(plans.Parse(c.text, &error)) << c.text;
        // rfind with position 0 can match at the start alone, so `says` is a prefix: the message
        // may go on after it, as it must for the rows that stop at 'art.
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << c.text << " gave: " << error;
    }
}

TEST(ScenePlans, APlanIsScaledToAnOutputOfTheSameShapeOnly) {
    ScenePlans plans;
    ASSERT_TRUE(plans.Parse(kPlan));
    const ScenePlan* twice = plans.Find(5, "Basketball", {1080, 1920});
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->output, glm::ivec2(1080, 1920));
    // The height ratio is 1920 / 960 = 2 and a doubling is two steps, so 14 becomes 16; one step
    // is thus a factor of about 1.41. The exact size below is simply multiplied: 39 * 2 = 78.
    EXPECT_EQ(twice->art[0].step, 16) << "twice the height is two size steps up";
    EXPECT_EQ(twice->art[1].size, glm::ivec2(78, 78)) << "exact sizes scale with the height";
    EXPECT_EQ(twice->sounds.size(), 2u);

    // Turned on its side the output is 1.78 wide to high instead of 0.5625. The plan is still
    // found, as sounds do not depend on the shape, but its art list comes back empty.
    const ScenePlan* wide = plans.Find(5, "Basketball", {960, 540});
    ASSERT_NE(wide, nullptr) << "the sounds hold on any output";
    EXPECT_TRUE(wide->art.empty()) << "sizes for a portrait screen say nothing about a landscape one";
    EXPECT_EQ(wide->sounds.size(), 2u);
}

TEST(ScenePlans, WhatARunLearnsTakesThePlaceOfWhatWasShipped) {
    ScenePlans plans;
    ASSERT_TRUE(plans.Parse(kPlan));
    // Sounds are learned per scene, without an output size, while LearnArt below takes one. The
    // two are replaced apart from each other, so learning sounds leaves the shipped art in use.
    plans.LearnSounds(5, "Basketball", {"score"});
    EXPECT_EQ(plans.Find(5, "Basketball", {540, 960})->sounds, (std::vector<std::string>{"score"}));
    EXPECT_EQ(plans.Find(5, "Basketball", {540, 960})->art.size(), 2u) << "art not learned yet: the shipped art";
    plans.LearnArt(5, "Basketball", {540, 960}, {PlannedArt{"basketball/ball_classic.svg", 100.f, false, 6, {64, 64}, false}});
    ASSERT_EQ(plans.Find(5, "Basketball", {540, 960})->art.size(), 1u);
    EXPECT_EQ(plans.Find(5, "Basketball", {540, 960})->art[0].path, "basketball/ball_classic.svg");
    EXPECT_EQ(plans.Find(5, "Basketball", {600, 800})->art.size(), 0u) << "learned at another size, shipped of another shape";
    plans.LearnArt(3, "StackIt", {600, 800}, {PlannedArt{"stackit/bg_dawn.svg", 100.f, false, 13, {720, 720}, false}});
    EXPECT_EQ(plans.Find(3, "StackIt", {600, 800})->art.size(), 1u) << "a scene without a shipped plan";
    // 600x800 has the ratio 0.75 and 540x960 has 0.5625, so the learned art cannot be scaled
    // across. No sounds are known for this scene either, so the result is null, unlike the
    // Basketball lookup above, which still has sounds to give.
    EXPECT_EQ(plans.Find(3, "StackIt", {540, 960}), nullptr) << "nothing known at that size";
}

}  // namespace
}  // namespace pel::test
