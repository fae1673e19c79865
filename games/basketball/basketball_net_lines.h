#pragma once
// Draws a hoop's cloth net as a mesh of lines: the LineRenderer on the same entity gets the
// cloth's links once and its node positions every frame.

#include "platform/core/component.h"

namespace pel {

class BasketballNetLines : public Component {
public:
    void OnStart() override;
    void LateTick() override;
};

}  // namespace pel
