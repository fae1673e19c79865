#pragma once
// Draws the game's boxes in a painter's order of whole boxes. Face by face, the big top of a
// placed block sorts in front of the lower faces of the smaller block standing on it; box by
// box the order is exact for boxes that do not pass through each other: of two boxes that
// overlap on screen, the one beyond the other along some axis, seen from the camera's side,
// is drawn first (a box wholly above another is drawn after it, since the camera looks down).
//
// The blocks put their renderers on the list they are given (StackItBlock::drawList) when they
// come to life, clones included; the scene adds its other boxes (the pedestal). Every frame,
// after the game has moved things, each listed renderer gets a sort depth from its place in
// the order; renderers of destroyed entities drop off the list.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/physics3d/bounds3d.h"
#include "platform/render/mesh_renderer.h"

namespace pel {

class Camera;

struct PaintBox {
    Bounds3D bounds;        // world box
    glm::vec2 screenMin{0.f}, screenMax{0.f};  // its outline on screen (any 2D units)
    float depth = 0.f;      // of its centre along the view; larger is farther
};

// Indices of `boxes` in drawing order (first drawn first), for a view looking along `forward`.
// Boxes whose outlines do not overlap keep a far-to-near order by centre depth; a cycle (boxes
// passing through each other) is broken at the farthest box.
std::vector<int> PaintersOrder(const std::vector<PaintBox>& boxes, glm::vec3 forward);
// Working space of PaintersOrder, kept between calls so a steady frame allocates nothing.
struct PaintScratch {
    std::vector<uint8_t> before;  // n x n: row is drawn before column
    std::vector<int> pending;     // boxes still to be drawn before each box
    std::vector<uint8_t> done;
};
// The same into `order`.
void PaintersOrder(const std::vector<PaintBox>& boxes, glm::vec3 forward, std::vector<int>& order,
                   PaintScratch& scratch);

// The box of `bounds` as `camera` sees it.
PaintBox ViewBox(const Camera& camera, const Bounds3D& bounds);
// The world box around a mesh renderer's mesh as its entity places it.
Bounds3D MeshBounds(const MeshRenderer& renderer);

class BlockDrawOrder : public Component {
public:
    // Set by the scene.
    std::shared_ptr<std::vector<Ref<MeshRenderer>>> meshes = std::make_shared<std::vector<Ref<MeshRenderer>>>();

    void LateTick() override;

private:
    std::vector<PaintBox> boxes_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<int> order_;
    PaintScratch scratch_;
};

}  // namespace pel
