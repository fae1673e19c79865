#pragma once
// A Vado Vo ball: its colour, and the flight that carries it from one tube to another.
//
// A move fills `path` with three waypoints (the source tube's entry point, the destination's
// entry point, the destination slot) and calls StartMovement. The flight waits out its delay,
// then runs one leg per waypoint, each leg lasting until frame time x 15 has added up to 1
// (about a fifteenth of a second whatever its length), with both ends re-read every frame. When
// it lands the ball sits exactly on its slot, `path` is empty again, a landing sound plays and,
// if it was the last ball in the air, the board is checked for a win.
//
// `animationsCount` counts the flights started and not yet landed, across the whole app run:
// while it is above 0 tube presses and undo are ignored. The controller sets it back to 0 when
// its scene goes, since flights cut off by a scene load never land.

#include <vector>

#include "games/sortit/ball_color.h"
#include "platform/core/component.h"
#include "platform/ui/ui_rect.h"

namespace pel {

class SortItBall : public Component {
public:
    // Set by the template.
    BallColor ballColor = BallColor::Blue;
    Ref<UiRect> rectTransform;   // the ball's own rectangle, moved by the flight
    Ref<Entity> soundFxPrefab;   // a one-shot landing sound (an entity with a SoundFx)

    // The flight's waypoints; empty while the ball rests.
    std::vector<Ref<UiRect>> path;

    // Flights in progress.
    static int animationsCount;

    // Counts the flight at once and starts it after `delay` seconds of game time.
    void StartMovement(float delay);
    // The flight itself (a timed routine); started by StartMovement.
    Routine MoveTo(float delay);

    bool Flying() const { return !path.empty(); }
    void DumpFields(FieldSink& out) const override;

private:
    // Every tube empty or holding four balls of one colour: the controller's OnWin.
    static void WinCheck();
};

}  // namespace pel
