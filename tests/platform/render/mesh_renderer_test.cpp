// 3D meshes: hidden faces, back-to-front order across meshes, flat lighting, and colour
// overrides that one block can hand to many renderers.
#include <algorithm>

#include "tests/support/render_scene.h"

#include "platform/render/mesh_renderer.h"

namespace pel::test {
namespace {

class MeshTest : public RenderScene {};

// Sets the material's own colour, not an override, and leaves the mesh at its default. The
// returned entity lets a test scale it or reach its renderer.
Entity& Box(SceneBuilder& s, const char* name, glm::vec3 at, glm::vec3 euler, glm::vec4 color) {
    Entity& e = s.Create(name);
    e.Transform().SetLocalPosition(at);
    e.Transform().SetLocalEulerAngles(euler);
    e.Add<MeshRenderer>([color](MeshRenderer& m) { m.materialColor = color; });
    return e;
}

// A box face is two triangles, so one, two or three faces in view give 2, 4 or 6. From the side,
// half of the cylinder's 12 side faces show, 6 x 2 = 12, and its caps are edge on. An open quad
// has no inside to hide, so it is drawn from behind as well.
TEST_F(MeshTest, OnlyFacesTurnedToTheCameraAreDrawn) {
    struct Case {
        const char* name;
        glm::vec3 euler;
        Mesh mesh;
        size_t triangles;
    } cases[] = {
        {"box face on", {0.f, 0.f, 0.f}, Mesh::Box(), 2},
        {"box turned about y", {0.f, 45.f, 0.f}, Mesh::Box(), 4},
        {"box corner on", {35.f, 45.f, 0.f}, Mesh::Box(), 6},
        {"open quad from its front", {0.f, 0.f, 0.f}, Mesh::Quad(), 2},
        {"open quad from behind", {0.f, 180.f, 0.f}, Mesh::Quad(), 2},
        {"cylinder from the side", {0.f, 0.f, 0.f}, Mesh::Cylinder(0.5f, 1.f, 12), 12},
    };
    for (const Case& c : cases) {
        Start([&](SceneBuilder& s) {
            AddCamera2D(s);
            Entity& e = s.Create("M");
            e.Transform().SetLocalEulerAngles(c.euler);
            e.Add<MeshRenderer>([&](MeshRenderer& m) { m.mesh = c.mesh; });
        });
        Frame();
        EXPECT_EQ(Device().triangles.size(), c.triangles) << c.name;
    }
}

TEST_F(MeshTest, FacesOfAllMeshesAreDrawnFarthestFirst) {
    const glm::vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    Start([&](SceneBuilder& s) {
        Entity& cam = s.Create("Camera");
        cam.Transform().SetLocalPosition({0.f, 0.f, -10.f});
        cam.Add<Camera>([](Camera& c) { c.SetOrthographic(false); });
        Box(s, "Near", {0.3f, 0.f, 0.f}, {20.f, 30.f, 0.f}, red);   // made first, nearer
        Box(s, "Far", {0.f, 0.2f, 3.f}, {10.f, 60.f, 0.f}, blue);
    });
    Frame();
    // The device keeps the triangles in the order they were drawn, so an index here is a place in
    // the drawing order.
    auto& tris = Device().triangles;
    ASSERT_FALSE(tris.empty());
    size_t lastBlue = 0, firstRed = tris.size();
    for (size_t i = 0; i < tris.size(); ++i) {
        // Lighting scales the channels, so one that is 0 in the material stays 0 and tells the
        // boxes apart whatever the shade.
        if (tris[i].color.b > 0.f) lastBlue = i;
        if (tris[i].color.r > 0.f) firstRed = std::min(firstRed, i);
    }
    // The near box was created first, so drawing in creation order would fail here.
    EXPECT_LT(lastBlue, firstRed);
}

TEST_F(MeshTest, ASortDepthOrdersAWholeMeshAsOne) {
    // A wide flat slab under a small box, seen from above at an angle: face by face the slab's
    // big top triangles land in front of the box's lower faces. With a depth per mesh, the
    // slab is drawn first and the box over it, every face of each mesh together.
    const glm::vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    Start([&](SceneBuilder& s) {
        Entity& cam = s.Create("Camera");
        cam.Transform().SetLocalEulerAngles({35.26f, 135.f, 0.f});
        // Backing off along its own forward direction keeps the camera aimed at the origin,
        // whatever its angles.
        cam.Transform().SetLocalPosition(-cam.Transform().Forward() * 80.f);
        cam.Add<Camera>([](Camera& c) { c.orthographicSize = 20.f; });
        Entity& slab = Box(s, "Slab", {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, blue);
        slab.Transform().SetLocalScale({10.f, 2.f, 10.f});
        Entity& top = Box(s, "Top", {3.f, 2.f, -3.f}, {0.f, 0.f, 0.f}, red);
        top.Transform().SetLocalScale({4.f, 2.f, 4.f});
    });
    // Reads the device anew on each call, so it describes the latest frame. The stronger channel
    // names the box.
    auto order = [&] {
        std::vector<char> seq;  // 'b' and 'r' in drawing order
        for (auto& t : Device().triangles) seq.push_back(t.color.b > t.color.r ? 'b' : 'r');
        return seq;
    };
    // True when the sequence starts with the given letter and that letter never comes back after
    // the first change: "bbrr" passes for 'b', "bbrb" does not, and neither does an empty
    // sequence.
    auto grouped = [](const std::vector<char>& seq, char first) {
        auto it = std::find_if(seq.begin(), seq.end(), [&](char c) { return c != first; });
        return !seq.empty() && seq.front() == first && std::all_of(it, seq.end(), [&](char c) { return c != first; });
    };
    Frame();
    EXPECT_FALSE(grouped(order(), 'b')) << "face by face the slab and the box interleave";

    // The larger depth is drawn earlier, so the slab at 2 comes before the box at 1.
    Find("Slab").Get<MeshRenderer>()->sortDepth = 2.f;
    Find("Top").Get<MeshRenderer>()->sortDepth = 1.f;
    Frame();
    ASSERT_EQ(order().size(), 12u);  // three faces of each box
    EXPECT_TRUE(grouped(order(), 'b'));

    // Going below the other mesh's depth of 1 turns the order round, which shows that the depths
    // decide and not the creation order or the positions.
    Find("Slab").Get<MeshRenderer>()->sortDepth = 0.5f;
    Frame();
    EXPECT_TRUE(grouped(order(), 'r'));
}

TEST_F(MeshTest, FacesAreLitByTheirDirectionTowardTheLight) {
    Start([](SceneBuilder& s) {
        AddCamera2D(s);
        Box(s, "Box", {0.f, 0.f, 0.f}, {-30.f, 40.f, 0.f}, {0.8f, 0.6f, 0.4f, 1.f});
    });
    Frame();
    auto* m = Find("Box").Get<MeshRenderer>();
    std::set<float> shades;
    for (auto& t : Device().triangles) {
        // Dividing by the material's red recovers the brightness. Green and blue must then carry
        // the same factor, while alpha is left unshaded.
        float s = t.color.r / 0.8f;
        EXPECT_NEAR(t.color.g, 0.6f * s, 1e-5f);
        EXPECT_NEAR(t.color.b, 0.4f * s, 1e-5f);
        EXPECT_EQ(t.color.a, 1.f);
        EXPECT_GE(s, MeshRenderer::kAmbient - 1e-5f);
        // Rounding to thousandths lets the two triangles of a face fall on one entry, so the size
        // of the set counts distinct brightnesses.
        shades.insert(std::round(s * 1000.f) / 1000.f);
    }
    EXPECT_EQ(shades.size(), 3u);  // three faces in view, three different brightnesses
    // Shade takes a direction in world space, so the box's own up has to be turned with the box
    // first.
    const glm::vec3 up = Find("Box").Transform().WorldRotation() * glm::vec3(0.f, 1.f, 0.f);
    // The set is sorted, so its last entry is the brightest; the tolerance is wider than the
    // rounding above.
    EXPECT_NEAR(*shades.rbegin(), m->Shade(up), 2e-3f);  // the top is the brightest
    m->lit = false;
    Frame();
    for (auto& t : Device().triangles) EXPECT_EQ(t.color, glm::vec4(0.8f, 0.6f, 0.4f, 1.f));
}

TEST_F(MeshTest, OneOverrideBlockColoursManyRenderersIndependently) {
    Start([](SceneBuilder& s) {
        AddCamera2D(s);
        for (const char* n : {"A", "B", "C"})
            Box(s, n, {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {0.2f, 0.2f, 0.2f, 1.f}).Get<MeshRenderer>()->lit = false;
    });
    auto* a = Find("A").Get<MeshRenderer>();
    auto* b = Find("B").Get<MeshRenderer>();
    auto* c = Find("C").Get<MeshRenderer>();
    ColorOverride block;
    block.SetColor("_Color", {1.f, 0.f, 0.f, 1.f});
    a->SetPropertyBlock(block);
    // The renderer must keep its own colours from the moment of the call; if it held on to the
    // block, A would turn green here.
    block.SetColor("_Color", {0.f, 1.f, 0.f, 1.f});  // reused: A keeps red
    b->SetPropertyBlock(block);
    // Set after the block was handed to B, so reading B's block back below must not find it.
    block.SetColor("_Other", {0.f, 0.f, 1.f, 1.f});
    EXPECT_EQ(a->MaterialColor(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(b->MaterialColor(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(c->MaterialColor(), glm::vec4(0.2f, 0.2f, 0.2f, 1.f));  // no override: the material

    ColorOverride read;
    b->GetPropertyBlock(read);
    EXPECT_TRUE(read.HasColor("_Color"));
    EXPECT_FALSE(read.HasColor("_Other"));
    Frame();
    // Unlit boxes seen face on give two triangles each, even though all three stand in the same
    // place.
    ASSERT_EQ(Device().triangles.size(), 6u);
    // Tuples are used because a set needs an ordering, which glm vectors do not provide.
    std::set<std::tuple<float, float, float>> colours;
    for (auto& t : Device().triangles) colours.insert({t.color.r, t.color.g, t.color.b});
    EXPECT_EQ(colours.size(), 3u);

    b->SetPropertyBlock(ColorOverride());  // an empty block clears the override
    EXPECT_EQ(b->MaterialColor(), glm::vec4(0.2f, 0.2f, 0.2f, 1.f));
}

TEST_F(MeshTest, NothingBehindAPerspectiveCameraIsDrawn) {
    Start([](SceneBuilder& s) {
        Entity& cam = s.Create("Camera");
        cam.Add<Camera>([](Camera& c) { c.SetOrthographic(false); });
        Box(s, "Behind", {0.f, 0.f, -5.f}, {20.f, 30.f, 0.f}, {1, 1, 1, 1});
        // Some of this box lies behind the camera and some ahead, and the face ahead is seen from
        // inside, so none of it may appear.
        Box(s, "Across", {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {1, 1, 1, 1});  // the camera sits inside it
        Box(s, "Ahead", {0.f, 0.f, 5.f}, {0.f, 0.f, 0.f}, {0, 1, 0, 1});
    });
    Frame();
    // Without this the loop below would pass on an empty frame.
    ASSERT_FALSE(Device().triangles.empty());
    // Red tells the boxes apart: the two that must not show are white, the one ahead has no red at
    // any brightness.
    for (auto& t : Device().triangles) EXPECT_EQ(t.color.r, 0.f) << "only the box ahead shows";
}

}  // namespace
}  // namespace pel::test
