#pragma once
// Scene dressing for the jumper's backdrop: a layer that hangs on the camera and slides down
// by a fraction of the camera's climb, so distant clouds drift past slower than the platforms.
// The layer holds two copies of its picture, one above the other, and wraps every
// `pictureHeight`, so it never runs out.

#include "platform/core/component.h"

namespace pel {

class SkyScroll : public Component {
public:
    Ref<Entity> view;           // set by the scene: the camera
    float factor = 0.25f;       // layer slide per unit the camera climbs
    float pictureHeight = 1.f;  // local height of one copy of the picture

    void LateTick() override;
};

}  // namespace pel
