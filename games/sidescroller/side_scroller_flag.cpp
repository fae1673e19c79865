/*
 * Answers the hero's first overlap with a log line, the win sound and the you-win panel, and
 * ignores later ones.
 */
#include "games/sidescroller/side_scroller_flag.h"

#include "platform/core/dump.h"
#include "platform/core/log.h"

namespace pel::sidescroller {

void FlagGoal::OverlapBegin(const Overlap& overlap) {
    // Testing hero first keeps an unset hero from matching a null otherEntity.
    if (reached || !hero || overlap.otherEntity.Get() != hero.Get()) return;
    reached = true;
    Log::Info("flag reached");
    if (winSound) winSound->Play();
    if (panelMenu && panelMenu->panelYouWin) panelMenu->panelYouWin->SetActive(true);
}

void FlagGoal::DumpFields(FieldSink& out) const { out.Field("reached", reached); }

}  // namespace pel::sidescroller
