// Lines in world space: polylines, index-pair meshes such as a net, width in world units.
#include "tests/support/render_scene.h"

#include "platform/render/line_renderer.h"

namespace pel::test {
namespace {

class Lines : public RenderScene {};

TEST_F(Lines, PolylinesAndSegmentMeshesMakeOneQuadPerSegment) {
    Start([](SceneBuilder& s) {
        AddCamera2D(s);  // 192 pixels a unit
        s.Create("Poly").Add<LineRenderer>([](LineRenderer& l) {
            l.points = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}};
            l.loop = true;
        });
        Entity& net = s.Create("Net");
        net.Transform().SetLocalPosition({0.f, -2.f, 0.f});
        net.Add<LineRenderer>([](LineRenderer& l) {
            l.useWorldSpace = false;
            l.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
            l.segments = {0, 1, 2, 3, 0, 2, 1, 3, 0, 9};  // a square; the last pair is out of range
            l.color = {0, 1, 0, 1};
        });
    });
    Frame();
    size_t green = 0, white = 0;
    float lowest = 1e9f;
    for (auto& t : Device().triangles) {
        (t.color.r > 0.f ? white : green) += 1;
        if (t.color.r == 0.f)
            for (auto& p : t.p) lowest = std::min(lowest, p.y);
    }
    EXPECT_EQ(white, 6u);  // three segments with the closing one
    EXPECT_EQ(green, 8u);
    // Local points follow the entity: the net's bottom edge is 2 units below the centre.
    EXPECT_NEAR(lowest, 960.f - 2.f * 192.f - 0.05f * 192.f * 0.5f, 0.5f);
}

TEST_F(Lines, WidthIsInWorldUnits) {
    Start([](SceneBuilder& s) {
        AddCamera2D(s);
        s.Create("Bar").Add<LineRenderer>([](LineRenderer& l) {
            l.points = {{-1, 0, 0}, {1, 0, 0}};
            l.width = 0.5f;
        });
    });
    Frame();
    ASSERT_EQ(Device().triangles.size(), 2u);
    float lo = 1e9f, hi = -1e9f;
    for (auto& t : Device().triangles)
        for (auto& p : t.p) {
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
        }
    EXPECT_NEAR(hi - lo, 96.f, 0.01f);
}

}  // namespace
}  // namespace pel::test
