#pragma once
// Makes its entity (in practice the main camera) rise with a target and never go down.
// The follow happens in the late tick, so every frame tick of a frame sees the height the
// camera had when the frame began.

#include "platform/core/component.h"

namespace pel {

class CameraFollow : public Component {
public:
    Ref<Entity> target;  // set by the scene

    void LateTick() override;
};

}  // namespace pel
