/*
 * Puts together the whole puzzle scene: sounds, a board canvas with a grid for the tubes, the undo
 * and skip buttons, the tube and ball templates, and the shared panels. Each part is created first
 * and handed to the SortIt component at the end, which clones the templates when it deals. The
 * slots, the entry point and the balls share one set of size constants, so a change to one has to
 * be checked against the others.
 */
#include "games/sortit/sort_it_scene.h"

#include <string>

#include "games/sortit/sort_it.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/render/playfield_part.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_down_handler.h"
#include "platform/ui/ui_build.h"
#include "platform/ui/ui_rect.h"
#include "shell/game_kit.h"
#include "shell/game_panels.h"
#include "shell/play_click_sound.h"
#include "shell/sound_fx.h"
#include "shell/ui_kit.h"

namespace pel {

namespace {

// Reference units. A tube's cell: the glass with four slots and the entry point above it.
constexpr glm::vec2 kCell{170.f, 700.f};
// 150 wide inside a cell of 170 leaves 10 free on each side.
constexpr glm::vec2 kGlass{150.f, 560.f};
constexpr float kGlassBottom = 8.f;
// Used for the ball itself, for the slots and for the entry point, so a ball covers its slot
// exactly.
constexpr float kBall = 116.f;
// A ball here reaches down to 82 - 58 = 24, which is 16 above the bottom of the glass.
constexpr float kFirstSlotY = 82.f;   // centre of slot 0 above the cell's bottom
// Ball size 116 plus a gap of 8 between neighbours.
constexpr float kSlotStep = 124.f;
// A lifted ball's lower edge is at 626 - 58 = 568, level with the top of the glass at 8 + 560. Its
// upper edge, 684, is still inside the cell's 700.
constexpr float kEntryY = 626.f;      // centre of the entry point

struct BallArt {
    BallColor color;
    const char* svg;
};
// One template per colour, each with its own symbol so the colours tell apart without colour.
constexpr BallArt kBalls[] = {
    {BallColor::Blue, "sortit/ball_blue.svg"},     {BallColor::LightBlue, "sortit/ball_lightblue.svg"},
    {BallColor::Yellow, "sortit/ball_yellow.svg"}, {BallColor::Green, "sortit/ball_green.svg"},
    {BallColor::Red, "sortit/ball_red.svg"},       {BallColor::Orange, "sortit/ball_orange.svg"},
    {BallColor::Purple, "sortit/ball_purple.svg"}, {BallColor::Pink, "sortit/ball_pink.svg"},
    {BallColor::White, "sortit/ball_white.svg"},   {BallColor::Black, "sortit/ball_black.svg"},
};

// Places the element's centre y above the middle of its parent's bottom edge. The entity must
// already have a UiRect.
UiRect& BottomAnchored(Entity& e, glm::vec2 size, float y) {
    UiRect* r = e.Get<UiRect>();
    r->SetAnchored({0.5f, 0.f}, {0.5f, 0.5f}, {0.f, y}, size);
    return *r;
}

SortItTube& TubeTemplate(SceneBuilder& scene, AudioSource& returnSound) {
    Entity& tube = scene.Template("Tube");
    tube.Add<PlayfieldPart>();
    tube.Add<UiRect>().SetSize(kCell);
    // The whole cell catches presses (an invisible hit area); the glass is drawn by a child.
    tube.Add<Image>().color = {1.f, 1.f, 1.f, 0.f};
    // SortItTube::OnCreate looks for this handler on its own entity and sets the press callback
    // there.
    tube.Add<PointerDownHandler>();

    Entity& glass = CreateUiElement(tube, "Glass");
    glass.Get<UiRect>()->SetAnchored({0.5f, 0.f}, {0.5f, 0.f}, {0.f, kGlassBottom}, kGlass);
    glass.Add<Image>([](Image& i) {
        i.svg = "sortit/tube.svg";
        // Presses are left to the cell's own image, whose area is larger than the glass.
        i.raycastTarget = false;
    });

    SortItTube& t = tube.Add<SortItTube>();
    // The centres come out at 82, 206, 330 and 454. The slots hang directly under the tube because
    // SeatBall copies their local positions to balls that are children of the tube.
    for (size_t j = 0; j < t.positions.size(); ++j) {
        Entity& slot = CreateUiElement(tube, "Position" + std::to_string(j));
        t.positions[j] = BottomAnchored(slot, {kBall, kBall}, kFirstSlotY + kSlotStep * static_cast<float>(j));
    }
    Entity& entry = CreateUiElement(tube, "Entry");
    t.tubeEntryPos = BottomAnchored(entry, {kBall, kBall}, kEntryY);
    t.returnBallSound = returnSound;
    return t;
}

SortItBall& BallTemplate(SceneBuilder& scene, const BallArt& art, Entity& landSound) {
    Entity& ball = scene.Template(std::string("Ball") + BallColorName(art.color));
    UiRect& rect = ball.Add<UiRect>();
    rect.SetSize({kBall, kBall});
    ball.Add<Image>([&](Image& i) {
        i.svg = art.svg;
        i.preserveAspect = true;
    });
    return ball.Add<SortItBall>([&](SortItBall& b) {
        b.ballColor = art.color;
        b.rectTransform = rect;
        b.soundFxPrefab = landSound;
    });
}

}  // namespace

void BuildSortItScene(SceneBuilder& scene) {
    Engine& engine = scene.GetEngine();

    AddGameMusic(scene, "SortItMusic", "music_sortit", 0.4f);
    AudioSource& winSound = AddSound(scene, nullptr, "WinSound", "win", 1.f);
    AudioSource& returnSound = AddSound(scene, nullptr, "ReturnSound", "return", 0.8f);
    // One template serves all the balls. Each landing clones it, so balls that land 0.05 s apart
    // each get a sound of their own.
    Entity& landSound = AddSoundFxTemplate(scene, "LandSound", "land", 0.8f).GetEntity();

    // The board: its own canvas under the shared one, so the panels cover it.
    Entity& board = CreateCanvas(engine, "BoardCanvas", 5);
    Entity& backdrop = CreateUiElement(board, "Background");
    backdrop.Get<UiRect>()->SetStretch();
    backdrop.Add<Image>([](Image& i) {
        i.svg = "sortit/background.svg";
        i.raycastTarget = false;
        i.fillScreen = true;  // on to the edges beside the play area
    });
    // Decoration only: white circles at 5 to 7 percent opacity that take no presses.
    struct Bubble {
        glm::vec2 at;
        float size;
        float alpha;
    };
    for (const Bubble& b : {Bubble{{-420.f, 640.f}, 260.f, 0.06f}, Bubble{{400.f, 380.f}, 360.f, 0.05f},
                            Bubble{{-330.f, -520.f}, 300.f, 0.05f}, Bubble{{380.f, -780.f}, 200.f, 0.07f}}) {
        Entity& e = CreateUiElement(board, "Bubble");
        e.Get<UiRect>()->SetCentered({b.size, b.size}, b.at);
        e.Add<Image>([&](Image& i) {
            i.shape = Image::Shape::Circle;
            i.color = {1.f, 1.f, 1.f, b.alpha};
            i.raycastTarget = false;
        });
    }

    // The room for the tubes between the top bar and the buttons; the layout container fills
    // it and is scaled by the controller to fit the level's tubes.
    Entity& tubesArea = CreateUiElement(board, "TubesArea");
    tubesArea.Get<UiRect>()->SetStretch(20.f, 300.f, 20.f, 290.f);
    Entity& tubes = CreateUiElement(tubesArea, "Tubes");
    tubes.Get<UiRect>()->SetStretch();
    GridLayout& grid = tubes.Add<GridLayout>([](GridLayout& g) {
        // FitTubes reads the cell size and spacing back from the grid to work out its scale, and
        // sets the column count itself, so none is set here.
        g.cellSize = kCell;
        g.spacing = {16.f, 36.f};
        g.childAlignment = UiAlign::MiddleCenter;
        // Matters for odd counts: 7 tubes in 4 columns leave 3 in the second row.
        g.centerPartialRow = true;
    });

    Entity& bottom = CreateUiElement(board, "BottomBar");
    // The bar spans 70 to 250 above the bottom edge, so the bottom inset of the tubes' area has to
    // stay above 250.
    bottom.Get<UiRect>()->SetAnchored({0.5f, 0.f}, {0.5f, 0.f}, {0.f, 70.f}, {1000.f, 180.f});
    // Two buttons 440 wide, centred at -240 and 240, reach from -460 to 460 with a gap of 40
    // between them, inside the bar's 1000.
    Button& undo = ui::AddButton(scene, bottom, "UndoButton", ui::styles::Secondary(), "UNDO", {440.f, 168.f},
                                 {-240.f, 0.f}, "sortit/undo.svg");
    Button& skip = ui::AddButton(scene, bottom, "SkipButton", ui::styles::Accent(), "SKIP", {440.f, 168.f},
                                 {240.f, 0.f}, "sortit/skip.svg");
    ui::AddImage(scene, skip.GetEntity(), "AdBadge", palette::White, {96.f, 60.f}, {190.f, 70.f},
                 "sortit/ad_badge.svg");
    undo.GetEntity().Add<PlayClickSound>();
    skip.GetEntity().Add<PlayClickSound>();

    SortItTube& tube = TubeTemplate(scene, returnSound);
    std::vector<Ref<SortItBall>> balls;
    // The order of kBalls is part of the deal: the seeded draw picks templates by index, so
    // reordering the table changes which colours a level gets.
    for (const BallArt& art : kBalls) balls.emplace_back(BallTemplate(scene, art, landSound));

    GamePanelsSetup setup;
    setup.youWinSound = "";  // the solved board plays its own win sound
    setup.title = "Vado Vo";
    setup.accent = palette::Purple;
    setup.runningScore = false;
    setup.youWin = true;
    setup.youWinTitle = "You Win!";
    setup.youWinNextText = "NEXT LEVEL";
    setup.mode.enabled = true;
    setup.mode.title = "Choose a Mode";
    // The order counts, since button 0 is wired to standard and button 1 to arcade at the end.
    setup.mode.modes = {"STANDARD", "ARCADE"};
    GamePanels ui = BuildGamePanels(scene, setup);

    auto& levelEntity = CreateUiElement(*ui.topBar, "LevelText");
    levelEntity.Get<UiRect>()->SetAnchored({0.5f, 1.f}, {0.5f, 1.f}, {0.f, -55.f}, {600.f, 150.f});
    Label& level = levelEntity.Add<Label>([](Label& l) {
        // Stands only until SortIt::OnCreate writes the stored level's label.
        l.text = "Level 1";
        l.fontSize = 110.f;
        l.bold = true;
        l.color = palette::White;
        l.outline = true;
        l.outlineColor = palette::Rgb(0x1b1464, 0.6f);
        l.outlineWidth = 5.f;
        l.shadow = true;
        l.shadowColor = palette::TextShadow;
        l.shadowOffset = {0.f, -7.f};
        l.wrap = false;
        // Lets the text of a high level shrink from 110 towards 60 to stay inside its box.
        l.bestFit = true;
        l.minFontSize = 60.f;
    });
    if (ui.youWinBestLine) ui.youWinBestLine->SetText("Every tube is sorted!");
    if (Entity* card = ui.modePanel ? ui.modePanel->FindChild("Card") : nullptr) {
        Label& help = ui::AddLabel(scene, *card, "ModeHelp",
                                   "Standard: a run goes onto its own colour or into an empty tube.\n"
                                   "Arcade: a run goes onto any colour with room.",
                                   44.f, palette::InkSoft, {720.f, 230.f}, {0.f, -370.f}, false);
        help.wrap = true;
    }

    // These references must be set before OnCreate runs, as it deals from the templates and adds
    // the button listeners there.
    auto& game = scene.Create("SortIt").Add<SortIt>();
    game.prefabs = balls;
    game.tubePrefab = tube;
    game.tubesContainer = grid;
    game.winSound = winSound;
    game.panelMenu = *ui.panelMenu;
    game.levelText = level;
    // The panel's score line is reused here: OnCreate writes "Level N solved!" into it.
    game.youWinLevelText = ui.youWinScoreLine;
    game.undoButton = undo;
    game.skipLevelButton = skip;
    // With fewer than two buttons both references stay empty, and OnCreate then adds no mode
    // listeners.
    if (ui.modeButtons.size() >= 2) {
        game.standardButton = *ui.modeButtons[0];
        game.arcadeButton = *ui.modeButtons[1];
    }
}

}  // namespace pel
