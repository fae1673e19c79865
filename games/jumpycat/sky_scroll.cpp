/*
 * Slides a layer down as the view climbs: factor 0.25, height 50 and picture height 10 give -2.5.
 */
#include "games/jumpycat/sky_scroll.h"

#include <cmath>

namespace pel {

void SkyScroll::LateTick() {
    if (!view || pictureHeight <= 0.f) return;
    const float climbed = view->Transform().WorldPosition().y * factor;
    glm::vec3 p = Transform().LocalPosition();
    Transform().SetLocalPosition({p.x, -std::fmod(climbed, pictureHeight), p.z});
}

}  // namespace pel
