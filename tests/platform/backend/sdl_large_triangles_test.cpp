// The SDL render device on the software path with textured triangles that are large for their
// texture (a board filling the screen through a perspective camera): they must land where they
// should, not shifted, and not bring SDL down.
#include <gtest/gtest.h>

#include "platform/backend/sdl_backend.h"
#include "platform/backend/sdl_render_device.h"
#include "tests/support/sdl_backends.h"

namespace pel::test {
namespace {

TEST(SdlLargeTriangles, ABigTranslucentTexturedQuadKeepsItsPicture) {
    std::string error;
    auto backend = OpenHeadless(1080, 1920, error);
    ASSERT_TRUE(backend) << error;
    SdlRenderDevice& dev = backend->Device();

    // 1448 x 1448: the left half red, the right half green, with a transparent column at the
    // far left so the texture is not opaque (and is filled as triangles, not copied).
    constexpr int kSide = 1448;
    std::vector<uint8_t> rgba(static_cast<size_t>(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kSide + x) * 4];
            const bool left = x < kSide / 2;
            p[0] = left ? 255 : 0;
            p[1] = left ? 0 : 255;
            p[2] = 0;
            p[3] = x == 0 ? 0 : 255;
        }
    TextureHandle t = dev.CreateTexture(kSide, kSide, rgba.data());
    ASSERT_NE(t, 0u);

    dev.BeginFrame({0.f, 0.f, 1.f, 1.f});
    const glm::vec2 lo{40.f, 300.f}, hi{1040.f, 1300.f};
    const glm::vec4 white{1.f};
    Vertex v[4] = {{{lo.x, lo.y}, white, {0.f, 1.f}},
                   {{hi.x, lo.y}, white, {1.f, 1.f}},
                   {{hi.x, hi.y}, white, {1.f, 0.f}},
                   {{lo.x, hi.y}, white, {0.f, 0.f}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    dev.DrawTriangles(t, v, 4, idx, 6);
    dev.Present();

    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(dev.ReadPixels(px, w, h));
    auto at = [&](int x, int y) {
        const uint8_t* p = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
        return glm::ivec3(p[0], p[1], p[2]);
    };
    const glm::ivec3 red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    // Both triangles of the quad, near each corner and either side of the middle.
    EXPECT_EQ(at(100, 350), red);
    EXPECT_EQ(at(100, 1250), red);
    EXPECT_EQ(at(980, 350), green);
    EXPECT_EQ(at(980, 1250), green);
    EXPECT_EQ(at(520, 1200), red);
    EXPECT_EQ(at(560, 1200), green);
    EXPECT_EQ(at(520, 400), red);
    EXPECT_EQ(at(560, 400), green);
    // Nothing outside it.
    EXPECT_EQ(at(20, 800), blue);
    EXPECT_EQ(at(1060, 800), blue);
    EXPECT_EQ(at(540, 1350), blue);
    dev.DestroyTexture(t);
}

}  // namespace
}  // namespace pel::test
