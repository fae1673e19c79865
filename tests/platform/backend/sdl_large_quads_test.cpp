// Big translucent textures on the software renderer (backdrops on a high-density phone screen):
// a quad of a million pixels showing part of a wide image samples the image where it should,
// everywhere, instead of wrapping to garbage (or reading past the texture).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "platform/backend/sdl_backend.h"
#include "platform/backend/sdl_render_device.h"
#include "tests/support/frame_probe.h"

namespace pel::test {
namespace {

TEST(SdlLargeQuads, AWideImageShownInPartOverAMillionPixelsSamplesTheRightTexels) {
    SdlBackendOptions o;
    o.headless = true;
    o.width = 1440;
    o.height = 2560;
    std::string error;
    auto backend = SdlBackend::Create(o, error);
    ASSERT_TRUE(backend) << error;
    RenderDevice& d = *backend->Renderer();

    // 4095 x 1365 like the hills at this size: red climbs with x, green with y, a transparent
    // texel in a corner so the image needs blending.
    constexpr int kW = 4095, kH = 1365;
    std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
            p[0] = static_cast<uint8_t>(x * 255 / (kW - 1));
            p[1] = static_cast<uint8_t>(y * 255 / (kH - 1));
            p[2] = 0;
            p[3] = 255;
        }
    px[3] = 0;
    const TextureHandle t = d.CreateTexture(kW, kH, px.data());
    ASSERT_NE(t, 0u);

    // The middle 43% of the image over the whole width and 1100 rows, a little past both sides.
    const float u0 = 0.2833f, u1 = 0.7166f;
    const glm::vec2 lo{-0.457f, 435.2f}, hi{1440.457f, 1536.f};
    const glm::vec4 white{1.f};
    Vertex v[4] = {{lo, white, {u0, 1.f}}, {{hi.x, lo.y}, white, {u1, 1.f}}, {hi, white, {u1, 0.f}}, {{lo.x, hi.y}, white, {u0, 0.f}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    d.BeginFrame({0.f, 0.f, 1.f, 1.f});
    d.DrawTriangles(t, v, 4, idx, 6);
    d.Present();
    Frame f;
    ASSERT_TRUE(f.Read(d));

    int wrong = 0;
    std::string first;
    for (int y = 440; y < 1530; y += 7)
        for (int x = 2; x < 1438; x += 5) {
            const glm::vec2 at{x + 0.5f, y + 0.5f};
            const float s = (at.x - lo.x) / (hi.x - lo.x), tt = (at.y - lo.y) / (hi.y - lo.y);
            const float red = (u0 + (u1 - u0) * s) * 255.f;
            const float green = (1.f - tt) * 255.f;  // v = 1 at the bottom edge
            const glm::ivec4 c = f.At(at);
            if (std::abs(c.r - red) > 3.f || std::abs(c.g - green) > 3.f || c.b > 2) {
                if (wrong++ == 0) first = fmt::format("{} at {},{} for red {:.0f} green {:.0f}", Describe(c), x, y, red, green);
            }
        }
    EXPECT_EQ(wrong, 0) << "first: " << first;
}

}  // namespace
}  // namespace pel::test
