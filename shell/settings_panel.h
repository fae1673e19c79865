#pragma once
// The main menu's settings panel: the sound and music switches, rate us and more games, then
// "Privacy" (where the consent law applies: it opens the consent dialog, on any visit to the
// menu) and "Reset progress" (through its confirmation card). The panel is off until the
// settings gear shows it; its close button hides it.

#include <string>
#include <vector>

#include "platform/core/scene.h"

namespace pel {

class ResetProgressCard;

struct SettingsPanel {
    Entity* panel = nullptr;
    ResetProgressCard* resetCard = nullptr;
};

// Builds the panel and its reset confirmation card (clearing `progressKeys`) on the menu canvas.
SettingsPanel AddSettingsPanel(SceneBuilder& scene, Entity& canvas, const std::vector<std::string>& progressKeys);

}  // namespace pel
