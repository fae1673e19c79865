// What Zovada rir Oduvo asks the window's device to draw again from one frame to the next: the
// pixels round what moves (the twinkling stars, the ship and its flame, the breathing halo, the
// pulsing arrows), not the whole sky. The device redraws a frame in boxes round what changed
// while those cover at most half the screen, and whole past that.
#include <gtest/gtest.h>

#include "tests/support/scene_redraw.h"

namespace pel::test {
namespace {

TEST(AliensDrawing, AFrameChangesOnlyThePixelsRoundWhatMoves) {
    // OK on the tutorial, then the thruster held: the ship lifts off with its flame.
    int flame = 0;
    const SceneRedraw run = PlayAndMeasureRedraw(
        "Aliens", "8 tap 50% 31.8%\n36 press 25% 47%\n76 release 25% 47%\n", 150, 40, 12,
        [&flame](const DrawListDevice& device) {
            for (const DrawCommand& c : device.frame.Commands())
                flame += c.kind == DrawCommand::Kind::Triangles &&
                         device.Name(c.texture).find("aliens/flame.svg") != std::string::npos;
        });
    ASSERT_GT(run.shares.size(), 100u);
    ASSERT_GT(flame, 20) << "the thruster never burned";
    EXPECT_LT(run.Most(), 0.5) << "a frame redrawn whole";
    EXPECT_LT(run.Mean(), 0.25) << "share of the screen redrawn a frame";
}

}  // namespace
}  // namespace pel::test
