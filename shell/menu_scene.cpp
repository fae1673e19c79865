/*
 * Builds the main menu from the game records: sounds, backdrop, a grid of big tiles, a row of
 * small ones, and the settings and trophy cards above them. MenuScene wraps the records in a
 * SceneInfo whose build function calls BuildMenuScene; that picks each row's games with
 * GamesInRow, chooses a starting scale and gives MenuTileFit the limits for later layouts.
 * Creation order matters twice: later siblings cover earlier ones, and the tiles' trophy buttons
 * are made before the card they refer to, so they are linked to it near the end.
 */
#include "shell/menu_scene.h"

#include <algorithm>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/horizontal_layout.h"
#include "platform/ui/ui_rect.h"
#include "shell/back_key.h"
#include "shell/button_leaderboard_menu.h"
#include "shell/button_settings_menu.h"
#include "shell/game_record.h"
#include "shell/menu_tile_fit.h"
#include "shell/mini_game_button.h"
#include "shell/music_start.h"
#include "shell/play_click_sound.h"
#include "shell/progress_reset.h"
#include "shell/reset_progress_card.h"
#include "shell/settings_panel.h"
#include "shell/shell_services.h"
#include "shell/sound_manager.h"
#include "shell/trophy_card.h"
#include "shell/ui_kit.h"

