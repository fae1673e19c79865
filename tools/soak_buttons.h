#pragma once
// The buttons a reliability run can press, found the way a player finds them: on screen, active,
// interactable and not covered (a tap at the button's centre reaches that button). Roles come
// from the scene's own PanelMenu and the menu's MiniGameButton tiles, so every scene that uses
// the shell's panels is covered without naming it.

#include <vector>

#include <glm/glm.hpp>

namespace pel {

class Button;
class Engine;

enum class ButtonRole {
    Any,         // every reachable button (an advert's close button, mode cards, toggles...)
    Pause,       // PanelMenu.menuButton
    Resume,      // PanelMenu.resumeButtons
    Restart,     // PanelMenu.restartButtons
    NewGame,     // PanelMenu.newGameButtons
    MainMenu,    // PanelMenu.mainMenuButtons
    TutorialOk,  // PanelMenu.tutorialOkButton
    Tile,        // the menu's MiniGameButton tiles (one scene, or all with scene < 0)
};

struct ButtonTarget {
    Button* button = nullptr;
    glm::vec2 point{0.f};   // screen pixels from the bottom-left
};

// Reachable buttons of the role, in scene order.
std::vector<ButtonTarget> ReachableButtons(Engine& engine, ButtonRole role, int tileScene = -1);
// Whether the scene shows menu tiles at all (reachable or not).
bool SceneHasTiles(Engine& engine);
// Whether a tile of the menu opens this scene (the menu itself counts).
bool MenuOffersScene(int sceneIndex);

}  // namespace pel
