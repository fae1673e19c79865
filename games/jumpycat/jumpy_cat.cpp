/*
 * Drives the cat from the engine's callbacks. AddScorePoint and OverlapBegin raise two counters,
 * and the frame tick works out the pace from them, reads the steering, wraps the cat round the
 * sides and checks for a fall. Steering replaces only the horizontal speed and a rocket only the
 * vertical one, so neither cancels the other. `appRun` is static and carries over from one scene
 * start to the next, while the counters belong to the component.
 */
#include "games/jumpycat/jumpy_cat.h"

#include <algorithm>
#include <string>

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "shell/game_kit.h"

namespace pel {

JumpyCat::AppRun JumpyCat::appRun;

namespace {
// The constant exists for its initialiser, which registers `appRun` while the program loads; the
// comma operator then supplies the value.
[[maybe_unused]] const bool kReset = (Engine::ResetOnAppStart(JumpyCat::appRun), true);
}  // namespace

void JumpyCat::OnCreate() {
    // The scene load set normal speed; the pace starts there.
    _timeScale = GetTime().TimeScale();
}

void JumpyCat::OnStart() {
    rb = GetEntity().Get<Rigidbody2D>();
    // Kept before any steering, because facing is shown by the sign of the x scale: this scale
    // faces left, its mirror image right.
    defaultScale = Transform().LocalScale();
    // With a half height of 10 and a play area aspect of 0.45 this gives 4.5 + 1 = 5.5.
    if (Camera* cam = Camera::Main(GetEngine())) appRun.worldWidth = cam->orthographicSize * cam->PlayAreaAspect() + 1.f;
    if (background)
        background->Transform().SetLocalScale(appRun.backgroundLeft ? glm::vec3(1.f, 1.f, 1.f)
                                                                    : glm::vec3(-1.f, 1.f, 1.f));
    appRun.backgroundLeft = !appRun.backgroundLeft;
}

void JumpyCat::FrameTick() {
    // While either panel is up the time scale is not written, and the fall test below cannot
    // report game over again.
    if (panelMenu && (PanelMenu::IsShown(panelMenu->panelMenu) || PanelMenu::IsShown(panelMenu->panelGameOver)))
        return;

    // Pace.
    _timeScale = 1.f + _timeScaleIncrement * static_cast<float>(blocksJumped) -
                 _clockPower * static_cast<float>(_clocksCollected);
    // Only the result is clamped, not the counters. At 30 points and 2 clocks the pace is 1 + 1.5
    // - 1 = 1.5; at 50 points the sum is 3.5, so a first clock brings it to 3 and the pace stays
    // at 2. In the same way, clocks beyond what is needed for normal speed offset later points.
    _timeScale = std::clamp(_timeScale, 1.f, _maxTimeScale);
    GetTime().SetTimeScale(_timeScale);

    // Steering by screen half; a touch at exactly half the width steers left.
    Input& in = GetInput();
    if (in.PointerHeld() && !PanelMenu::IsPointerOverUI(GetEngine())) {
        const int half = GetEngine().ScreenSize().x / 2;
        movement = in.PointerPosition().x > static_cast<float>(half) ? movementSpeed : -movementSpeed;
        if (movement > 0.f)
            Transform().SetLocalScale({-defaultScale.x, defaultScale.y, defaultScale.z});
        else if (movement < 0.f)
            Transform().SetLocalScale(defaultScale);
    } else {
        movement = 0.f;
    }

    // Wrap-around at the sides of the play area (they move when the window is resized); the
    // body keeps its velocity.
    if (Camera* cam = Camera::Main(GetEngine())) appRun.worldWidth = cam->orthographicSize * cam->PlayAreaAspect() + 1.f;
    glm::vec3 p = Transform().WorldPosition();
    // The cat is put exactly on the opposite limit, and since both tests are strict it is not sent
    // straight back on the next frame.
    if (p.x > appRun.worldWidth)
        Transform().SetWorldPosition({-appRun.worldWidth, p.y, p.z});
    else if (p.x < -appRun.worldWidth)
        Transform().SetWorldPosition({appRun.worldWidth, p.y, p.z});

    // Fallen too far below the camera.
    if (Camera* cam = Camera::Main(GetEngine())) {
        // With the camera at y 30 and a depth of 22, the game ends once the cat is below y 8.
        if (Transform().WorldPosition().y - cam->Transform().WorldPosition().y < -appRun.worldHeight) OnGameOver();
    }
}

void JumpyCat::PhysicsTick() {
    if (rb) rb->SetVelocity({movement, rb->Velocity().y});
}

void JumpyCat::OverlapBegin(const Overlap& overlap) {
    Entity* other = overlap.otherEntity.Get();
    if (!other) return;
    const std::string& name = other->Name();
    // Pickups are told apart by a case-sensitive search in the entity's name, so renaming their
    // templates in the scene would stop them from being collected.
    if (name.find("Rocket") != std::string::npos) {
        // The speed is set, not added, so a falling cat gets the same launch as a rising one.
        if (rb) rb->SetVelocity({rb->Velocity().x, kRocketSpeed});
        if (animator) animator->Play("Jump", 0, 0.f);
        if (rocketCollectedSound) rocketCollectedSound->Play();
        GetEngine().Destroy(*other);
    } else if (name.find("Clock") != std::string::npos) {
        ++_clocksCollected;
        if (clockCollectedSound) clockCollectedSound->Play();
        GetEngine().Destroy(*other);
    }
}

void JumpyCat::AddScorePoint() {
    ++blocksJumped;
    if (scoreText) scoreText->SetText(std::to_string(blocksJumped));
}

void JumpyCat::OnGameOver() {
    if (gameOverSound) gameOverSound->Play();
    if (gameMusic) gameMusic->Stop();
    ShowGameEnd(GetPrefs(), {.score = blocksJumped,
                             .bestKey = kHighScoreKey,
                             .scoreLine = gameOverScore.Get(),
                             .bestLine = gameOverHiScore.Get(),
                             .panelMenu = panelMenu.Get(),
                             .words = GameEndWords::YourScore()});
}

void JumpyCat::DumpFields(FieldSink& out) const {
    out.Field("blocksJumped", blocksJumped);
    out.Field("movement", movement);
    out.Field("timeScale", _timeScale);
    out.Field("clocksCollected", _clocksCollected);
    out.Field("worldWidth", appRun.worldWidth);
    out.Field("worldHeight", appRun.worldHeight);
    out.Field("backgroundLeft", appRun.backgroundLeft);
}

}  // namespace pel
