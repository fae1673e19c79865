#include "platform/core/play_area.h"

#include <cmath>

#include "platform/core/engine.h"

namespace pel {

ScreenArea PlayArea(glm::ivec2 screen) {
    const float w = static_cast<float>(screen.x), h = static_cast<float>(screen.y);
    if (!PlayAreaNarrowerThanScreen(screen)) return {0.f, 0.f, w, h};
    // An even margin on both sides, so the column is centred to the pixel.
    const float width = std::round(h * kMaxPlayAspect);
    const float left = std::floor((w - width) * 0.5f);
    return {left, 0.f, w - 2.f * left, h};
}

ScreenArea PlayArea(const Engine& engine) { return PlayArea(engine.ScreenSize()); }

bool PlayAreaNarrowerThanScreen(glm::ivec2 screen) {
    return screen.y > 0 && static_cast<float>(screen.x) > std::round(static_cast<float>(screen.y) * kMaxPlayAspect) + 1.f;
}

}  // namespace pel
