#pragma once
// The gallery: an unlisted scene (index 100, "Gallery") that shows what the engine draws,
// for looking at and for the rendering tests. `--scene Gallery`.

#include "platform/core/scene.h"

namespace pel {

void BuildGalleryScene(SceneBuilder& scene);
// The world part: camera, sprites, SVG art, pixel and gradient textures, particles, lines,
// 3D boxes and a scrolling ground. Interface widgets are added by BuildGalleryScene beside it.
void AddGalleryWorld(SceneBuilder& scene);

}  // namespace pel
