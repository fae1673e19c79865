/*
 * Each LateTick counts the balls in play and compares whether one is riding with the state kept
 * from the tick before; the change from riding to not riding marks the launch and hides the hint.
 */
#include "games/bricks/bricks_hud.h"

#include "games/bricks/bricks_ball.h"
#include "platform/core/dump.h"
#include "platform/core/engine.h"

namespace pel::bricks {

bool BricksHud::launchedThisRun = false;

namespace {
// The flag is static and outlives the scene, so a rebuilt scene keeps the hint hidden until this
// registered reset clears it.
[[maybe_unused]] const bool kReset = [] {
    Engine::RegisterStaticReset([] { BricksHud::launchedThisRun = false; });
    return true;
}();
}  // namespace

void BricksHud::OnCreate() {
    if (launchHint) launchHint->SetActive(!launchedThisRun);
}

void BricksHud::LateTick() {
    if (!spawner) return;
    int inPlay = 0;
    bool riding = false;
    for (const auto& ball : spawner->balls)
        if (ball) {
            ++inPlay;
            riding = riding || ball->Riding();
        }
    // The ball that rode on the racket has left it: launched.
    if (riding_ && !riding) launchedThisRun = true;
    riding_ = riding;
    if (launchHint && launchedThisRun && launchHint->ActiveSelf()) launchHint->SetActive(false);
    if (ballCount) {
        std::string text = "x" + std::to_string(inPlay);
        // Sets the label only when the count has changed.
        if (ballCount->Text() != text) ballCount->SetText(std::move(text));
    }
}

void BricksHud::DumpFields(FieldSink& out) const {
    out.Field("launchedThisRun", launchedThisRun);
}

}  // namespace pel::bricks
