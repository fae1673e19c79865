// What Zovada rir Oduvo asks the window's device to draw again from one frame to the next: the
// pixels round what moves (the twinkling stars, the ship and its flame, the breathing halo, the
// pulsing arrows), not the whole sky. The device redraws a frame in boxes round what changed
// while those cover at most half the screen, and whole past that.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_script.h"
#include "tests/support/draw_list_device.h"
#include "tests/support/product_engine.h"

namespace pel::test {
namespace {

TEST(AliensDrawing, AFrameChangesOnlyThePixelsRoundWhatMoves) {
    Log::SetStderr(false);
    const glm::ivec2 screen{540, 960};
    DrawListBackend backend(screen);
    auto engine = ProductEngine(backend);
    // OK on the tutorial, then the thruster held: the ship lifts off with its flame.
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("8 tap 50% 31.8%\n36 press 25% 47%\n76 release 25% 47%\n", error)) << error;
    engine->SetInputFeeder([&script](Engine& e, int64_t frame) { script.Apply(frame, e.GetInput(), e.ScreenSize()); });
    engine->SetDrawThisFrame(true);
    engine->LoadSceneNow(engine->Scenes().ByName("Aliens")->index);
    const double screenPixels = double(screen.x) * screen.y;
    double most = 0.0, sum = 0.0;
    int frames = 0, flame = 0;
    for (int f = 0; f < 150; ++f) {
        engine->RunFrame();
        if (f < 40 || !backend.device.haveBefore) continue;  // the tutorial gone
        std::vector<ClipRect> areas;
        ASSERT_TRUE(backend.device.frame.ChangedAreas(backend.device.before, areas, 12)) << "frame " << f;
        double changed = 0.0;
        for (const ClipRect& a : areas) changed += double(a.width) * a.height;
        most = std::max(most, changed / screenPixels);
        sum += changed / screenPixels;
        ++frames;
        for (const DrawCommand& c : backend.device.frame.Commands())
            flame += c.kind == DrawCommand::Kind::Triangles &&
                     backend.device.Name(c.texture).find("aliens/flame.svg") != std::string::npos;
    }
    ASSERT_GT(flame, 20) << "the thruster never burned";
    EXPECT_LT(most, 0.5) << "a frame redrawn whole";
    EXPECT_LT(sum / frames, 0.25) << "share of the screen redrawn a frame";
    engine.reset();
    Log::SetStderr(true);
}

}  // namespace
}  // namespace pel::test
