#pragma once
// The trophy card of the main menu: a tile's trophy badge opens it with that game's stored
// best and, for a game with levels, the level being played, read from the preference store
// when it opens. The close button (or the back key) closes it; nothing else changes.

#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace pel {

struct GameRecord;

// What the card shows of a game, from its record.
struct TrophyGame {
    int sceneIndex = -1;
    std::string label;     // the game's name on the menu
    std::string icon;      // its tile art
    glm::vec4 color{1.f};  // behind the art
    std::string bestKey;   // "" when the game keeps no best
    std::string levelKey;  // "" when it has no levels (stored zero-based)
};

class TrophyCard : public Component {
public:
    Ref<Entity> panel;        // the dimmed card, off while closed
    Ref<UiRect> card;         // sized to the rows shown
    Ref<Label> title;         // the game's name
    Ref<Image> picture;       // the tile's colour behind the icon
    Ref<Image> icon;          // the tile's art
    Ref<Entity> bestRow, levelRow;
    Ref<Label> bestValue, levelValue;
    Ref<Button> closeButton;

    // Fills the card for `game` from the store and opens it.
    void Show(const TrophyGame& game);
    void Close();
    bool IsOpen() const;

    void DumpFields(FieldSink& out) const override;

private:
    int shownScene_ = -1;
};

// The trophy badge of a menu tile: opens the card for its game.
class TrophyButton : public Component {
public:
    Ref<Button> button;     // set by the scene
    Ref<TrophyCard> card;   // set by the scene
    TrophyGame game;        // the tile's game

    static TrophyGame GameOf(const GameRecord& record);

    void OnCreate() override;
    void OnButtonPressed();
};

// The card, closed, on the menu canvas.
TrophyCard& AddTrophyCard(SceneBuilder& scene, Entity& canvas);

}  // namespace pel
