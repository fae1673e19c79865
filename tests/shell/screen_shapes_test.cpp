// Every scene on every screen shape, and resizes while it runs (a window dragged, a phone
// turned): the scene goes on without a reload, its interface is laid out in the play area again
// on the next frame, the camera follows the new aspect, and a game keeps playing.
#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "games/bricks/bricks_spawner.h"
#include "games/lumberman/lumberman.h"
#include "platform/core/play_area.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"
#include "shell/menu_tile_fit.h"
#include "tests/shell/fake_services.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

// Checks that a running game takes a new screen size within one frame. The fixture's Resize queues
// the change, the next Step applies it, and the tests then compare on-screen boxes with the play
// area worked out for that size. One test walks the listed scenes through the shapes below in
// order, so each shape is reached from the one before it. Others play on through a resize, press
// beside the play area, and measure Brick Breaker's walls. The last needs no engine and checks the
// menu's choice of columns by arithmetic.
const glm::ivec2 kShapes[] = {{1920, 1080}, {864, 1920}, {960, 1280}, {1080, 1920}, {1280, 1600}};

std::string Name(glm::ivec2 s) { return fmt::format("{}x{}", s.x, s.y); }

// Compares all four edges, each of which may stick out by `slack` pixels, so rounding in the
// layout does not fail a box that sits exactly on the border.
bool Inside(const UiBox& inner, const ScreenArea& outer, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.Max().x <= outer.Max().x + slack &&
           inner.Max().y <= outer.Max().y + slack;
}

class ScreenShapes : public Headless {
protected:
    // Changes the size the backend reports and queues the matching event. The scene is laid out
    // for it only in the next Step, so read boxes after that.
    void Resize(glm::ivec2 size) {
        backend.SetScreenSize(size);
        AppEvent e;
        e.type = AppEvent::Type::Resized;
        e.width = size.x;
        e.height = size.y;
        backend.Queue(e);
    }
    // A missing entity fails the test but still yields an empty box, so the remaining checks run
    // instead of dereferencing null. An entity without a UiRect gives the same empty box with no
    // failure of its own.
    UiBox RectOf(const char* name) {
        Entity* e = Find(name);
        EXPECT_NE(e, nullptr) << name;
        return e && e->Get<UiRect>() ? e->Get<UiRect>()->ScreenRect() : UiBox{};
    }
    FakeServices services;
};

TEST_F(ScreenShapes, EverySceneFollowsEveryShapeWithoutAReload) {
    Start(0);
    std::vector<int> scenes;
    // Indices are copied out first because Start runs inside the loop below, which so holds no
    // SceneInfo pointer across a start.
    for (const SceneInfo* s : engine->Scenes().Listed()) scenes.push_back(s->index);
    ASSERT_GE(scenes.size(), 6u);
    for (int index : scenes) {
        SCOPED_TRACE(engine->Scenes().ByIndex(index)->name);
        // Set before Start, so each scene is built in portrait and not in the last shape the
        // previous scene was left in.
        backend.SetScreenSize({1080, 1920});
        Start(index);
        Step(3);
        // Taken after the start, so any later rise can only come from a resize.
        const int loads = engine->SceneLoadCount();
        for (glm::ivec2 shape : kShapes) {
            SCOPED_TRACE(Name(shape));
            Resize(shape);
            Step();
            EXPECT_EQ(engine->SceneLoadCount(), loads) << "no reload";
            EXPECT_EQ(engine->ActiveSceneIndex(), index);
            EXPECT_EQ(engine->ScreenSize(), shape);
            const ScreenArea play = PlayArea(shape);
            const ScreenArea whole{0.f, 0.f, static_cast<float>(shape.x), static_cast<float>(shape.y)};
            // Every canvas covers the play area (or the whole screen), laid out already.
            for (Canvas* c : engine->FindComponents<Canvas>()) {
                // Only root canvases are measured against the screen; one nested under another
                // entity is passed over.
                if (c->GetEntity().Parent()) continue;
                const ScreenArea want = c->fullScreen ? whole : play;
                const glm::vec3 at = c->Transform().WorldPosition();
                EXPECT_NEAR(at.x, want.Center().x, 0.5f) << c->GetEntity().Name();
                EXPECT_NEAR(at.y, want.Center().y, 0.5f) << c->GetEntity().Name();
                EXPECT_NEAR(c->ScaleFactor(), Canvas::FitScale(want.Size(), Canvas::kReferenceSize), 1e-4f);
            }
            if (Camera* cam = Camera::Main(*engine)) {
                EXPECT_NEAR(cam->Aspect(), static_cast<float>(shape.x) / shape.y, 1e-4f);
                // A camera with a playfield shows the world over the whole screen; one without
                // keeps the portrait play area.
                if (cam->HasPlayfield()) EXPECT_NEAR(cam->PlayAreaAspect(), cam->Aspect(), 1e-4f);
                else EXPECT_LE(cam->PlayAreaAspect(), kMaxPlayAspect + 1e-3f);
            }
            if (index == 0) {
                // The menu: every tile on screen, under the subtitle, none over another.
                const UiBox subtitle = RectOf("Subtitle");
                std::vector<UiBox> tiles;
                for (Entity* e : Find("Games")->Children()) tiles.push_back(e->Get<UiRect>()->ScreenRect());
                for (size_t i = 0; i < tiles.size(); ++i) {
                    EXPECT_TRUE(Inside(tiles[i], whole)) << "tile " << i;
                    // Screen y grows upwards: Max().y is a tile's top edge and subtitle.y the
                    // subtitle's bottom edge.
                    EXPECT_LE(tiles[i].Max().y, subtitle.y + 1.f) << "tile " << i;
                    // Measured against the shorter side: at least 140.4 pixels wide on 1920x1080
                    // and 112.3 on 864x1920.
                    EXPECT_GE(tiles[i].width, 0.13f * std::min(shape.x, shape.y)) << "big enough to read";
                    for (size_t j = 0; j < i; ++j) {
                        // Two boxes are clear of each other when one ends before the other begins
                        // along either axis. Tiles that touch, or overlap by up to half a pixel,
                        // still count as apart.
                        const bool apart = tiles[i].Max().x <= tiles[j].x + 0.5f || tiles[j].Max().x <= tiles[i].x + 0.5f ||
                                           tiles[i].Max().y <= tiles[j].y + 0.5f || tiles[j].Max().y <= tiles[i].y + 0.5f;
                        EXPECT_TRUE(apart) << "tiles " << i << " and " << j;
                    }
                }
                if (Entity* more = Find("MoreTitle")) {
                    for (const UiBox& t : tiles) EXPECT_GE(t.y, more->Get<UiRect>()->ScreenRect().Max().y - 1.f);
                }
            } else {
                // A game: its pause button and score in the play area, near its top.
                const UiBox pause = RectOf("PauseButton");
                EXPECT_TRUE(Inside(pause, play)) << pause.x << "," << pause.y;
                // The button's bottom edge must lie in the top fifth of the play area.
                EXPECT_GT(pause.y, play.y + play.height * 0.8f);
            }
        }
    }
}

