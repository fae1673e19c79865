#pragma once
// Scene dressing for a breakable platform: once its Platform has broken, the plank shows its
// two snapped halves and fades a little as it falls away.

#include "games/jumpycat/platform.h"
#include "platform/core/component.h"
#include "platform/render/sprite.h"

namespace pel {

class PlatformCrack : public Component {
public:
    Sprite brokenSprite;        // set by the template
    float fadePerSecond = 0.9f;  // alpha lost per second of game time while falling
    float minAlpha = 0.35f;

    void OnCreate() override;
    void FrameTick() override;

private:
    Ref<Platform> platform_;
    bool cracked_ = false;
};

}  // namespace pel
