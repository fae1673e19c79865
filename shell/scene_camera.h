#pragma once
// The main camera of a 2D game: orthographic, looking along +z.
//
// `PlayfieldCamera` is for a game that decides what must always be in view (its playfield: the
// targets, the player's reach, a pipe's gap): the camera sits on the playfield's centre and
// shows it whole and centred on every screen from 9:21 portrait to 21:9 landscape, the world
// drawn over the whole screen. The backdrop has to fill what the screen shows beyond the
// playfield: layers as wide as the playfield are carried on sideways by the renderer
// (repeated or mirrored); `PlayfieldReach` is how far up and down a backdrop must reach.
// `OrthographicMainCamera` keeps a fixed half height and the portrait play area instead.

#include <glm/glm.hpp>

#include "platform/core/scene.h"
#include "platform/render/camera.h"

namespace pel {

class Entity;

// The tallest and the widest screens a scene is laid out for.
inline constexpr float kTallestScreenAspect = 9.f / 21.f;
inline constexpr float kWidestScreenAspect = 21.f / 9.f;

Entity& OrthographicMainCamera(SceneBuilder& scene, float halfHeight, glm::vec4 background,
                               glm::vec3 position = {0.f, 0.f, -10.f});

Entity& PlayfieldCamera(SceneBuilder& scene, WorldRect playfield, glm::vec4 background, float cameraZ = -10.f);

// The world rectangle a camera fitted to `playfield` shows at most over those screens: the
// playfield's width at the tallest screen sets the height, its height at the widest the width.
WorldRect PlayfieldReach(WorldRect playfield);

}  // namespace pel
