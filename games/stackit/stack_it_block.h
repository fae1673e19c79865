#pragma once
// One block of the stacking tower: the sliding block, a placed block, or a piece cut off it.
//
// Blocks are top-level entities, so their local position is their world position; their size
// is their local scale (x width, y height, z depth). While a block is in play its body is
// kinematic without gravity and stays where the game puts it; a missed block and every
// cut-off piece switch to dynamic with gravity and fall. A falling block removes itself (its
// entity, and with it its body and renderer) once it is wholly out of the main camera's view,
// so pieces never pile up in the physics world however long a game runs.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/physics3d/box_collider3d.h"
#include "platform/physics3d/rigidbody3d.h"
#include "platform/render/color_override.h"
#include "platform/render/mesh_renderer.h"

namespace pel {

class StackItBlock : public Component {
public:
    // Given by the template.
    Ref<BoxCollider3D> _boxCollider;
    Ref<Rigidbody3D> _rigidbody;
    Ref<MeshRenderer> blockRenderer;

    // The override last applied to this block's renderer (the game's one shared object).
    std::shared_ptr<ColorOverride> materialPropertyBlock;
    // The current slide direction: a unit vector along x or z, either sign.
    glm::vec3 movementDirection{0.f};
    // Where the block puts its renderer when it comes to life, to be drawn in box order (see
    // BlockDrawOrder); shared by the template and every copy of it.
    std::shared_ptr<std::vector<Ref<MeshRenderer>>> drawList;

    // Trims `block1` (the sliding block) to its overlap with `block2` (the top of the tower)
    // and drops the overhang as a falling piece of the same colour. True on a hit; on a miss
    // `block1` falls whole and the result is false. An offset exactly equal to the block's
    // size still counts as a hit (it leaves a block of zero width).
    static bool CutBlocks(StackItBlock& block1, StackItBlock& block2);

    // Switches the body to dynamic with gravity: the block falls.
    void Fall();
    // Dynamic: falling (or fallen) rather than held in place by the game.
    bool Falling() const { return _rigidbody && !_rigidbody->isKinematic; }
    // The world box the block fills: centred on its position, its size its scale.
    glm::vec3 Size() const { return Transform().LocalScale(); }
    // True when no part of the block (grown upward by `marginUp` world units) is inside the
    // main camera's view; false when there is no camera.
    bool OutOfView(float marginUp = 0.f) const;

    void OnCreate() override;
    void FrameTick() override;
    void DumpFields(FieldSink& out) const override;
};

}  // namespace pel
