#include "shell/camera_follow.h"

namespace pel {

void CameraFollow::LateTick() {
    if (!target) return;  // a destroyed target tests empty
    glm::vec3 own = Transform().WorldPosition();
    if (float y = target->Transform().WorldPosition().y; y > own.y) Transform().SetWorldPosition({own.x, y, own.z});
}

}  // namespace pel
