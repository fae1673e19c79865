/*
 * Runs one round from hover to crash, split between the frame tick and the physics tick. The frame
 * tick does nothing while a panel is shown; otherwise it recycles pipes, scrolls the world and
 * reads the tap, which it passes on through doJump. The physics tick turns that flag into a
 * velocity and tilts the body to match. Both ticks and OnHit share one state, whether the body is
 * simulated, which separates hovering from flying.
 */
#include "games/bird/bird.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/anim/animator.h"
#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "shell/game_kit.h"

namespace pel {

namespace {
constexpr float kHoverAmplitude = 0.5f;
constexpr float kHoverDegreesPerSecond = 200.f;
// The ground texture moves half as many texture widths as the world moves units.
constexpr float kGroundScroll = Bird::kScrollSpeed * 0.5f;
// More than half a pipe's cap: a pipe this far left of the screen's edge is out of sight.
constexpr float kPipeMargin = 2.f;
}  // namespace

void Bird::OnCreate() {
    // One spacing short of the first pipe, because TopUpPipes adds the spacing before it places: 9
    // - 7 = 2, so pipes land at 9, 16, 23 and so on.
    lastX = firstSpace - pipesSpacing;
    if (birdRigidbody) birdRigidbody->SetSimulated(false);
    if (score) {
        score->SetText("0");
        // Hidden until the hover branch of FrameTick switches it on, which happens once no panel
        // is shown.
        score->GetEntity().SetActive(false);
    }
    if (!PanelMenu::appRun.isRestart && panelMenu && panelMenu->panelTutorial)
        panelMenu->panelTutorial->SetActive(true);
}

bool Bird::PanelShown() const {
    if (!panelMenu) return false;
    return PanelMenu::IsShown(panelMenu->panelMenu) || PanelMenu::IsShown(panelMenu->panelGameOver) ||
           PanelMenu::IsShown(panelMenu->panelTutorial) || PanelMenu::IsShown(panelMenu->panelYouWin);
}

bool Bird::Flying() const { return birdRigidbody && birdRigidbody->Simulated(); }

// Clamped at both ends, since converting a double outside the int32_t range is undefined.
int32_t Bird::SecondsSinceLoad() const {
    double seconds = std::floor(GetTime().TimeSinceSceneLoad());
    if (seconds <= 0.0) return 0;
    if (seconds >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(seconds);
}

void Bird::FrameTick() {
    if (PanelShown()) return;

    // Removal comes first so that the top-up replaces a passed pipe in the same frame.
    RemovePassedPipes();
    TopUpPipes();

    const float dt = GetTime().FrameTime();
    if (Flying()) {
        // Only the container moves, so the pipes' local x stays fixed and lastX remains valid. At
        // 4 units a second, pipes 7 units apart pass every 1.75 seconds.
        if (elementsContainer) elementsContainer->Transform().Translate({-kScrollSpeed * dt, 0.f, 0.f});
        if (score) score->SetText(std::to_string(SecondsSinceLoad()));
    } else {
        // Wrapped in double before narrowing, so the sine stays smooth after a long wait. One bob
        // takes 360 / 200 = 1.8 seconds.
        double a = std::fmod(kHoverDegreesPerSecond * GetTime().TimeSinceSceneLoad(), 360.0);
        if (a < 0.0) a += 360.0;
        const float y = kHoverAmplitude * static_cast<float>(std::sin(a * 3.14159265358979323846 / 180.0));
        if (birdCollider) birdCollider->Transform().SetWorldPosition({0.f, y, 0.f});
        if (score) score->GetEntity().SetActive(true);
    }

    // Outside the branches above, so the ground scrolls during the hover too.
    if (ground) {
        // The image repeats every texture width, so the wrapped offset draws the same and
        // keeps its precision however long the game runs.
        ground->textureOffset.x = std::fmod(ground->textureOffset.x + kGroundScroll * dt, 1.f);
    }

    Input& in = GetInput();
    if ((in.PointerPressed() || in.KeyPressed(Key::Space)) && !PanelMenu::IsPointerOverUI(GetEngine())) {
        // The first tap both starts the physics and leaves a flap pending, so the bird rises at
        // once instead of dropping.
        if (birdRigidbody && !birdRigidbody->Simulated()) birdRigidbody->SetSimulated(true);
        doJump = true;
    }
}

void Bird::RemovePassedPipes() {
    if (!leftBorder) return;
    // Past the border, or past the screen's left edge when a wide screen shows more: a pipe
    // leaves the screen whole before it goes.
    float border = leftBorder->Transform().WorldPosition().x;
    if (const Camera* camera = Camera::Main(GetEngine())) border = std::min(border, camera->VisibleWorldRect().min.x - kPipeMargin);
    // Walks backwards so that an erase shifts only entries already visited.
    for (size_t i = pipeInstances.size(); i-- > 0;) {
        Entity* pipe = pipeInstances[i].Get();
        if (!pipe) {
            // Something else removed it: drop the empty reference.
            pipeInstances.erase(pipeInstances.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (pipe->Transform().WorldPosition().x < border) {
            GetEngine().Destroy(*pipe);
            pipeInstances.erase(pipeInstances.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void Bird::TopUpPipes() {
    if (pipePrefabs.empty() || !elementsContainer) return;
    while (static_cast<int32_t>(pipeInstances.size()) < visiblePipesCount) {
        const int pick = GetRandom().Range(0, static_cast<int>(pipePrefabs.size()));
        const Ref<Entity>& source = pipePrefabs[static_cast<size_t>(pick)];
        // Returning matters here: skipping the empty template with no pipe added could keep the
        // loop running forever.
        if (!source) return;
        Entity& pipe = GetEngine().Clone(*source, *elementsContainer);
        lastX += pipesSpacing;
        // Positioned before it is switched on, so the pipe doesn't become active at its template's
        // place.
        pipe.Transform().SetLocalPosition({lastX, GetRandom().Range(minY, maxY), 0.f});
        pipe.SetActive(true);
        pipeInstances.emplace_back(pipe);
    }
}

void Bird::PhysicsTick() {
    if (!Flying()) return;
    Rigidbody2D& body = *birdRigidbody;
    if (doJump) {
        // Replaces the velocity rather than adding to it, so a flap is equally strong however fast
        // the bird was falling.
        body.SetVelocity({0.f, kJumpSpeed});
        if (flySound) flySound->Play();
        doJump = false;
    }
    const glm::vec2 v = body.Velocity();
    float angle = 0.f;
    const float speed = glm::length(v);
    // The angle from the x axis, 0 to 180 without a sign; the clamp keeps rounding from pushing
    // acos out of its domain. Straight up (0, 20) gives 90, capped to 45, and straight down ends
    // at -45 once the sign is applied below.
    if (speed > 1e-6f) angle = glm::degrees(std::acos(glm::clamp(v.x / speed, -1.f, 1.f)));
    if (angle > kMaxTilt) angle = kMaxTilt;
    if (v.y < 0.f) angle = -angle;
    body.Transform().SetLocalEulerAngles({0.f, 0.f, angle});
}

void Bird::OnHit(const Contact& collision) {
    if (PanelShown()) return;

    if (hitSound) hitSound->Play();
    ShowGameEnd(GetPrefs(), {.score = SecondsSinceLoad(),
                             .bestKey = kHiScoreKey,
                             .scoreLine = gameOverScore.Get(),
                             .bestLine = gameOverHiScore.Get(),
                             .panelMenu = panelMenu.Get(),
                             .words = GameEndWords::HiScore()});

    const Entity* other = collision.otherEntity.Get();
    // A missing other entity counts as a pipe hit.
    const bool onGround = other && other->Name() == kGroundName;
    if (!birdRigidbody) return;
    if (!onGround) {
        birdRigidbody->SetVelocity({0.f, -kPipeFallSpeed});
        // The body stays simulated here, so PhysicsTick goes on tilting the bird as it falls.
        if (birdCollider) birdCollider->SetTrigger(true);
    } else {
        // With simulation off, PhysicsTick returns early and can't overwrite the resting angle set
        // below.
        birdRigidbody->SetSimulated(false);
        if (auto* animator = birdRigidbody->GetEntity().Get<Animator>()) animator->Play(kIdleState);
        birdRigidbody->Transform().SetLocalEulerAngles({0.f, 0.f, kGroundRestAngle});
    }
}

void Bird::DumpFields(FieldSink& out) const {
    out.Field("flying", Flying());
    out.Field("lastX", lastX);
    out.Field("doJump", doJump);
    out.Field("pipes", static_cast<int>(pipeInstances.size()));
}

}  // namespace pel
