#pragma once
// What Brick Breaker tells the player beside the field: how to launch the ball, until the
// first launch of the app run ("Lift your finger low on the screen to launch"), and how many
// balls are in play (a ball icon and the count, under the level).

#include "games/bricks/bricks_spawner.h"
#include "platform/core/component.h"
#include "platform/ui/label.h"

namespace pel::bricks {

class BricksHud : public Component {
public:
    static constexpr const char* kLaunchHint = "Lift your finger low on the screen to launch";
    // A ball was launched from the racket in this app run (not stored).
    static bool launchedThisRun;

    Ref<BricksSpawner> spawner;  // set by the scene
    Ref<Entity> launchHint;
    Ref<Label> ballCount;        // "x2"

    void OnCreate() override;
    void LateTick() override;
    void DumpFields(FieldSink& out) const override;

private:
    bool riding_ = false;  // a ball rode on the racket last frame
};

}  // namespace pel::bricks
