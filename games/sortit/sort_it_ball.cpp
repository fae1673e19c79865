/*
 * Flies a ball along its waypoints as a timed routine and checks the board once no flight is left.
 * StartMovement counts the flight before the routine begins, and the routine takes it off the
 * shared counter after landing. The check reads the tubes through SortIt::Instance and reports a
 * solved board to OnWin.
 */
#include "games/sortit/sort_it_ball.h"

#include <algorithm>

#include "games/sortit/sort_it.h"
#include "games/sortit/sort_it_tube.h"
#include "platform/core/dump.h"
#include "platform/core/engine.h"

namespace pel {

int SortItBall::animationsCount = 0;

namespace {
[[maybe_unused]] const bool kReset = (Engine::ResetOnAppStart(SortItBall::animationsCount), true);

constexpr float kLegSpeed = 15.f;  // legs per second of game time

glm::vec3 WorldOf(const Ref<UiRect>& rect, glm::vec3 fallback) {
    return rect ? rect->Transform().WorldPosition() : fallback;
}
}  // namespace

void SortItBall::StartMovement(float delay) {
    ++animationsCount;
    StartRoutine(MoveTo(delay));
}

Routine SortItBall::MoveTo(float delay) {
    co_await WaitSeconds(delay);
    if (!path.empty()) {
        Ref<UiRect> start = path.front();
        // The first leg runs from the first waypoint to itself: the ball is put at the source
        // tube's entry point and held there for the leg's duration.
        for (size_t leg = 0; leg < path.size(); ++leg) {
            const Ref<UiRect> end = path[leg];
            float t = 0.f;
            do {
                // At 60 frames per second t grows by 15 / 60 = 0.25, so a leg takes about four
                // frames.
                t += GetTime().FrameTime() * kLegSpeed;
                const glm::vec3 here = Transform().WorldPosition();
                const glm::vec3 from = WorldOf(start, here);
                const glm::vec3 to = WorldOf(end, here);
                // The clamp keeps a long frame from carrying the ball past the end of its leg.
                Transform().SetWorldPosition(from + (to - from) * std::clamp(t, 0.f, 1.f));
                co_await NextFrame();
            } while (t < 1.f);
            Transform().SetWorldPosition(WorldOf(end, Transform().WorldPosition()));
            start = end;
        }
    }
    path.clear();
    --animationsCount;
    if (soundFxPrefab) GetEngine().Clone(*soundFxPrefab).SetActive(true);
    // Other balls of the same move keep the count above 0 until they land. The tubes' lists
    // already hold the whole move by then, so the check sees the finished board.
    if (animationsCount <= 0) WinCheck();
}

void SortItBall::WinCheck() {
    SortIt* game = SortIt::Instance.Get();
    if (!game) return;
    for (const Ref<SortItTube>& tube : game->tubes) {
        if (!tube) continue;
        const auto& balls = tube->balls;
        if (balls.empty()) continue;
        if (balls.size() != 4) return;
        for (const Ref<SortItBall>& b : balls)
            if (!b || b->ballColor != balls.front()->ballColor) return;
    }
    game->OnWin();
}

void SortItBall::DumpFields(FieldSink& out) const {
    out.Field("ballColor", BallColorName(ballColor));
    out.Field("flying", Flying());
}

}  // namespace pel
