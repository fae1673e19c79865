/*
 * Subscribes to the scene's button and gives the game id a readable name for the field dump.
 */
#include "shell/button_leaderboard_menu.h"

#include "platform/core/dump.h"

namespace pel {

void ButtonLeaderboardMenu::OnCreate() {
    if (!button) return;
    // The button may outlive this component, so its listener holds a Ref and tests it before the
    // call.
    Ref<ButtonLeaderboardMenu> self(*this);
    button->AddListener([self] {
        if (self) self->OnButtonPressed();
    });
}

const char* GameIdName(ButtonLeaderboardMenu::GameId id) {
    using G = ButtonLeaderboardMenu::GameId;
    switch (id) {
        case G::MainMenu: return "MainMenu";
        case G::Lumberman: return "Lumberman";
        case G::SortItStandard: return "SortItStandard";
        case G::SortItArcade: return "SortItArcade";
        case G::InvateTheEarth: return "InvateTheEarth";
        case G::SlackBird: return "SlackBird";
        case G::BrickBreaker: return "BrickBreaker";
        case G::StackIt: return "StackIt";
        case G::Basketball2DStandard: return "Basketball2DStandard";
        case G::Basketball2DArcade: return "Basketball2DArcade";
        case G::JumpyCat: return "JumpyCat";
    }
    // Reached only by a value outside the enumerators, such as 11 from a cast, since each
    // enumerator returns above.
    return "Unknown";
}

void ButtonLeaderboardMenu::DumpFields(FieldSink& out) const { out.Field("gameId", GameIdName(gameId)); }

}  // namespace pel
