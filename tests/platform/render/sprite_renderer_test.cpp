// Sprites on screen: draw order, size from the sprite's aspect, tint, flips, texture
// scrolling and culling.
#include <algorithm>

#include "tests/support/render_scene.h"

#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/sprite_renderer.h"

namespace pel::test {
namespace {

class SpriteTest : public RenderScene {
protected:
    std::vector<std::string> DrawnNames() {
        std::vector<std::string> names;
        for (Renderer* r : Render().LastDrawOrder()) names.push_back(r->GetEntity().Name());
        return names;
    }
    // Pixel bounds of the recorded triangles.
    static void Bounds(const std::vector<DrawnTriangle>& tris, glm::vec2& lo, glm::vec2& hi) {
        lo = glm::vec2(1e9f);
        hi = glm::vec2(-1e9f);
        for (auto& t : tris)
            for (auto& p : t.p) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
    }
};

Entity& SpriteEntity(SceneBuilder& s, const char* name, int order, glm::vec2 at = {0.f, 0.f}) {
    Entity& e = s.Create(name);
    e.Transform().SetLocalPosition({at, 0.f});
    e.Add<SpriteRenderer>([order](SpriteRenderer& r) {
        r.sprite = Sprite::Square();
        r.sortingOrder = order;
    });
    return e;
}

TEST_F(SpriteTest, DrawOrderIsBackgroundsThenMeshesThenSortingOrderThenCreation) {
    Start([](SceneBuilder& s) {
        AddCamera2D(s);
        SpriteEntity(s, "A", 2);
        SpriteEntity(s, "B", 0);
        SpriteEntity(s, "C", -1);
        s.Create("Mesh").Add<MeshRenderer>();
        SpriteEntity(s, "D", 0);
        s.Create("Line").Add<LineRenderer>([](LineRenderer& l) {
            l.sortingOrder = -5;
            l.points = {{0, 0, 0}, {1, 1, 0}};
        });
        s.Create("Sparks").Add<ParticleEmitter>([](ParticleEmitter& p) { p.sortingOrder = 1; });
        SpriteEntity(s, "Off", 0).SetActive(false);
        SpriteEntity(s, "Disabled", 0).Get<SpriteRenderer>()->SetEnabled(false);
        SpriteEntity(s, "E", 0);
    });
    Frame();
    using V = std::vector<std::string>;
    EXPECT_EQ(DrawnNames(), (V{"Line", "C", "Mesh", "B", "D", "E", "Sparks", "A"}));

    // A clone is created later than everything: last among its order. Orders can change.
    engine->Clone(Find("B"));
    Find("A").Get<SpriteRenderer>()->sortingOrder = -2;
    engine->Destroy(Find("D"));
    Frame();
    EXPECT_EQ(DrawnNames(), (V{"Line", "A", "C", "Mesh", "B", "E", "B", "Sparks"}));
}

TEST_F(SpriteTest, SizeComesFromTheSpriteOrFromOneSideAndItsAspect) {
    // 200 x 100 pixels at 100 per unit: 2 x 1 world units. The camera shows 192 pixels a unit.
    Sprite wide = Sprite::FromPixels(200, 100, std::vector<uint8_t>(200 * 100 * 4, 255));
    struct Case {
        glm::vec2 size;
        glm::vec3 scale;
        glm::vec2 pixels;
    } cases[] = {
        {{0.f, 0.f}, {1.f, 1.f, 1.f}, {384.f, 192.f}},
        {{1.f, 0.f}, {1.f, 1.f, 1.f}, {192.f, 96.f}},
        {{0.f, 2.f}, {1.f, 1.f, 1.f}, {768.f, 384.f}},
        {{1.f, 1.f}, {1.f, 1.f, 1.f}, {192.f, 192.f}},
        {{1.f, 0.f}, {2.f, 0.5f, 1.f}, {384.f, 48.f}},
    };
    for (const Case& c : cases) {
        Start([&](SceneBuilder& s) {
            AddCamera2D(s);
            Entity& e = s.Create("S");
            e.Transform().SetLocalScale(c.scale);
            e.Add<SpriteRenderer>([&](SpriteRenderer& r) {
                r.sprite = wide;
                r.size = c.size;
            });
        });
        Frame();
        ASSERT_EQ(Device().triangles.size(), 2u);
        glm::vec2 lo, hi;
        Bounds(Device().triangles, lo, hi);
        EXPECT_NEAR(hi.x - lo.x, c.pixels.x, 0.05f) << c.size.x << "," << c.size.y;
        EXPECT_NEAR(hi.y - lo.y, c.pixels.y, 0.05f);
        EXPECT_NEAR((lo.x + hi.x) * 0.5f, 540.f, 0.05f);  // centred on the entity (pivot 0.5)
    }
}

TEST_F(SpriteTest, TintFlipsAndSpriteSwap) {
    Start([](SceneBuilder& s) {
        AddCamera2D(s);
        Entity& e = SpriteEntity(s, "S", 0);
        auto* r = e.Get<SpriteRenderer>();
        r->color = {1.f, 0.5f, 0.25f, 0.8f};
        r->materialColor = {0.5f, 1.f, 1.f, 1.f};
        r->flipX = true;
    });
    Frame();
    ASSERT_EQ(Device().triangles.size(), 2u);
    const DrawnTriangle& t = Device().triangles[0];
    EXPECT_EQ(t.color, glm::vec4(0.5f, 0.5f, 0.25f, 0.8f));
    // The quad's first corner is its bottom-left; flipped in x it samples the image's right.
    EXPECT_FLOAT_EQ(t.uv[0].x, 1.f);
    EXPECT_FLOAT_EQ(t.uv[0].y, 1.f);
    EXPECT_LT(t.p[0].x, t.p[1].x);

    auto* r = Find("S").Get<SpriteRenderer>();
    const TextureHandle before = t.texture;
    r->SetSprite(Sprite::Circle());
    Frame();
    ASSERT_EQ(Device().triangles.size(), 2u);
    EXPECT_NE(Device().triangles[0].texture, before);
    EXPECT_EQ(Device().TextureSize(Device().triangles[0].texture), glm::ivec2(128, 128));
}

TEST_F(SpriteTest, APremultipliedTintFadesInsteadOfDarkening) {
    struct Case {
        glm::vec4 tint;
        glm::vec4 drawn;  // empty alpha: nothing drawn
    } cases[] = {
        {{0.25f, 0.25f, 0.25f, 0.25f}, {1.f, 1.f, 1.f, 0.25f}},
        {{0.5f, 0.25f, 0.f, 0.5f}, {1.f, 0.5f, 0.f, 0.5f}},
        {{1.f, 1.f, 1.f, 1.f}, {1.f, 1.f, 1.f, 1.f}},
        {{0.9f, 0.2f, 0.2f, 0.6f}, {1.f, 0.2f / 0.6f, 0.2f / 0.6f, 0.6f}},  // colour past its alpha: capped
        {{0.f, 0.f, 0.f, 0.f}, {0.f, 0.f, 0.f, 0.f}},
    };
    for (const Case& c : cases) {
        Start([&](SceneBuilder& s) {
            AddCamera2D(s);
            auto* r = SpriteEntity(s, "S", 0).Get<SpriteRenderer>();
            r->premultipliedTint = true;
            r->color = c.tint;
        });
        Frame();
        if (c.drawn.a == 0.f) {
            EXPECT_TRUE(Device().triangles.empty());
            continue;
        }
        ASSERT_EQ(Device().triangles.size(), 2u);
        const glm::vec4 got = Device().triangles[0].color;
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], c.drawn[k], 1e-5f) << c.tint.r << " channel " << k;
    }
}

