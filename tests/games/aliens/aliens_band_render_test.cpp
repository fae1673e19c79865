// Zovada rir Oduvo on a phone turned on its side (1920x1080), through the real software
// renderer: the top bar's band and its glowing lower edge run across the whole screen, not only
// over the middle column the interface keeps to.
#include <gtest/gtest.h>

#include "platform/backend/sdl_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/play_area.h"
#include "platform/ui/ui_rect.h"
#include "shell/panel_menu.h"
#include "tests/support/frame_probe.h"
#include "tests/support/product_engine.h"
#include "tests/support/sdl_backends.h"

namespace pel::test {
namespace {

TEST(AliensBand, TheTopBarsBandAndItsEdgeReachBothSidesOfAWideScreen) {
    Log::SetStderr(false);
    const glm::ivec2 screen{1920, 1080};
    std::string error;
    auto backend = OpenHeadless(screen.x, screen.y, error);
    ASSERT_TRUE(backend) << error;
    auto engine = ProductEngine(*backend);
    engine->LoadSceneNow(engine->Scenes().ByName("Aliens")->index);
    engine->SetDrawThisFrame(false);
    engine->RunFrame();
    engine->FindComponent<PanelMenu>()->panelTutorial->SetActive(false);
    for (int i = 0; i < 60; ++i) engine->RunFrame();  // past the opening fade
    engine->SetDrawThisFrame(true);
    engine->RunFrame();
    Frame f;
    ASSERT_TRUE(f.Read(*backend->Renderer()));

    const UiBox edge = engine->FindEntity("Edge")->Get<UiRect>()->ScreenRect();
    const ScreenArea column = PlayArea(screen);
    ASSERT_GT(column.x, 300.f) << "a column narrower than the screen";
    // The teal edge line over the dark sky: far more green than red, at both sides and inside.
    for (float x : {4.f, column.x * 0.5f, column.Center().x + 200.f, screen.x - 4.f}) {
        const glm::ivec4 line = f.At({x, edge.y + edge.height * 0.5f});
        EXPECT_GT(line.g - line.r, 40) << "x " << x << " " << Describe(line);
    }
    // The band darkens the sky above the edge as much beside the column as inside it.
    const float y = edge.Max().y + 30.f;
    const glm::ivec4 inside = f.At({column.Center().x + 300.f, y}), outside = f.At({60.f, y});
    EXPECT_NEAR(outside.b, inside.b, 40) << Describe(outside) << " vs " << Describe(inside);
    engine.reset();
    Log::SetStderr(true);
}

}  // namespace
}  // namespace pel::test
