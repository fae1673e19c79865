#pragma once
// A game's leaderboard button. It is wired, and a press does nothing: no leaderboard service is
// called and no state changes. The game id is stored for the day one is.

#include "platform/core/component.h"
#include "platform/ui/button.h"

namespace pel {

class ButtonLeaderboardMenu : public Component {
public:
    enum class GameId {
        MainMenu = 0,
        Lumberman = 1,
        SortItStandard = 2,
        SortItArcade = 3,
        InvateTheEarth = 4,
        SlackBird = 5,
        BrickBreaker = 6,
        StackIt = 7,
        Basketball2DStandard = 8,
        Basketball2DArcade = 9,
        JumpyCat = 10,
    };

    GameId gameId = GameId::MainMenu;  // set by the scene
    Ref<Button> button;                // set by the scene

    void OnCreate() override;
    void OnButtonPressed() {}
    void DumpFields(FieldSink& out) const override;
};

const char* GameIdName(ButtonLeaderboardMenu::GameId id);

}  // namespace pel