TEST_F(SpriteTest, TextureOffsetScrollsARepeatingTexture) {
    Start([](SceneBuilder& s) {
        AddCamera2D(s);
        auto* r = SpriteEntity(s, "Ground", 0).Get<SpriteRenderer>();
        r->tiling = {4.f, 1.f};
    });
    auto* r = Find("Ground").Get<SpriteRenderer>();
    r->textureOffset = {0.25f, 0.f};
    Frame();
    ASSERT_EQ(Device().triangles.size(), 2u);
    const DrawnTriangle& t = Device().triangles[0];
    EXPECT_TRUE(Device().repeating.count(t.texture));
    EXPECT_FLOAT_EQ(t.uv[0].x, 0.25f);   // left edge
    EXPECT_FLOAT_EQ(t.uv[1].x, 4.25f);   // right edge: four copies across
    r->textureOffset = {0.75f, 0.f};
    Frame();
    EXPECT_FLOAT_EQ(Device().triangles[0].uv[0].x, 0.75f);
}

TEST_F(SpriteTest, SpritesOffScreenAreNotSent) {
    Start([](SceneBuilder& s) {
        AddCamera2D(s);
        SpriteEntity(s, "Visible", 0, {0.f, 0.f});
        SpriteEntity(s, "FarRight", 0, {10.f, 0.f});
        SpriteEntity(s, "Below", 0, {0.f, -7.f});
        SpriteEntity(s, "Edge", 0, {2.8125f + 0.4f, 0.f});  // half of it on screen
        s.Create("Clear").Add<SpriteRenderer>([](SpriteRenderer& r) {
            r.sprite = Sprite::Square();
            r.color.a = 0.f;
        });
    });
    Frame();
    EXPECT_EQ(Device().triangles.size(), 4u);
    EXPECT_EQ(Render().LastFrameTriangles(), 4u);
}

