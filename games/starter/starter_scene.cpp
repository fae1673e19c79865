/*
 * Builds the scene in dependency order: camera and sounds, then the shared panels, and last the
 * controller, which is handed references to what was made before it. The controller creates none
 * of these itself.
 */
#include "games/starter/starter_scene.h"

#include "games/starter/starter.h"
#include "shell/game_kit.h"
#include "shell/game_panels.h"
#include "shell/palette.h"
#include "shell/scene_camera.h"

namespace pel::starter {

void BuildStarterScene(SceneBuilder& scene) {
    OrthographicMainCamera(scene, 10.f, palette::Rgb(0x74c0fc));
    AddGameMusic(scene, "StarterMusic", "music_game", 0.45f);
    AudioSource& tap = AddSound(scene, nullptr, "TapSound", "click", 0.8f);
    AudioSource& end = AddSound(scene, nullptr, "EndSound", "lose", 1.f);

    GamePanelsSetup setup;
    setup.title = "Starter";
    GamePanels ui = BuildGamePanels(scene, setup);

    auto& game = scene.Create("Starter").Add<Starter>();
    // Starter's OnCreate touches only score, clock and flag, so it doesn't depend on these
    // references. The panel references are dereferenced unchecked, so BuildGamePanels has to
    // supply all four.
    game.panelMenu = *ui.panelMenu;
    game.scoreText = *ui.scoreText;
    game.gameOverScoreText = *ui.scoreLine;
    game.gameOverBestText = *ui.bestLine;
    game.tapSound = tap;
    game.endSound = end;
}

}  // namespace pel::starter
