// Nine-sliced interface shapes drawn through the real SDL software path at canvas scales other
// than 1:1: no seam lines across a shape, and its edges run on straight through the joins
// between the corner and edge slices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "app/platform_setup.h"
#include "platform/backend/sdl_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"
#include "tests/support/frame_probe.h"
#include "tests/support/sdl_backends.h"

namespace pel::test {
namespace {

constexpr uint32_t kBack = 0x0000ff;   // the canvas behind the shapes
constexpr uint32_t kShape = 0xff0000;  // every shape: the red channel is its coverage

glm::vec4 Color(uint32_t rgb, float alpha = 1.f) {
    return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, alpha};
}

struct ShapeCase {
    const char* name;
    Image::Shape shape;
    glm::vec2 size;
    float radius;
    bool shadow;
    float y;      // centre above the canvas centre
    float alpha = 1.f;
};

const ShapeCase kShapes[] = {
    {"Card", Image::Shape::RoundedRect, {820.f, 560.f}, 56.f, false, 560.f},
    {"Button", Image::Shape::Circle, {620.f, 168.f}, 0.f, false, 120.f},  // a pill
    {"Disc", Image::Shape::Circle, {150.f, 150.f}, 0.f, false, -150.f},
    {"Shadowed", Image::Shape::RoundedRect, {600.f, 300.f}, 40.f, true, -520.f},
    {"Glass", Image::Shape::RoundedRect, {500.f, 200.f}, 60.f, false, -820.f, 0.5f},
};

void BuildShapes(SceneBuilder& s) {
    Entity& canvas = s.Create("Canvas");
    canvas.Add<Canvas>();
    Entity& back = s.Create("Back", &canvas);
    back.Add<UiRect>().SetStretch();
    back.Add<Image>().color = Color(kBack);
    for (const ShapeCase& c : kShapes) {
        Entity& e = s.Create(c.name, &canvas);
        // Odd offsets put the slice joins between pixels at any scale.
        e.Add<UiRect>().SetCentered(c.size, {13.3f, c.y + 0.37f});
        e.Add<Image>([&](Image& i) {
            i.shape = c.shape;
            i.cornerRadius = c.radius;
            i.color = Color(kShape, c.alpha);
            i.shadow = c.shadow;
            i.shadowColor = Color(0x0000ff, 0.f);  // drawn, but leaves the backdrop unchanged
            i.shadowBlur = 20.f;
        });
    }
}

class ShapeSeams : public ::testing::TestWithParam<glm::ivec2> {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        std::string error;
        backend = OpenHeadless(GetParam().x, GetParam().y, error);
        ASSERT_TRUE(backend) << error;
        BuildList list;
        list.Add({0, "Shapes", "scenes/Shapes", BuildShapes});
        EngineOptions eo;
        eo.fixedDt = 1.0 / 60.0;
        engine = std::make_unique<Engine>(*backend, std::move(list), eo);
        AppOptions ao;
        ao.headless = true;
        InstallSystems(*engine, ao);
        engine->LoadSceneNow(0);
        engine->RunFrame();
        ASSERT_TRUE(frame.Read(*backend->Renderer()));
    }
    void TearDown() override {
        engine.reset();
        Log::SetStderr(true);
    }
    // Coverage of the shape at a pixel (column x, row y from the bottom), 0..1.
    float Cover(int x, int y) const { return static_cast<float>(frame.At({x + 0.5f, y + 0.5f}).r) / 255.f; }
    // How far the shape reaches into the strip of pixels across an edge, in pixels (times its
    // alpha).
    float ReachDown(int x, int from, int to) const {
        float sum = 0.f;
        for (int y = from; y < to; ++y) sum += Cover(x, y);
        return sum;
    }
    float ReachAcross(int y, int from, int to) const {
        float sum = 0.f;
        for (int x = from; x < to; ++x) sum += Cover(x, y);
        return sum;
    }

    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Engine> engine;
    Frame frame;
};

