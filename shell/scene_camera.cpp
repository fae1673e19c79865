/*
 * Creates the "Main Camera" entity, places it and fills in its Camera's half height and
 * background, then returns the entity so callers can add to it.
 */
#include "shell/scene_camera.h"

#include "platform/core/entity.h"
#include "platform/render/camera.h"

namespace pel {

Entity& OrthographicMainCamera(SceneBuilder& scene, float halfHeight, glm::vec4 background, glm::vec3 position) {
    Entity& cam = scene.Create("Main Camera");
    cam.Transform().SetLocalPosition(position);
    cam.Add<Camera>([halfHeight, background](Camera& c) {
        c.orthographicSize = halfHeight;
        c.backgroundColor = background;
    });
    return cam;
}

}  // namespace pel
