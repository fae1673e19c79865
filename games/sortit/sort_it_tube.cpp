/*
 * Turns presses on tubes into selections and moves, and glides each tube's top ball to its place.
 * A press compares this tube with the shared ActiveTube to tell a selection, a deselection and a
 * move apart. A move starts the flights and changes both ball lists at once, so the lists run
 * ahead of the picture; until the last ball lands, presses are ignored and the glide leaves a
 * flying ball alone.
 */
#include "games/sortit/sort_it_tube.h"

#include <algorithm>
#include <string>

#include "games/sortit/sort_it.h"
#include "games/sortit/sort_it_ball.h"
#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/ui/pointer_down_handler.h"
#include "shell/panel_menu.h"

namespace pel {

Ref<SortItTube> SortItTube::ActiveTube;

namespace {
[[maybe_unused]] const bool kReset = (Engine::ResetOnAppStart(SortItTube::ActiveTube), true);

constexpr float kStagger = 0.05f;   // seconds between the balls of one move
constexpr float kGlideRate = 12.f;  // fraction of the remaining way per second

// Presses are ignored while the pause, tutorial or you-win panel is up (not the mode panel).
bool PanelBlocksPresses(const SortIt* game) {
    if (!game || !game->panelMenu) return false;
    const PanelMenu& menu = *game->panelMenu;
    return PanelMenu::IsShown(menu.panelMenu) || PanelMenu::IsShown(menu.panelTutorial) ||
           PanelMenu::IsShown(menu.panelYouWin);
}
}  // namespace

void SortItTube::OnCreate() {
    if (auto* handler = GetEntity().Get<PointerDownHandler>())
        handler->onPointerDown = [this](const PointerEventData&) { OnPointerDown(); };
}

void SortItTube::OnPointerDown() {
    if (SortItBall::animationsCount > 0) return;
    SortIt* game = SortIt::Instance.Get();
    if (PanelBlocksPresses(game)) return;

    SortItTube* source = ActiveTube.Get();
    if (source == this) {
        if (!balls.empty() && returnBallSound) returnBallSound->Play();
        ActiveTube.Reset();
        return;
    }
    if (!source) {
        ActiveTube = *this;
        return;
    }
    ActiveTube.Reset();
    if (source->balls.empty() || !source->balls.back()) return;

    const bool anyTube = game && game->AnyTube;
    // Fixed before the loop, because the top balls of both tubes change as the run moves.
    const BallColor reference =
        (anyTube || balls.empty() || !balls.back()) ? source->balls.back()->ballColor : balls.back()->ballColor;

    int moved = 0;
    while (!source->balls.empty()) {
        Ref<SortItBall> ball = source->balls.back();
        if (!ball) break;
        const size_t n = balls.size();
        // Keeps positions[n] in range. If this tube holds two reds and three reds arrive, they
        // meet n = 2, 3 and 4, so two move and the third stays.
        if (n > 0 && (n >= static_cast<size_t>(kCapacity) || ball->ballColor != reference)) break;

        ball->path = {source->tubeEntryPos, tubeEntryPos, positions[n]};
        ball->GetEntity().SetParent(&GetEntity(), true);
        ball->StartMovement(static_cast<float>(moved) * kStagger);
        // The snapshot must hold the tubes as they were before the move.
        if (moved == 0 && game) game->SaveUndo();
        balls.push_back(ball);
        source->balls.pop_back();
        ++moved;
    }
}

void SortItTube::FrameTick() {
    if (balls.empty()) return;
    SortItBall* top = balls.back().Get();
    if (!top || top->Flying()) return;
    const Ref<UiRect>& target =
        ActiveTube == this ? tubeEntryPos : positions[std::min(balls.size(), positions.size()) - 1];
    if (!target) return;
    // At 60 frames per second f is 12 / 60 = 0.2, a fifth of the remaining way, so the ball slows
    // as it arrives. The clamp prevents overshoot when a frame lasts over 1/12 s.
    const float f = std::clamp(GetTime().FrameTime() * kGlideRate, 0.f, 1.f);
    const glm::vec3 here = top->Transform().WorldPosition();
    top->Transform().SetWorldPosition(here + (target->Transform().WorldPosition() - here) * f);
}

void SortItTube::DumpFields(FieldSink& out) const {
    // Runs from bottom to top: "Red,Red,Blue" has the blue ball on top.
    std::string colors;
    for (const Ref<SortItBall>& b : balls) {
        if (!colors.empty()) colors += ',';
        colors += b ? BallColorName(b->ballColor) : "?";
    }
    out.Field("balls", static_cast<int>(balls.size()));
    out.Field("colors", colors);
    out.Field("selected", ActiveTube == this);
}

}  // namespace pel
