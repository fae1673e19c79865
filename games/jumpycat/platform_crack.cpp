/*
 * Watches the Platform on the same entity and, once it breaks, swaps the sprite a single time and
 * fades it every frame.
 */
#include "games/jumpycat/platform_crack.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"

namespace pel {

void PlatformCrack::OnCreate() { platform_ = GetEntity().Get<Platform>(); }

void PlatformCrack::FrameTick() {
    if (!platform_ || !platform_->destroyed()) return;
    auto* art = GetEntity().Get<SpriteRenderer>();
    if (!art) return;
    if (!cracked_) {
        cracked_ = true;
        if (brokenSprite) art->SetSprite(brokenSprite);
    }
    // From alpha 1, the default rate reaches the 0.35 floor in about 0.72 seconds.
    art->color.a = std::max(minAlpha, art->color.a - fadePerSecond * GetTime().FrameTime());
}

}  // namespace pel
