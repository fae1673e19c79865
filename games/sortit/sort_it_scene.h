#pragma once
// The Vado Vo scene: the board canvas (background, the tubes' layout container, undo and skip
// buttons), the tube and ball templates, the sounds, the shared panels with the mode and
// you-win panels, and the SortIt controller.

namespace pel {

class SceneBuilder;

void BuildSortItScene(SceneBuilder& scene);

}  // namespace pel
