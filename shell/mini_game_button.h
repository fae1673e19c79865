#pragma once
// A menu tile that opens a mini-game: click sound, startedFromMenu, the "Selected_" event with
// the scene's path, then the load of the game's scene. Held down, it starts preparing that
// scene (Engine::PrepareScene) so the load finds its sounds and art made.

#include <cstdint>

#include "platform/core/component.h"

namespace pel {

class MiniGameButton : public Component {
public:
    int32_t miniGameIndex = 0;  // scene index of the game (set by the scene)

    void OnStart() override;
    void LoadMiniGame();
    void DumpFields(FieldSink& out) const override;
};

}  // namespace pel
