/*
 * Builds a game scene's canvas, top bar and panels, and wires the panels and their buttons, apart
 * from the mode choices, into one shared PanelMenu component. BuildGamePanels creates the canvas
 * and that component first, since the panel builders need both, then runs one builder per panel.
 * Results go two ways: pointers in GamePanels let the game fill in texts, and references in
 * PanelMenu give it control. Pointers to parts the setup did not ask for stay null.
 */
#include "shell/game_panels.h"

#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"
#include "shell/back_key.h"
#include "shell/ui_kit.h"

namespace pel {

namespace {

// At 168 high, these leave 27 units between buttons set 195 apart, and 32 when set 200 apart as on
// the mode card.
constexpr glm::vec2 kWideButton{620.f, 168.f};

// Offsets count from the card's centre: the wide buttons sit at 160, -35 and -230, a step of 195.
// PanelMenu keeps lists of buttons by purpose, and later builders add their own to the same lists.
void BuildPause(SceneBuilder& scene, Entity& canvas, const GamePanelsSetup& setup, GamePanels& out, PanelMenu& pm) {
    ui::Panel p = ui::AddPanel(scene, canvas, "PausePanel", "Paused", setup.accent, {820.f, 1100.f});
    out.pausePanel = p.panel;
    if (!setup.title.empty())
        ui::AddLabel(scene, *p.card, "GameName", setup.title, 64.f, palette::InkSoft, {700.f, 100.f}, {0.f, 340.f});
    out.resumeButton = &ui::AddButton(scene, *p.card, "ResumeButton", ui::styles::Primary(), "RESUME", kWideButton,
                                      {0.f, 160.f}, "shell/play.svg");
    out.pauseRestartButton = &ui::AddButton(scene, *p.card, "RestartButton", ui::styles::Accent(), "RESTART",
                                            kWideButton, {0.f, -35.f}, "shell/restart.svg");
    out.pauseMainMenuButton = &ui::AddButton(scene, *p.card, "MainMenuButton", ui::styles::Secondary(), "MENU",
                                             kWideButton, {0.f, -230.f}, "shell/home.svg");
    Button& rate = ui::AddRoundButton(scene, *p.card, "RateUsButton", ui::styles::Fun(), "shell/star.svg", 140.f,
                                      {0.5f, 0.5f}, {-100.f, -420.f});
    Button& more = ui::AddRoundButton(scene, *p.card, "MoreGamesButton", ui::styles::Fun(), "shell/grid.svg", 140.f,
                                      {0.5f, 0.5f}, {100.f, -420.f});
    pm.panelMenu = *p.panel;
    pm.resumeButtons.emplace_back(*out.resumeButton);
    pm.restartButtons.emplace_back(*out.pauseRestartButton);
    pm.mainMenuButtons.emplace_back(*out.pauseMainMenuButton);
    pm.rateUsButtons.emplace_back(rate);
    pm.moreGamesButtons.emplace_back(more);
}

// A result card: the title, two score lines and its buttons.
ui::Panel BuildResult(SceneBuilder& scene, Entity& canvas, const char* name, const std::string& title,
                      glm::vec4 accent, float height, Label*& scoreLine, Label*& bestLine, Label*& titleLabel) {
    ui::Panel p = ui::AddPanel(scene, canvas, name, title, accent, {820.f, height});
    // Half the height is the card's top edge, so both lines keep their distance from it whatever
    // the height: the score sits at 452.5 - 230 = 222.5 on a 905 card and at 320 on a 1100 one.
    const float top = height * 0.5f;
    scoreLine = &ui::AddLabel(scene, *p.card, "ScoreLine", "SCORE 0", 96.f, palette::Ink, {740.f, 130.f},
                              {0.f, top - 230.f});
    bestLine = &ui::AddLabel(scene, *p.card, "BestLine", "HI SCORE 0", 64.f, accent, {740.f, 100.f},
                             {0.f, top - 350.f});
    titleLabel = p.title;
    return p;
}

void BuildGameOver(SceneBuilder& scene, Entity& canvas, const GamePanelsSetup& setup, GamePanels& out, PanelMenu& pm) {
    // The extra 195 units are exactly one button step, which keeps the space under the last button
    // the same with or without NEW GAME.
    const float height = setup.gameOverNewGame ? 1100.f : 905.f;
    ui::Panel p = BuildResult(scene, canvas, "GameOverPanel", setup.gameOverTitle, setup.accent, height, out.scoreLine,
                              out.bestLine, out.gameOverTitle);
    out.gameOverPanel = p.panel;
    // The first button's centre lies 540 below the top edge: at 10 on a 1100 card, at -87.5 on a
    // 905 one. Stepping down by 195 puts MENU at -380 or -282.5, either way 170 above the bottom
    // edge.
    float y = height * 0.5f - 540.f;
    out.restartButton = &ui::AddButton(scene, *p.card, "RestartButton", ui::styles::Primary(), "RESTART", kWideButton,
                                       {0.f, y}, "shell/restart.svg");
    y -= 195.f;
    if (setup.gameOverNewGame) {
        out.newGameButton = &ui::AddButton(scene, *p.card, "NewGameButton", ui::styles::Accent(), "NEW GAME",
                                           kWideButton, {0.f, y}, "shell/play.svg");
        pm.newGameButtons.emplace_back(*out.newGameButton);
        y -= 195.f;
    }
    out.mainMenuButton = &ui::AddButton(scene, *p.card, "MainMenuButton", ui::styles::Secondary(), "MENU",
                                        kWideButton, {0.f, y}, "shell/home.svg");
    pm.panelGameOver = *p.panel;
    out.gameOverEntrance = &AddResultEntrance(scene, p, setup.gameOverSound, true);
    pm.restartButtons.emplace_back(*out.restartButton);
    pm.mainMenuButtons.emplace_back(*out.mainMenuButton);
}

void BuildTutorial(SceneBuilder& scene, Entity& canvas, const GamePanelsSetup& setup, GamePanels& out, PanelMenu& pm) {
    const TutorialSetup& t = setup.tutorial;
    ui::Panel p = ui::AddPanel(scene, canvas, "TutorialPanel", t.title, setup.accent, {840.f, 1000.f});
    out.tutorialPanel = p.panel;
    // The icon covers 120 to 340 above the centre, so the text moves down 60 units when there is
    // one.
    float textY = 40.f;
    if (!t.icon.empty()) {
        ui::AddImage(scene, *p.card, "Icon", setup.accent, {220.f, 220.f}, {0.f, 230.f}, t.icon);
        textY = -20.f;
    }
    out.tutorialText = &ui::AddLabel(scene, *p.card, "Text", t.text, 56.f, palette::Ink, {720.f, 330.f}, {0.f, textY},
                                     false);
    out.tutorialOkButton = &ui::AddButton(scene, *p.card, "OkButton", ui::styles::Primary(), "OK", {440.f, 168.f},
                                          {0.f, -350.f}, "shell/check.svg");
    pm.panelTutorial = *p.panel;
    pm.tutorialOkButton = *out.tutorialOkButton;
}

// The next button joins the new-game list, so PanelMenu treats it like the game-over panel's NEW
// GAME button. The accent is a fixed green, not the setup's colour.
void BuildYouWin(SceneBuilder& scene, Entity& canvas, const GamePanelsSetup& setup, GamePanels& out, PanelMenu& pm) {
    const float height = 905.f;
    ui::Panel p = BuildResult(scene, canvas, "YouWinPanel", setup.youWinTitle, palette::Green, height,
                              out.youWinScoreLine, out.youWinBestLine, out.youWinTitle);
    out.youWinPanel = p.panel;
    float y = height * 0.5f - 540.f;
    out.youWinNextButton = &ui::AddButton(scene, *p.card, "NextButton", ui::styles::Primary(), setup.youWinNextText,
                                          kWideButton, {0.f, y}, "shell/play.svg");
    Button& menu = ui::AddButton(scene, *p.card, "MainMenuButton", ui::styles::Secondary(), "MENU", kWideButton,
                                 {0.f, y - 195.f}, "shell/home.svg");
    pm.panelYouWin = *p.panel;
    out.youWinEntrance = &AddResultEntrance(scene, p, setup.youWinSound);
    pm.newGameButtons.emplace_back(*out.youWinNextButton);
    pm.mainMenuButtons.emplace_back(menu);
}

void BuildMode(SceneBuilder& scene, Entity& canvas, const GamePanelsSetup& setup, GamePanels& out, PanelMenu& pm) {
    const ModeSetup& m = setup.mode;
    // One 200-unit row per mode plus one for MENU. Three modes give 420 + 800 = 1220, with buttons
    // at 360, 160 and -40 and MENU at -240; with no modes the card still has MENU, at 60.
    const float height = 420.f + 200.f * static_cast<float>(m.modes.size() + 1);
    ui::Panel p = ui::AddPanel(scene, canvas, "ModePanel", m.title, setup.accent, {820.f, height});
    out.modePanel = p.panel;
    float y = height * 0.5f - 250.f;
    const ui::ButtonStyle looks[] = {ui::styles::Primary(), ui::styles::Accent(), ui::styles::Fun()};
    // The looks repeat after three, so a fourth mode gets the first style again. modeButtons keeps
    // the order of m.modes, so one index serves both.
    for (size_t i = 0; i < m.modes.size(); ++i) {
        out.modeButtons.push_back(&ui::AddButton(scene, *p.card, "ModeButton" + std::to_string(i), looks[i % 3],
                                                 m.modes[i], kWideButton, {0.f, y}));
        y -= 200.f;
    }
    Button& menu = ui::AddButton(scene, *p.card, "MainMenuButton", ui::styles::Secondary(), "MENU", kWideButton,
                                 {0.f, y}, "shell/home.svg");
    pm.panelMode = *p.panel;
    pm.mainMenuButtons.emplace_back(menu);
}

}  // namespace

// The reference pm stays in use while more entities are created, and the returned struct holds
// plain addresses, so this relies on the scene keeping its components in place, and the result
// must not be used after they are gone.
GamePanels BuildGamePanels(SceneBuilder& scene, const GamePanelsSetup& setup) {
    GamePanels out;
    Entity& canvas = ui::AddCanvas(scene, "GameCanvas", 10);
    out.canvas = &canvas;

    auto& pmEntity = scene.Create("PanelMenu");
    PanelMenu& pm = pmEntity.Add<PanelMenu>();
    pm.pauseOnMenu = setup.pauseOnMenu;
    out.panelMenu = &pm;
    pmEntity.Add<BackKey>().panelMenu = pm;

    auto& top = scene.Create("TopBar", &canvas);
    top.Add<UiRect>().SetStretchWidth(1.f, 260.f);
    out.topBar = &top;
    out.pauseButton = &ui::AddRoundButton(scene, top, "PauseButton", ui::styles::OverArt(), "shell/pause.svg", 150.f,
                                          {0.f, 1.f}, {115.f, -115.f});
    pm.menuButton = *out.pauseButton;
    // Without this block scoreText stays null, so a game that turns the running score off must not
    // dereference it.
    if (setup.runningScore) {
        auto& scoreEntity = ui::AddAnchored(scene, top, "Score", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -50.f},
                                            {640.f, 230.f});
        out.scoreText = &scoreEntity.Add<Label>([&](Label& l) {
            l.text = setup.scoreText;
            l.fontSize = 200.f;
            l.bold = true;
            l.color = palette::White;
            l.outline = true;
            l.outlineColor = palette::Rgb(0x212529, 0.55f);
            l.outlineWidth = 6.f;
            l.shadow = true;
            l.shadowColor = palette::TextShadow;
            l.shadowOffset = {0.f, -8.f};
            // One line only: a long score shrinks to fit the 640-unit box, down to size 90,
            // instead of wrapping.
            l.wrap = false;
            l.bestFit = true;
            l.minFontSize = 90.f;
        });
    }
    // The score box ends 50 + 230 = 280 below the top, so this strip starts 20 units under it.
    out.hud = &ui::AddAnchored(scene, canvas, "Hud", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -300.f}, {1000.f, 140.f});

    // Later siblings draw on top: the panels come last, the tutorial above the rest.
    BuildPause(scene, canvas, setup, out, pm);
    BuildGameOver(scene, canvas, setup, out, pm);
    if (setup.youWin) BuildYouWin(scene, canvas, setup, out, pm);
    if (setup.mode.enabled) BuildMode(scene, canvas, setup, out, pm);
    if (setup.tutorial.enabled) BuildTutorial(scene, canvas, setup, out, pm);
    return out;
}

}  // namespace pel