TEST_F(ScreenShapes, LumbermanKeepsChoppingThroughAResizeWithItsInterfaceLaidOutAgain) {
    Start(1);
    Step(2);
    Lumberman& game = *Find("Lumberman")->Get<Lumberman>();
    game.panelMenu->panelTutorial->SetActive(false);
    // Reads the chunk and the screen size afresh on each call, because a chop changes the trunk
    // and a resize moves the halves. On 1920x1080 it taps at x 384 or 1536, y 270.
    auto safeTap = [&] {
        // A press on the side whose chop no branch can hit, low on the screen.
        const bool left = game.Chunks.at(1)->ChunkType != LumbermanChunk::LumbermanChunkType::Left;
        const glm::vec2 s(engine->ScreenSize());
        Tap(left ? s.x * 0.2f : s.x * 0.8f, s.y * 0.25f);
    };
    for (int i = 0; i < 3; ++i) safeTap();
    // The later totals of 6 and 8 count on from this 3, one point a chop, so the test stops here
    // if it is wrong.
    ASSERT_EQ(game.score, 3);
    const UiBox pauseBefore = RectOf("PauseButton"), scoreBefore = RectOf("Score");
    const float timerBefore = game.timer;

    Resize({1920, 1080});
    Step();
    const ScreenArea play = PlayArea(glm::ivec2(1920, 1080));
    const UiBox pauseAfter = RectOf("PauseButton"), scoreAfter = RectOf("Score");
    EXPECT_NE(pauseAfter.x, pauseBefore.x);
    EXPECT_TRUE(Inside(pauseAfter, play));
    EXPECT_TRUE(Inside(scoreAfter, play));
    EXPECT_NEAR(scoreAfter.Center().x, play.Center().x, 1.f);
    EXPECT_LT(scoreAfter.height, scoreBefore.height) << "the canvas scale follows the smaller play area";
    EXPECT_LT(game.timer, timerBefore) << "the timer goes on draining";
    for (int i = 0; i < 3; ++i) safeTap();
    EXPECT_EQ(game.score, 6) << "taps on either half still chop";

    Resize({864, 1920});
    Step();
    for (int i = 0; i < 2; ++i) safeTap();
    EXPECT_EQ(game.score, 8);
    EXPECT_TRUE(Inside(RectOf("PauseButton"), PlayArea(glm::ivec2(864, 1920))));
    // The single load is the one made by Start(1); neither resize added another.
    EXPECT_EQ(engine->SceneLoadCount(), 1);
}

