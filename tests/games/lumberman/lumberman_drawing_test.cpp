// What Lumberman asks the window's device to draw again from one frame to the next while the
// sun and the clouds bob over the sky: the pixels round each of them, not a box spanning two
// clouds far apart (with the hills, the forest and a panel drawn again inside it).
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_script.h"
#include "tests/support/draw_list_device.h"
#include "tests/support/product_engine.h"

namespace pel::test {
namespace {

TEST(LumbermanDrawing, TheBobbingSunAndCloudsChangeOnlyThePixelsRoundEach) {
    Log::SetStderr(false);
    const glm::ivec2 screen{540, 960};
    DrawListBackend backend(screen);
    auto engine = ProductEngine(backend);
    // OK on the tutorial, then nothing: the cutter waits, the sun and the clouds bob on.
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("10 tap 50% 31.8%\n", error)) << error;
    engine->SetInputFeeder([&script](Engine& e, int64_t frame) { script.Apply(frame, e.GetInput(), e.ScreenSize()); });
    engine->SetDrawThisFrame(true);
    engine->LoadSceneNow(engine->Scenes().ByName("Lumberman")->index);
    const double screenPixels = double(screen.x) * screen.y;
    double sum = 0.0;
    int frames = 0;
    for (int f = 0; f < 120; ++f) {
        engine->RunFrame();
        if (f < 60 || !backend.device.haveBefore) continue;  // the tutorial gone
        std::vector<ClipRect> areas;
        ASSERT_TRUE(backend.device.frame.ChangedAreas(backend.device.before, areas, 4)) << "frame " << f;
        double changed = 0.0;
        for (const ClipRect& a : areas) changed += double(a.width) * a.height;
        sum += changed / screenPixels;
        ++frames;
    }
    ASSERT_GT(frames, 50);
    EXPECT_GT(sum / frames, 0.01) << "nothing bobbed";
    // The sun, three clouds and the cutter swaying with his axe: about 0.16 of the screen in four
    // boxes (0.28 with two clouds in one box).
    EXPECT_LT(sum / frames, 0.2) << "share of the screen redrawn a frame";
    engine.reset();
    Log::SetStderr(true);
}

}  // namespace
}  // namespace pel::test