namespace pel {

namespace {

constexpr const char* kClickSound = "click";
constexpr const char* kMenuMusic = "music_menu";

// The size that the tile's inner offsets and font sizes are designed for; smaller grids scale the
// whole tile instead of changing those numbers.
constexpr glm::vec2 kTileSize{440.f, 540.f};
// Measured down from the canvas top. The title ends at 195 + 210 = 405 and the subtitle at 410 +
// 90 = 500, which leaves 20 units before the tiles.
constexpr float kGridTop = 520.f;
// The "More" row along the bottom edge, and its small tiles.
constexpr float kMoreRowHeight = 440.f;
constexpr glm::vec2 kSmallTileSize{236.f, 270.f};

void AddSoundManager(SceneBuilder& scene) {
    auto& e = scene.Create("SoundManager");
    auto& click = e.Add<AudioSource>([](AudioSource& a) {
        a.clip = SoundLibrary::Get(kClickSound);
        a.volume = 0.8f;
    });
    e.Add<SoundManager>().clickSound = click;
}

void AddMusic(SceneBuilder& scene) {
    auto& music = scene.Create("MenuMusic");
    music.Add<AudioSource>([](AudioSource& a) {
        a.loop = true;
        a.volume = 0.45f;
        a.kind = AudioSource::Kind::Music;
    });
    music.Add<MusicStart>().clipName = kMenuMusic;
}

// Columns and tile scale for a number of tiles: two big columns for a few games, three
// smaller ones once the games would not fit the screen in two.
struct TileGrid {
    int columns;
    float scale;
};
// The scale shrinks cells and gaps together, so three columns at 0.66 need (3 * 440 + 2 * 44) *
// 0.66 = 929 units and stay within the 1000-unit grid; two at full size need 924.
TileGrid GridFor(int tiles) {
    if (tiles <= 4) return {2, 1.f};
    if (tiles <= 9) return {3, 0.66f};
    return {3, 0.56f};
}

// The same, small enough for every row to fit in `height` reference units.
TileGrid GridWithin(int tiles, float height) {
    TileGrid grid = GridFor(tiles);
    // Rounds up, so 7 tiles in 3 columns make 3 rows. The minimum of 1 covers an empty list, which
    // would otherwise give a negative height in the next step.
    const int rows = std::max(1, (tiles + grid.columns - 1) / grid.columns);
    const float needed = static_cast<float>(rows) * kTileSize.y + static_cast<float>(rows - 1) * 50.f;
    // This can only shrink the tiles. With 940 units of height, 4 tiles in 2 rows need 2 * 540 +
    // 50 = 1130, giving 0.83 instead of 1; 6 tiles also make 2 rows but already use 0.66, which
    // stays.
    grid.scale = std::min(grid.scale, height / needed);
    return grid;
}

// Nests body, face and picture inside the tile, with the trophy button beside the body. The
// returned component still lacks its card: BuildMenuScene keeps its address and sets the card
// later, so the component must stay in place until then.
TrophyButton& AddTile(SceneBuilder& scene, Entity& grid, const GameRecord& game, float scale) {
    const ui::ButtonStyle tileStyle{palette::White, palette::Rgb(0xb197fc), palette::Ink};
    // The grid sizes the tile; its body keeps the design size and is scaled to fit the cell.
    auto& tile = scene.Create("Tile_" + game.tile.label, &grid);
    // At a scale of 0.66 the cell is 290.4 by 356.4, while the body stays 440 by 540 and its
    // transform shrinks it. Both need the same scale, or the picture would not match the tile's
    // area.
    tile.Add<UiRect>().SetSize(kTileSize * scale);
    auto& body = scene.Create("Body", &tile);
    body.Add<UiRect>().SetCentered(kTileSize);
    body.Transform().SetLocalScale({scale, scale, 1.f});
    body.Add<Image>([&](Image& lip) {
        lip.shape = Image::Shape::RoundedRect;
        lip.cornerRadius = 52.f;
        lip.color = tileStyle.lip;
        lip.shadow = true;
        lip.shadowOffset = {0.f, -12.f};
        lip.shadowBlur = 24.f;
    });
    auto& face = scene.Create("Face", &body);
    face.Add<UiRect>().SetStretch(0.f, 14.f, 0.f, 0.f);
    auto& faceImage = face.Add<Image>([&](Image& f) {
        f.shape = Image::Shape::RoundedRect;
        f.cornerRadius = 52.f;
        f.color = tileStyle.face;
    });
    auto& picture = ui::AddImage(scene, face, "Picture", game.tile.color, {392.f, 372.f}, {0.f, 60.f});
    picture.shape = Image::Shape::RoundedRect;
    picture.cornerRadius = 40.f;
    ui::AddImage(scene, picture.GetEntity(), "Icon", palette::White, {330.f, 330.f}, {0.f, 0.f}, game.tile.icon);
    ui::AddLabel(scene, face, "Name", game.tile.label, 58.f, palette::Ink, {400.f, 90.f}, {0.f, -196.f});

    auto& button = tile.Add<Button>();
    // The button sits on the tile, which has no image of its own, so it is pointed at the face two
    // levels down.
    button.targetGraphic = faceImage;
    tile.Add<MiniGameButton>().miniGameIndex = game.sceneIndex;

    // Its parent is the tile and not the scaled body, so the scale has to be applied by hand, to
    // the corner offset (-22 becomes -14.5 at 0.66) and to the button's own transform below.
    Button& board = ui::AddRoundButton(scene, tile, "LeaderboardButton",
                                       {palette::Yellow, palette::Rgb(0xe67700), palette::White}, "shell/trophy.svg",
                                       118.f, {1.f, 1.f}, glm::vec2(-22.f, -22.f) * scale);
    board.GetEntity().Transform().SetLocalScale({scale, scale, 1.f});
    board.GetEntity().Add<ButtonLeaderboardMenu>([&](ButtonLeaderboardMenu& b) {
        b.gameId = game.leaderboard;
        b.button = board;
    });
    auto& trophy = board.GetEntity().Add<TrophyButton>([&](TrophyButton& t) {
        t.button = board;
        t.game = TrophyButton::GameOf(game);
    });
    board.GetEntity().Add<PlayClickSound>();
    return trophy;
}

// A small tile of the "More" row: the icon on its colour and the name, no leaderboard button.
void AddSmallTile(SceneBuilder& scene, Entity& row, const GameRecord& game) {
    auto& tile = scene.Create("Tile_" + game.tile.label, &row);
    // These tiles have one fixed size, so they need no separate scaled body: the lip image sits on
    // the tile itself.
    tile.Add<UiRect>().SetSize(kSmallTileSize);
    tile.Add<Image>([&](Image& lip) {
        lip.shape = Image::Shape::RoundedRect;
        lip.cornerRadius = 36.f;
        lip.color = palette::Rgb(0xb197fc);
        lip.shadow = true;
        lip.shadowOffset = {0.f, -8.f};
        lip.shadowBlur = 16.f;
    });
    auto& face = scene.Create("Face", &tile);
    face.Add<UiRect>().SetStretch(0.f, 10.f, 0.f, 0.f);
    auto& faceImage = face.Add<Image>([&](Image& f) {
        f.shape = Image::Shape::RoundedRect;
        f.cornerRadius = 36.f;
        f.color = palette::White;
    });
    auto& picture = ui::AddImage(scene, face, "Picture", game.tile.color, {204.f, 176.f}, {0.f, 30.f});
    picture.shape = Image::Shape::RoundedRect;
    picture.cornerRadius = 28.f;
    ui::AddImage(scene, picture.GetEntity(), "Icon", palette::White, {160.f, 160.f}, {0.f, 0.f}, game.tile.icon);
    ui::AddLabel(scene, face, "Name", game.tile.label, 36.f, palette::Ink, {220.f, 56.f}, {0.f, -96.f});
    tile.Add<Button>().targetGraphic = faceImage;
    tile.Add<MiniGameButton>().miniGameIndex = game.sceneIndex;
}

// The "More" row along the bottom: a heading and the small tiles of the smaller scenes in the
// build list; returns the row (none without such games).
Entity* AddMoreRow(SceneBuilder& scene, Entity& canvas, const std::vector<const GameRecord*>& games) {
    if (games.empty()) return nullptr;
    // Raised 40 units and 400 high, so its top lies exactly kMoreRowHeight above the bottom edge,
    // the space kept clear of the big tiles.
    auto& more = ui::AddAnchored(scene, canvas, "More", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 40.f},
                                 {1000.f, kMoreRowHeight - 40.f});
    auto& heading = ui::AddLabel(scene, more, "MoreTitle", "More", 64.f, palette::White, {600.f, 90.f});
    heading.shadow = true;
    heading.shadowColor = palette::Rgb(0x2b1a6b, 0.5f);
    heading.GetEntity().Get<UiRect>()->SetAnchored({0.5f, 1.f}, {0.5f, 1.f}, {0.f, 0.f}, {600.f, 90.f});
    // One line on each side of the heading. At 290 from the centre and 300 wide, each runs from
    // 140 to 440, and 45 down is the middle of the 90-unit heading.
    for (float side : {-1.f, 1.f}) {
        auto& rule = ui::AddAnchored(scene, more, "Rule", {0.5f, 1.f}, {0.5f, 0.5f}, {side * 290.f, -45.f},
                                     {300.f, 6.f});
        rule.Add<Image>([](Image& i) {
            i.shape = Image::Shape::RoundedRect;
            i.cornerRadius = 3.f;
            i.color = palette::Rgb(0xffffff, 0.45f);
            i.raycastTarget = false;
        });
    }
    // Four tiles take 4 * 236 + 3 * 16 = 992 of the 1000 units.
    auto& row = ui::AddAnchored(scene, more, "MoreGames", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 0.f},
                                {1000.f, kSmallTileSize.y});
    row.Add<HorizontalLayout>([](HorizontalLayout& h) {
        h.spacing = 16.f;
        h.childAlignment = UiAlign::MiddleCenter;
    });
    for (const GameRecord* game : games) AddSmallTile(scene, row, *game);
    return &more;
}

}  // namespace