TEST_P(ShapeSeams, ShapesAreSolidInsideAndTheirEdgesRunStraightThroughTheSliceJoins) {
    const float scale = Canvas::FitScale(glm::vec2(GetParam()), Canvas::kReferenceSize);
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        const UiBox r = engine->FindEntity(c.name)->Get<UiRect>()->ScreenRect();
        const float radius = (c.shape == Image::Shape::Circle ? std::min(c.size.x, c.size.y) * 0.5f : c.radius) * scale;
        const int x0 = static_cast<int>(std::floor(r.x)), x1 = static_cast<int>(std::ceil(r.Max().x));
        const int y0 = static_cast<int>(std::floor(r.y)), y1 = static_cast<int>(std::ceil(r.Max().y));

        // Inside: every pixel away from the rim is the shape's colour over the blue once (a gap
        // would show the blue, an overlap blends a translucent shape twice).
        const uint32_t inside = static_cast<uint32_t>(std::lround(255.f * c.alpha)) << 16 |
                                static_cast<uint32_t>(std::lround(255.f * (1.f - c.alpha)));
        int holes = 0;
        std::string first;
        for (int y = y0 + 2; y < y1 - 2; ++y)
            for (int x = x0 + 2; x < x1 - 2; ++x) {
                // Only where the rounded outline is at least 2 pixels away.
                const float dx = std::max({r.x + radius - (x + 0.5f), (x + 0.5f) - (r.Max().x - radius), 0.f});
                const float dy = std::max({r.y + radius - (y + 0.5f), (y + 0.5f) - (r.Max().y - radius), 0.f});
                if (std::sqrt(dx * dx + dy * dy) > radius - 2.f) continue;
                if (!Near(frame.At({x + 0.5f, y + 0.5f}), inside, 2)) {
                    if (holes++ == 0) first = fmt::format("{} at {},{}", Describe(frame.At({x + 0.5f, y + 0.5f})), x, y);
                }
            }
        EXPECT_EQ(holes, 0) << "first: " << first;

        // Along the straight part of each edge, and a pixel into the corners on either side,
        // the shape reaches equally far across the edge (a step or a missing row at a slice
        // join shows as a whole pixel of difference).
        const int band = 4;
        auto checkRow = [&](const char* edge, int from, int to, auto reach) {
            const float straight = reach((from + to) / 2);
            float worst = 0.f;
            int at = from;
            for (int i = from; i <= to; ++i)
                if (float d = std::abs(reach(i) - straight); d > worst) worst = d, at = i;
            EXPECT_LT(worst, 0.3f * c.alpha) << edge << " edge: " << reach(at) << " at " << at << " against " << straight;
        };
        const int sx0 = static_cast<int>(std::ceil(r.x + radius)) - 1, sx1 = static_cast<int>(std::floor(r.Max().x - radius));
        const int sy0 = static_cast<int>(std::ceil(r.y + radius)) - 1, sy1 = static_cast<int>(std::floor(r.Max().y - radius));
        if (sx1 - sx0 > 4) {
            checkRow("bottom", sx0, sx1, [&](int x) { return ReachDown(x, y0 - band / 2, y0 + band); });
            checkRow("top", sx0, sx1, [&](int x) { return ReachDown(x, y1 - band, y1 + band / 2); });
        }
        if (sy1 - sy0 > 4) {
            checkRow("left", sy0, sy1, [&](int y) { return ReachAcross(y, x0 - band / 2, x0 + band); });
            checkRow("right", sy0, sy1, [&](int y) { return ReachAcross(y, x1 - band, x1 + band / 2); });
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShapeSeams,
                         ::testing::Values(glm::ivec2(1080, 1920), glm::ivec2(960, 1280), glm::ivec2(864, 1920),
                                           glm::ivec2(1440, 2560), glm::ivec2(720, 1280)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& p) {
                             return fmt::format("{}x{}", p.param.x, p.param.y);
                         });

}  // namespace
}  // namespace pel::test
