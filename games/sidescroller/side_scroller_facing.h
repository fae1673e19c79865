#pragma once
// Turns the side-scrolling character's picture to the way it runs: the sprite faces right
// while the body moves right and left while it moves left, and keeps its side at rest.

#include "platform/core/component.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"

namespace pel::sidescroller {

class SideScrollerFacing : public Component {
public:
    static constexpr float kMinSpeed = 0.2f;

    // Set by the scene.
    Ref<Rigidbody2D> body;
    Ref<SpriteRenderer> sprite;

    void LateTick() override;
};

}  // namespace pel::sidescroller