TEST_F(ScreenShapes, AnOpenPanelDimsAndCatchesTouchesBesideThePlayAreaToo) {
    backend.SetScreenSize({1920, 1080});
    Start(1);
    Step(2);
    Lumberman& game = *Find("Lumberman")->Get<Lumberman>();
    ASSERT_TRUE(game.panelMenu->panelTutorial->ActiveSelf());
    // Far left of the column, over the backdrop.
    Press(60.f, 300.f);
    // The press is held over a frame so that the pointer query sees it while it is down.
    Step();
    EXPECT_TRUE(PanelMenu::IsPointerOverUI(*engine));
    Release(60.f, 300.f);
    Step();
    EXPECT_EQ(game.score, 0);
    EXPECT_TRUE(game.panelMenu->panelTutorial->ActiveSelf());
    // With the panel closed the same press is play.
    game.panelMenu->panelTutorial->SetActive(false);
    Step();
    Press(60.f, 300.f);
    Step();
    EXPECT_FALSE(PanelMenu::IsPointerOverUI(*engine));
    Release(60.f, 300.f);
    Step();
    // This press is on the left whatever the trunk looks like, so it may chop or run into a
    // branch. Either outcome proves that it reached the game.
    EXPECT_TRUE(game.score == 1 || game.hit);
}

TEST_F(ScreenShapes, BrickBreakerWallsAndFieldSpanThePlayAreaAfterAResize) {
    Start(4);
    Step(3);
    auto* spawner = engine->FindComponent<bricks::BricksSpawner>();
    ASSERT_NE(spawner, nullptr);
    // The factor is the play area's aspect over 0.75: here 0.5625 / 0.75 = 0.75, and an aspect of
    // 0.75 would give 1.
    EXPECT_NEAR(spawner->scaleFactorX, (1080.f / 1920.f) / 0.75f, 1e-4f);
    const size_t bricksBefore = spawner->brickInstances.size();
    for (glm::ivec2 shape : {glm::ivec2(1920, 1080), glm::ivec2(864, 1920), glm::ivec2(960, 1280)}) {
        SCOPED_TRACE(Name(shape));
        Resize(shape);
        Step();
        const float want = PlayArea(shape).Aspect() / 0.75f;
        EXPECT_NEAR(spawner->scaleFactorX, want, 1e-4f);
        EXPECT_NEAR(spawner->sideWallsParent->Transform().LocalScale().x, want, 1e-4f);
        EXPECT_NEAR(spawner->parent->Transform().LocalScale().x, want, 1e-4f);
        EXPECT_EQ(spawner->brickInstances.size(), bricksBefore) << "the same field, not a new one";
    }
}

TEST(MenuTileFitChoice, PicksTheColumnsThatShowTheTilesBiggest) {
    const glm::vec2 cell{440.f, 540.f}, gap{44.f, 50.f};
    struct Case {
        int tiles;
        glm::vec2 room;
        int columns;
    };
    // Eight tiles in 1000x940: three columns make three rows, 1408x1720 unscaled, and fit at
    // 0.547. Four columns are held by the width to 0.529 and two by the height to 0.407, so three
    // win. In 3333x940 one row of eight fits at 0.871, against 0.832 for two rows.
    const Case cases[] = {
        {8, {1000.f, 940.f}, 3},   // a 9:16 phone
        {8, {3333.f, 940.f}, 8},   // a 16:9 window: one long row
        {8, {1360.f, 940.f}, 4},   // a 3:4 tablet
        {3, {3333.f, 940.f}, 3},
        {1, {1000.f, 940.f}, 1},
    };
    for (const Case& c : cases) {
        // The cap of 10 is far above any scale these rooms allow (at most 1.74), so the room alone
        // decides.
        const MenuTileFit::Choice choice = MenuTileFit::Choose(c.tiles, cell, gap, c.room, 10.f);
        EXPECT_EQ(choice.columns, c.columns) << c.tiles << " tiles in " << c.room.x << "x" << c.room.y;
        // Rounds up, so a part-filled last row counts: 8 tiles in 3 columns give 10 / 3 = 3 rows.
        const int rows = (c.tiles + choice.columns - 1) / choice.columns;
        EXPECT_LE((choice.columns * cell.x + (choice.columns - 1) * gap.x) * choice.scale, c.room.x + 0.01f);
        EXPECT_LE((rows * cell.y + (rows - 1) * gap.y) * choice.scale, c.room.y + 0.01f);
    }
    // The room would allow 5000 / 540 = 9.26, so it is the cap of 1 that holds the scale down.
    EXPECT_FLOAT_EQ(MenuTileFit::Choose(1, cell, gap, {5000.f, 5000.f}, 1.f).scale, 1.f) << "never past the design size";
}

}  // namespace
}  // namespace pel::test
