// What Lumberman asks the window's device to draw again from one frame to the next while the
// sun and the clouds bob over the sky: the pixels round each of them, not a box spanning two
// clouds far apart (with the hills, the forest and a panel drawn again inside it).
#include <gtest/gtest.h>

#include "tests/support/scene_redraw.h"

namespace pel::test {
namespace {

TEST(LumbermanDrawing, TheBobbingSunAndCloudsChangeOnlyThePixelsRoundEach) {
    // OK on the tutorial, then nothing: the cutter waits, the sun and the clouds bob on.
    const SceneRedraw run = PlayAndMeasureRedraw("Lumberman", "10 tap 50% 31.8%\n", 120, 60, 4);
    ASSERT_GT(run.shares.size(), 50u);
    EXPECT_GT(run.Mean(), 0.01) << "nothing bobbed";
    // The sun, three clouds and the cutter swaying with his axe: about 0.16 of the screen in four
    // boxes (0.28 with two clouds in one box).
    EXPECT_LT(run.Mean(), 0.2) << "share of the screen redrawn a frame";
}

}  // namespace
}  // namespace pel::test
