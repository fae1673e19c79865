#pragma once
// Bobs its entity slowly up and down on a sine wave around the place the scene put it.
// x and z are held at their start values every frame.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace pel {

class AnimatedBackground : public Component {
public:
    float maxUpAndDown = 8.f;  // amplitude, world units (scene may set)
    float angle = -9.f;        // current phase, degrees
    float speed = 1.f;         // degrees per second of game time (scene may set)
    glm::vec3 startPos{0.f};   // world position at creation

    void OnCreate() override;
    void FrameTick() override;
    void DumpFields(FieldSink& out) const override;
};

}  // namespace pel
