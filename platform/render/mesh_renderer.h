#pragma once
// Draws a 3D mesh through the main camera with flat lighting per face from a fixed light.
// Faces of every mesh are sorted back to front together, so meshes overlap correctly.
//
//     auto& box = entity.Add<MeshRenderer>([](MeshRenderer& m) {
//         m.mesh = Mesh::Box({3.f, 0.5f, 3.f});
//         m.materialColor = {0.95f, 0.55f, 0.3f, 1.f};
//     });
//     ColorOverride block;                       // per-renderer colour, reusable
//     block.SetColor("_Color", nextColour);
//     box.SetPropertyBlock(block);

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace pel {

struct MeshFace {
    glm::vec2 p[3];       // output pixels
    float depth = 0.f;    // of the centre, along the camera's forward axis
    glm::vec4 color{1.f};
    uint32_t order = 0;   // ties keep the order faces were gathered in
};

class MeshRenderer : public Renderer {
public:
    // Toward the light: from above, a little from the left and from the viewer's side.
    static constexpr glm::vec3 kLightDirection{-0.5f, 0.8f, -0.9f};
    static constexpr float kAmbient = 0.5f;

    Mesh mesh = Mesh::Box();
    bool lit = true;
    // Painter's order by whole objects: when set, every face of this mesh sorts at this view
    // depth instead of at its own centre's. A scene that orders its convex meshes itself (a
    // stack of boxes, where big faces next to small ones sort badly one by one) sets it every
    // frame; larger is farther and drawn earlier.
    std::optional<float> sortDepth;

    // The brightness a face with this world normal gets (1 when unlit).
    float Shade(glm::vec3 worldNormal) const;
    // Projects the visible faces and appends them to `out`.
    void CollectFaces(const CameraView& view, std::vector<MeshFace>& out) const;

    bool IsMesh() const override { return true; }
    bool ScreenBounds(const CameraView& view, glm::vec2& lo, glm::vec2& hi) const override;
    void DumpFields(FieldSink& out) const override;
};

}  // namespace pel
