// The gallery drawn through the real SDL software path, headless, at a tall phone size and
// at 3:4: every kind of drawing shows up where the scene puts it.
#include <gtest/gtest.h>

#include "app/build_list.h"
#include "app/platform_setup.h"
#include "platform/backend/sdl_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "tests/support/frame_probe.h"
#include "tests/support/sdl_backends.h"

namespace glm {
// Test names and messages show sizes as 1080x1920.
inline void PrintTo(const ivec2& v, std::ostream* os) { *os << v.x << "x" << v.y; }
}  // namespace glm

namespace pel::test {
namespace {

constexpr int kGalleryIndex = 100;

class GalleryRender : public ::testing::TestWithParam<glm::ivec2> {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        std::string error;
        backend = OpenHeadless(GetParam().x, GetParam().y, error);
        ASSERT_TRUE(backend) << error;
        EngineOptions eo;
        eo.fixedDt = 1.0 / 60.0;
        eo.seeded = true;
        eo.seed = 7;
        engine = std::make_unique<Engine>(*backend, MakeBuildList(), eo);
        AppOptions ao;
        ao.headless = true;
        InstallSystems(*engine, ao);
        engine->LoadSceneNow(kGalleryIndex);
    }
    void TearDown() override {
        engine.reset();
        Log::SetStderr(true);
    }
    Entity& Named(const char* name) {
        Entity* e = engine->FindEntity(name);
        EXPECT_TRUE(e) << name;
        return *e;
    }
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Engine> engine;
};

TEST_P(GalleryRender, EveryKindOfDrawingLandsWhereTheSceneSaysIt) {
    // Logic-only frames make no textures; the drawn one does.
    engine->SetDrawThisFrame(false);
    engine->RunFrame();
    engine->RunFrame();
    EXPECT_EQ(backend->Renderer()->TexturesCreated(), 0u);
    engine->SetDrawThisFrame(true);
    engine->RunFrame();
    EXPECT_GT(backend->Renderer()->TexturesCreated(), 0u);

    Frame f;
    ASSERT_TRUE(f.Read(*backend->Renderer()));
    ASSERT_EQ(glm::ivec2(f.width, f.height), GetParam());
    EXPECT_GT(f.DistinctColors(), 200);

    struct Spot {
        const char* entity;
        glm::vec3 local;
        uint32_t rgb;
        int tolerance;
    } spots[] = {
        {"Star", {0.f, -0.32f, 0.f}, 0xffd23f, 6},         // the star's inner fill (SVG)
        {"Badge", {-0.6f, -0.75f, 0.f}, 0x5fdccf, 6},      // inside the rotated badge (SVG)
        {"Checker", {-1.225f, -1.225f, 0.f}, 0x7b5cd6, 6},  // pixel texture, bottom-left cell
        {"Checker", {-0.875f, -1.225f, 0.f}, 0xc9b8ff, 6},  // its neighbour
        {"Dot", {0.f, 0.f, 0.f}, 0xff5d8f, 4},             // tinted disc over the checker
        {"Rainbow", {-3.6f, 0.f, 0.f}, 0xff5d8f, 20},      // gradient, left end
        {"Rainbow", {3.6f, 0.f, 0.f}, 0x4c8dff, 20},       // and right end
    };
    for (const Spot& s : spots) {
        glm::ivec4 px = f.At(OnScreen(Named(s.entity), s.local));
        EXPECT_TRUE(Near(px, s.rgb, s.tolerance)) << s.entity << " got " << Describe(px);
    }

    // The upper box's top face: its override colour, lit by the fixed light.
    Entity& high = Named("BoxHigh");
    auto* mesh = high.Get<MeshRenderer>();
    ASSERT_TRUE(mesh);
    const float shade = mesh->Shade(high.Transform().WorldRotation() * glm::vec3(0.f, 1.f, 0.f));
    const glm::vec4 lit = glm::vec4(1.f, 0x9f / 255.f, 0x1c / 255.f, 1.f) * shade;
    const uint32_t want = uint32_t(lit.r * 255.f + 0.5f) << 16 | uint32_t(lit.g * 255.f + 0.5f) << 8 |
                          uint32_t(lit.b * 255.f + 0.5f);
    glm::ivec4 top = f.At(OnScreen(high, {0.f, 0.4f, 0.f}));
    EXPECT_TRUE(Near(top, want, 3)) << "box top " << Describe(top);

    const float ppu = f.height / 19.2f;
    auto orange = [](glm::ivec4 c) { return c.r > c.b + 40; };
    EXPECT_GT(f.Count(OnScreen(Named("Sparks")), 2.f * ppu, orange), 50) << "particles";
    auto white = [](glm::ivec4 c) { return c.r > 230 && c.g > 230 && c.b > 230; };
    EXPECT_GT(f.Count(OnScreen(Named("Net"), {0.f, -0.2f, 0.f}), 1.2f * ppu, white), 100) << "net lines";

    glm::ivec4 soil = f.At({f.width * 0.5f, 4.f});
    EXPECT_TRUE(soil.r > soil.g && soil.g > soil.b && soil.r > 140) << "ground " << Describe(soil);
    glm::ivec4 sky = f.At({f.width * 0.5f, f.height - 2.f});
    EXPECT_TRUE(Near(sky, 0x8fd0ff, 10)) << "sky " << Describe(sky);
}

TEST_P(GalleryRender, SteadyFramesReuseTheirTextures) {
    for (int i = 0; i < 3; ++i) engine->RunFrame();
    const uint64_t made = backend->Renderer()->TexturesCreated();
    for (int i = 0; i < 20; ++i) engine->RunFrame();
    EXPECT_EQ(backend->Renderer()->TexturesCreated(), made);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GalleryRender, ::testing::Values(glm::ivec2(1080, 1920), glm::ivec2(960, 1280)),
                         [](const auto& info) { return std::to_string(info.param.x) + "x" + std::to_string(info.param.y); });

}  // namespace
}  // namespace pel::test