TEST_F(SpriteTest, ABackdropRidingATurnedCameraIsCutToTheScreen) {
    // A picture larger than the view, held in front of a camera turned for an isometric look:
    // its corners come out of the projection a hair off square, and it must still be cut to
    // the output (vertices far off screen are what the software renderer cannot take).
    Start([](SceneBuilder& s) {
        Entity& cam = s.Create("Camera");
        cam.Transform().SetLocalEulerAngles({35.26f, 135.f, 0.f});
        cam.Transform().SetLocalPosition(-cam.Transform().Forward() * 80.f);
        cam.Add<Camera>([](Camera& c) { c.orthographicSize = 27.f; });
        Entity& back = s.Create("Backdrop", &cam);
        back.Transform().SetLocalPosition({0.f, 0.f, 1500.f});
        back.Add<SpriteRenderer>([](SpriteRenderer& r) {
            r.sprite = Sprite::Square();
            r.size = {64.f, 64.f};
            r.sortingOrder = -10;
        });
    });
    Frame();
    ASSERT_EQ(Device().triangles.size(), 2u);
    glm::vec2 lo, hi;
    Bounds(Device().triangles, lo, hi);
    // Uncut it would reach 600 pixels past each side; cut, it ends on the texel border just
    // past the screen's edge.
    const float quadPixels = 64.f * 1920.f / 54.f;
    const glm::ivec2 texels = Device().TextureSize(Device().triangles[0].texture);
    ASSERT_GT(texels.x, 0);
    const glm::vec2 texel = glm::vec2(quadPixels) / glm::vec2(texels);
    EXPECT_LE(lo.x, 0.f);
    EXPECT_LE(lo.y, 0.f);
    EXPECT_GE(hi.x, 1080.f);
    EXPECT_GE(hi.y, 1920.f);
    EXPECT_GT(lo.x, -texel.x - 0.01f);
    EXPECT_GT(lo.y, -texel.y - 0.01f);
    EXPECT_LT(hi.x, 1080.f + texel.x + 0.01f);
    EXPECT_LT(hi.y, 1920.f + texel.y + 0.01f);
}

}  // namespace
}  // namespace pel::test