void PrepareMenuScene() { SoundLibrary::Prepare({kClickSound, kMenuMusic}); }

SceneInfo MenuScene(std::vector<GameRecord> games) {
    // The lambda owns the moved records, so building does not depend on the caller's vector, and
    // the record pointers taken while building point into this copy.
    return {0, "Menu", "scenes/Menu", [games = std::move(games)](SceneBuilder& s) { BuildMenuScene(s, games); }, true,
            PrepareMenuScene};
}

// Expects the engine's build list to be filled in first, since a record whose scene is not in it
// gets no tile.
void BuildMenuScene(SceneBuilder& scene, const std::vector<GameRecord>& games) {
    AddSoundManager(scene);
    // The persistent ad, consent and analytics services (services/menu_services.cpp).
    if (auto& services = ShellServices().menuServices) services(scene);
    AddMusic(scene);

    Entity& canvas = ui::AddCanvas(scene, "MenuCanvas");
    canvas.Get<Canvas>()->fullScreen = true;  // the menu uses a landscape screen's whole width
    auto& background = scene.Create("Background", &canvas);
    background.Add<UiRect>().SetStretch();
    background.Add<Image>([](Image& i) {
        i.svg = "shell/menu_bg.svg";  // the vertical gradient
        i.raycastTarget = false;
    });
    // Soft bubbles and confetti over the gradient (from the top-left, reference units).
    struct Dot {
        // Counted from the top-left with y growing downwards, while the canvas's y grows upwards,
        // so the loop negates it: {80, 240} is placed at {80, -240}.
        glm::vec2 at;
        float radius;
        glm::vec4 color;
    };
    const glm::vec4 mist = palette::Rgb(0xffffff, 0.06f);
    for (const Dot& d : {Dot{{80.f, 240.f}, 240.f, mist}, Dot{{1040.f, 600.f}, 320.f, mist},
                         Dot{{160.f, 1520.f}, 360.f, mist}, Dot{{940.f, 1800.f}, 220.f, palette::Rgb(0xffffff, 0.07f)},
                         Dot{{220.f, 660.f}, 20.f, palette::Rgb(0xffd43b, 0.8f)},
                         Dot{{880.f, 220.f}, 16.f, palette::Rgb(0x63e6be, 0.8f)},
                         Dot{{960.f, 1240.f}, 24.f, palette::Rgb(0xff8787, 0.8f)},
                         Dot{{120.f, 1120.f}, 14.f, palette::Rgb(0xffffff, 0.7f)},
                         Dot{{600.f, 120.f}, 12.f, palette::Rgb(0xffffff, 0.6f)},
                         Dot{{780.f, 880.f}, 18.f, palette::Rgb(0xffd43b, 0.6f)},
                         Dot{{310.f, 1770.f}, 16.f, palette::Rgb(0x63e6be, 0.6f)}}) {
        auto& e = ui::AddAnchored(scene, background, "Bubble", {0.f, 1.f}, {0.5f, 0.5f}, {d.at.x, -d.at.y},
                                  {d.radius * 2.f, d.radius * 2.f});
        e.Add<Image>([&](Image& i) {
            i.shape = Image::Shape::Circle;
            i.color = d.color;
            i.raycastTarget = false;
        });
    }

    // Under the settings gear in the top-right corner.
    auto& title = ui::AddAnchored(scene, canvas, "Title", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -195.f}, {900.f, 210.f});
    title.Add<Label>([](Label& l) {
        l.text = "Pelmorix";
        l.fontSize = 170.f;
        l.bold = true;
        l.color = palette::White;
        l.shadow = true;
        l.shadowColor = palette::Rgb(0x2b1a6b, 0.6f);
        l.shadowOffset = {0.f, -10.f};
        l.wrap = false;
    });
    auto& subtitle = ui::AddAnchored(scene, canvas, "Subtitle", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -410.f},
                                     {900.f, 90.f});
    subtitle.Add<Label>([](Label& l) {
        l.text = "Pick a game and play!";
        l.fontSize = 60.f;
        l.bold = true;
        l.color = palette::Rgb(0xffffff, 0.85f);
    });

    const BuildList& scenes = scene.GetEngine().Scenes();
    const std::vector<const GameRecord*> shown = GamesInRow(games, MenuRow::Games, &scenes);
    const std::vector<const GameRecord*> more = GamesInRow(games, MenuRow::More, &scenes);
    // Only the big tiles count here, as they alone decide the columns. Above a "More" row they
    // have 1920 - 520 - 440 - 20 = 940 units of height.
    const int tiles = static_cast<int>(shown.size());
    // With a "More" row the games keep above it.
    const TileGrid layout = more.empty() ? GridFor(tiles) : GridWithin(tiles, 1920.f - kGridTop - kMoreRowHeight - 20.f);
    auto& grid = ui::AddAnchored(scene, canvas, "Games", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -kGridTop}, {1000.f, 1300.f});
    grid.Add<GridLayout>([&](GridLayout& g) {
        g.cellSize = kTileSize * layout.scale;
        g.spacing = glm::vec2(44.f, 50.f) * layout.scale;
        g.constraint = GridLayout::Constraint::FixedColumnCount;
        g.constraintCount = layout.columns;
        g.childAlignment = UiAlign::UpperCenter;
        g.centerPartialRow = true;
    });
    // Held until the trophy card exists, since that is created later to lie on top.
    std::vector<TrophyButton*> trophies;
    for (const GameRecord* game : shown) trophies.push_back(&AddTile(scene, grid, *game, layout.scale));
    // Columns and size follow the canvas: a landscape window gets a wide block, a resize or a
    // turned phone lays the tiles out again at once.
    Entity* moreRow = AddMoreRow(scene, canvas, more);
    grid.Add<MenuTileFit>([&](MenuTileFit& fit) {
        fit.top = kGridTop;
        // Keeps 460 units free with a "More" row, 440 for the row and 20 for a gap, or a 60-unit
        // margin without one.
        fit.bottom = more.empty() ? 60.f : kMoreRowHeight + 20.f;
        // The inverse of the starting scale: from 0.66 the limit is about 1.52, which brings a
        // tile back to its 440 by 540 design size.
        fit.maxScale = 1.f / layout.scale;
        if (moreRow) {
            fit.moreRow = *moreRow;
            fit.moreSize = {1000.f, kMoreRowHeight};
        }
    });
    Log::Info("menu: {} games", tiles + static_cast<int>(more.size()));

    // The gear comes before the settings panel in the canvas, so the open panel covers it.
    Button& gear = ui::AddRoundButton(scene, canvas, "SettingsButton", {palette::White, palette::Rgb(0xb197fc),
                                      palette::Purple}, "shell/gear.svg", 150.f, {1.f, 1.f}, {-115.f, -115.f});
    // The services' controls (the privacy button), under the settings panel too.
    if (auto& controls = ShellServices().menuControls) controls(scene, canvas);
    SettingsPanel settingsPanel = AddSettingsPanel(scene, canvas, ProgressKeys(games));
    Entity& settings = *settingsPanel.panel;
    // The trophy card lies above everything else of the menu.
    TrophyCard& trophyCard = AddTrophyCard(scene, canvas);
    for (TrophyButton* t : trophies) t->card = trophyCard;
    gear.GetEntity().Add<ButtonSettingsMenu>([&](ButtonSettingsMenu& s) {
        s.settingsMenuButtonType = ButtonSettingsMenu::SettingsMenuButtonType::Show;
        s.button = gear;
        s.panel = settings;
    });
    gear.GetEntity().Add<PlayClickSound>();

    // Set up last because it refers to the settings panel, the trophy card and the reset card,
    // which must exist first. Unlike the key in BuildGamePanels, this one is given no PanelMenu.
    auto& back = scene.Create("BackKey").Add<BackKey>();
    back.settingsPanel = settings;
    back.menuCards = {trophyCard.GetEntity(), settingsPanel.resetCard->GetEntity()};
    back.quitOnBack = true;
}

}  // namespace pel
