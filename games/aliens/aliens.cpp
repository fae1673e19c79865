#include "games/aliens/aliens.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/input/input.h"
#include "platform/physics2d/physics2d.h"
#include "shell/game_kit.h"
#include "shell/stored_values.h"

namespace pel {

namespace {

void Show(const Ref<Entity>& e, bool on) {
    if (e) e->SetActive(on);
}

void Show(const Ref<Label>& l, bool on) {
    if (l) l->GetEntity().SetActive(on);
}

// "Level 7" for index 6; a tampered index at the top of the range does not overflow.
std::string Numbered(const char* prefix, int32_t index) {
    return prefix + std::to_string(static_cast<int64_t>(index) + 1);
}

}  // namespace

void Aliens::OnCreate() {
    const int32_t level = ReadStoredCount(GetPrefs(), kLevelKey, 0);
    GetRandom().Seed(static_cast<uint32_t>(level));
    if (levelText) levelText->SetText(Numbered("Level ", level));
    Show(fadeOut, true);

    LayOutPlanets();

    for (auto& a : arrows) Show(a, false);
    Show(scoreText, false);
    Show(hiScoreText, false);

    if (level != 0 || PanelMenu::appRun.isRestart) {
        Show(alienContainer, true);
        for (auto& a : arrows) Show(a, true);
    } else {
        Show(alienContainer, false);
        if (panelMenu && panelMenu->tutorialOkButton) {
            Ref<Aliens> self(*this);
            panelMenu->tutorialOkButton->AddListener([self] {
                if (self) self.Get()->TutorialOkPressed();
            });
        }
        if (panelMenu) Show(panelMenu->panelTutorial, true);
        GetPrefs().SetInt(kShipsKey, kShipsPerGame);
    }

    if (GetPrefs().GetInt(kShipsKey, kShipsPerGame) <= 0) GetPrefs().SetInt(kShipsKey, kShipsPerGame);
    UpdateShipsUI();
}

void Aliens::LayOutPlanets() {
    Camera* camera = Camera::Main(GetEngine());
    if (!camera) return;
    // In the playfield, which every screen shape shows whole: a level looks the same on all.
    const WorldRect field = camera->PlayfieldWorldRect();
    const float h = field.max.y, w = field.max.x;

    const glm::vec2 point = GetRandom().InsideUnitCircle();
    const float length = glm::length(point);
    const glm::vec2 d = length > 1e-5f ? point / length : glm::vec2(0.f);

    auto radius = [](const CircleCollider2D& planet) {
        return planet.Transform().LocalScale().x * planet.Radius();
    };
    const float barBottom = TopBarBottomWorld(h);

    // Along +d for the source planet, along -d for the target; the y limit is the top bar on
    // the side that points up and the view's edge on the side that points down.
    auto place = [&](CircleCollider2D* planet, glm::vec2 dir, bool upward) {
        const float r = planet ? radius(*planet) : 0.f;
        const float limitY = upward ? std::min(barBottom, h) : h;
        const glm::vec2 nearPoint = dir * (kClearance * r);
        const glm::vec2 farPoint{dir.x * (w - kClearance * r), dir.y * (limitY - kClearance * r)};
        const float t = GetRandom().Range(0.f, 1.f);
        const glm::vec2 at = nearPoint + (farPoint - nearPoint) * t;
        if (planet) planet->Transform().SetWorldPosition({at.x, at.y, 0.f});
    };
    place(sourcePlanet.Get(), d, d.y >= 0.f);
    place(targetPlanet.Get(), -d, d.y <= 0.f);
}

WorldRect Aliens::RectTransformToScreenSpace(const UiRect& element) {
    element.Sync();
    const auto& t = element.GetEntity().Transform();
    const glm::vec3 scale = t.LossyScale();
    const glm::vec2 size = element.LocalSize() * glm::vec2(scale.x, scale.y);
    const glm::vec3 p = t.WorldPosition();
    WorldRect r;
    r.min = {p.x - size.x * 0.5f, p.y - size.y * 0.5f};
    r.max = r.min + size;
    return r;
}

float Aliens::TopBarBottomWorld(float halfHeight) const {
    // The interface lives in screen pixels and the planets in world units: the bar's lower edge
    // goes through the camera.
    Camera* camera = Camera::Main(GetEngine());
    if (!topScreen || !camera) return halfHeight;
    const WorldRect bar = RectTransformToScreenSpace(*topScreen);
    return camera->ScreenToWorldPoint({0.f, bar.min.y, 0.f}).y;
}

bool Aliens::InputBlocked() const {
    if (panelMenu && (PanelMenu::IsShown(panelMenu->panelMenu) || PanelMenu::IsShown(panelMenu->panelGameOver) ||
                      PanelMenu::IsShown(panelMenu->panelTutorial) || PanelMenu::IsShown(panelMenu->panelYouWin)))
        return true;
    // A body out of the world (switched off, or its ship hidden) is not simulated.
    if (!Rigidbody || !Rigidbody->Simulated() || !Rigidbody->IsActiveAndEnabled()) return true;
    return PanelMenu::IsShown(panelShipLost);
}

void Aliens::FrameTick() {
    if (InputBlocked()) return;
    const float dt = GetTime().FrameTime();
    Input& in = GetInput();
    const glm::ivec2 screen = GetEngine().ScreenSize();

    // Thrust.
    if (in.PointerHeld() && !PanelMenu::IsPointerOverUI(GetEngine()) && timer > 0.f) {
        const float side = in.PointerPosition().x >= static_cast<float>(screen.x / 2) ? kSideForce : -kSideForce;
        Rigidbody->AddForce({side * dt, kUpForce * dt}, ForceMode2D::Force);
        if (Particle && !Particle->IsEmitting()) Particle->Play();
        if (flyingSound && !flyingSound->IsPlaying()) flyingSound->Play();
        timer -= dt;
    } else {
        StopThruster();
    }

    // Side wrap: once the ship has left one side completely it comes in from the other. Only
    // a ship still moving outward wraps: the one just brought in from the other side is as far
    // out there as it was here, and in a frame without a physics step (or after a slow one) it
    // would otherwise be sent back and forth, out of sight on both sides.
    Entity& ship = Rigidbody->GetEntity();
    if (Camera* camera = Camera::Main(GetEngine()); camera && leftChecker && rightChecker) {
        const float leftX = camera->WorldToScreenPoint(leftChecker->Transform().WorldPosition()).x;
        const float rightX = camera->WorldToScreenPoint(rightChecker->Transform().WorldPosition()).x;
        const glm::vec2 velocity = Rigidbody->Velocity();
        if ((leftX > static_cast<float>(screen.x) && velocity.x > 0.f) || (rightX < 0.f && velocity.x < 0.f)) {
            const glm::vec3 p = ship.Transform().WorldPosition();
            ship.Transform().SetWorldPosition({-p.x, p.y, p.z});
            Rigidbody->SetVelocity(velocity);
        }
    }

    // Borders: past them, or past the screen's edge where a tall screen shows more.
    const float y = ship.Transform().WorldPosition().y;
    const WorldRect view = Camera::Main(GetEngine()) ? Camera::Main(GetEngine())->VisibleWorldRect() : WorldRect{};
    if ((gameOverBottomBorder && y < std::min(gameOverBottomBorder->Transform().WorldPosition().y, view.min.y - 1.f)) ||
        (gameOverUpBorder && y > std::max(gameOverUpBorder->Transform().WorldPosition().y, view.max.y + 1.5f))) {
        LoseShip();
        return;
    }

    // Landing: at rest on the target planet for more than a second.
    const glm::vec2 v = Rigidbody->Velocity();
    if (glm::dot(v, v) < 1e-10f) {
        const std::vector<Collider2D*> touching = Physics2D::OverlapBody(*Rigidbody);
        if (!touching.empty() && targetPlanet && touching.front() == targetPlanet.Get()) {
            landingCounter += dt;
            if (landingCounter > 1.0f) {
                if (winSound) winSound->Play();
                const int32_t level = ReadStoredCount(GetPrefs(), kLevelKey, 0);
                if (level < std::numeric_limits<int32_t>::max()) GetPrefs().SetInt(kLevelKey, level + 1);
                Show(landingProgressBarContainer, false);
                Log::Info("You win");
                if (panelMenu) Show(panelMenu->panelYouWin, true);
                return;
            }
        }
    } else {
        landingCounter = 0.f;
    }

    // Landing gauge.
    if (landingProgressBarContainer) {
        landingProgressBarContainer->SetActive(landingCounter > 0.1f);
        if (landingProgressBar) landingProgressBar->Transform().SetLocalScale({landingCounter, 1.f, 1.f});
        if (targetPlanet)
            landingProgressBarContainer->Transform().SetWorldPosition(targetPlanet->Transform().WorldPosition());
    }

    // Thrust gauge: full at 2 seconds, red (for good) below a quarter.
    if (progresBar) {
        const float fill = timer * 0.5f;
        progresBar->Transform().SetLocalScale({fill, 1.f, 1.f});
        if (fill < 0.25f) progresBar->color = {1.f, 0.f, 0.f, 1.f};
    }

    // Fuel out.
    if (timer <= 0.f) LoseShip();
}

void Aliens::StopThruster() {
    if (Particle && Particle->IsEmitting()) Particle->Stop();
    if (flyingSound && flyingSound->IsPlaying()) flyingSound->Stop();
}

void Aliens::LoseShip() {
    StopThruster();
    ShowGameOver();
}

void Aliens::ShowGameOver() {
    if (loseSound) loseSound->Play();
    Show(landingProgressBarContainer, false);

    const int32_t ships = GetPrefs().GetInt(kShipsKey, kShipsPerGame);
    const int32_t left = ships > std::numeric_limits<int32_t>::min() ? ships - 1 : ships;
    GetPrefs().SetInt(kShipsKey, left);
    UpdateShipsUI();

    if (left >= 1) {
        Log::Info("Ship Lost");
        Show(panelShipLost, true);
        Invoke([this] { HideShipLostPanel(); }, 3.f);
        return;
    }

    const int32_t level = ReadStoredCount(GetPrefs(), kLevelKey, 0);
    Show(scoreText, true);
    Show(hiScoreText, true);
    Log::Info("Game Over");
    // Back to the first level on purpose: a plain write (the best only ever rises).
    GetPrefs().SetInt(kLevelKey, 0);
    ShowGameEnd(GetPrefs(), {.score = level,
                             .bestKey = kHiScoreKey,
                             .scoreLine = scoreText.Get(),
                             .bestLine = hiScoreText.Get(),
                             .panelMenu = panelMenu.Get(),
                             .words = GameEndWords::Levels()});
}

void Aliens::UpdateShipsUI() {
    const int32_t count = GetPrefs().GetInt(kShipsKey, kShipsPerGame);
    for (size_t i = 0; i < ships.size(); ++i) Show(ships[i], static_cast<int64_t>(i) < count);
}

void Aliens::HideShipLostPanel() {
    Show(panelShipLost, false);
    if (panelMenu) panelMenu->RestartPressed();
}

void Aliens::TutorialOkPressed() {
    Show(alienContainer, true);
    for (auto& a : arrows) Show(a, true);
}

void Aliens::DumpFields(FieldSink& out) const {
    out.Field("landingCounter", landingCounter);
    out.Field("timer", timer);
    out.Field("level", ReadStoredCount(GetPrefs(), kLevelKey, 0));
    out.Field("ships", GetPrefs().GetInt(kShipsKey, kShipsPerGame));
}

}  // namespace pel
