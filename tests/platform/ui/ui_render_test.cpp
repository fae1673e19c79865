// The interface drawn through the real SDL software path, headless: shapes, rounded corners,
// outlined text, the greyed disabled button and the pressed look land where the rects say.
#include <gtest/gtest.h>

#include "app/build_list.h"
#include "app/platform_setup.h"
#include "platform/backend/sdl_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_rect.h"
#include "tests/support/frame_probe.h"
#include "tests/support/sdl_backends.h"

namespace glm {
inline void PrintTo(const ivec2& v, std::ostream* os) { *os << v.x << "x" << v.y; }
}  // namespace glm

namespace pel::test {
namespace {

constexpr int kUiGalleryIndex = 101;

class UiRender : public ::testing::TestWithParam<glm::ivec2> {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        std::string error;
        backend = OpenHeadless(GetParam().x, GetParam().y, error);
        ASSERT_TRUE(backend) << error;
        EngineOptions eo;
        eo.fixedDt = 1.0 / 60.0;
        engine = std::make_unique<Engine>(*backend, MakeBuildList(), eo);
        AppOptions ao;
        ao.headless = true;
        InstallSystems(*engine, ao);
        engine->SetInputFeeder([this](Engine& e, int64_t) {
            if (pressAt) e.GetInput().TouchDown(0, *pressAt);
            pressAt.reset();
        });
        engine->LoadSceneNow(kUiGalleryIndex);
    }
    void TearDown() override {
        engine.reset();
        Log::SetStderr(true);
    }
    Frame Draw() {
        engine->RunFrame();
        Frame f;
        EXPECT_TRUE(f.Read(*backend->Renderer()));
        return f;
    }
    UiBox Rect(const char* name) {
        Entity* e = engine->FindEntity(name);
        EXPECT_TRUE(e) << name;
        return e ? e->Get<UiRect>()->ScreenRect() : UiBox{};
    }
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Engine> engine;
    std::optional<glm::vec2> pressAt;
};

// Spread between the largest and smallest channel: the locked button's violet has 140.
int Spread(glm::ivec4 c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

TEST_P(UiRender, ShapesTextAndButtonStatesShowWhereTheRectsAre) {
    const Frame f = Draw();
    ASSERT_EQ(glm::ivec2(f.width, f.height), GetParam());
    const float s = std::min(f.width / 1080.f, f.height / 1920.f);

    // The green PLAY face, away from its caption; its rounded corner shows the white card.
    const UiBox play = Rect("PlayButton");
    const glm::vec2 face{play.x + 40.f * s, play.y + play.height * 0.5f};
    EXPECT_TRUE(Near(f.At(face), 0x4CC38A, 6)) << Describe(f.At(face));
    EXPECT_TRUE(Near(f.At({play.x + 2.f, play.Max().y - 2.f}), 0xFFFFFF, 6))
        << "outside the rounded corner " << Describe(f.At({play.x + 2.f, play.Max().y - 2.f}));
    // The darker lip under the face.
    const glm::ivec4 lip = f.At({play.Center().x, play.y - 5.f * s});
    EXPECT_LT(lip.g, 0xC3 - 30) << Describe(lip);

    // The locked button is drawn grey, its caption still readable (light on darker).
    const UiBox locked = Rect("DisabledButton");
    const glm::ivec4 grey = f.At({locked.x + 40.f * s, locked.Center().y});
    EXPECT_LT(Spread(grey), 40) << Describe(grey);

    // A circle swatch: filled at the centre, the card's white in its rect's corner.
    const UiBox dot = Rect("Swatch0");
    EXPECT_TRUE(Near(f.At(dot.Center()), 0xFF6B6B, 6)) << Describe(f.At(dot.Center()));
    EXPECT_TRUE(Near(f.At({dot.x + 3.f, dot.y + 3.f}), 0xFFFFFF, 6)) << Describe(f.At({dot.x + 3.f, dot.y + 3.f}));

    // The outlined score: yellow letters with a red-brown rim inside its rect.
    const UiBox score = Rect("SCORE 128");
    const float r = score.height * 0.5f;
    auto yellow = [](glm::ivec4 c) { return c.r > 230 && c.g > 170 && c.b < 120; };
    auto rim = [](glm::ivec4 c) { return c.r > 150 && c.g < 110 && c.b < 110; };
    EXPECT_GT(f.Count(score.Center(), r, yellow), 200);
    EXPECT_GT(f.Count(score.Center(), r, rim), 100);
}

TEST_P(UiRender, AHeldButtonLooksPressed) {
    const float s = std::min(GetParam().x / 1080.f, GetParam().y / 1920.f);
    const Frame up = Draw();
    const UiBox play = Rect("PlayButton");
    const glm::vec2 face{play.x + 40.f * s, play.y + play.height * 0.5f};
    const glm::vec2 edge{play.x + 6.f * s, play.Center().y};
    pressAt = play.Center();
    const Frame down = Draw();
    ASSERT_TRUE(engine->FindEntity("PlayButton")->Get<Button>()->IsPressed());
    EXPECT_LT(down.At(face).g, up.At(face).g - 20) << "darker while held: " << Describe(down.At(face));
    EXPECT_TRUE(Near(up.At(edge), 0x4CC38A, 8)) << Describe(up.At(edge));
    EXPECT_TRUE(Near(down.At(edge), 0xFFFFFF, 8)) << "and a little smaller: " << Describe(down.At(edge));
}

INSTANTIATE_TEST_SUITE_P(Sizes, UiRender, ::testing::Values(glm::ivec2(1080, 1920), glm::ivec2(960, 1280)),
                         [](const auto& info) { return std::to_string(info.param.x) + "x" + std::to_string(info.param.y); });

}  // namespace
}  // namespace pel::test
