/*
 * Turns one finger drag into one shot. FrameTick waits for a press in the zone, then hands each
 * later frame to Pull, which moves the grip, aims the bow and, on release, pushes the arrow. The
 * fired arrow stays current until ArcheryTrigger, reaching this object through Instance, calls
 * SpawnArrow for the next one.
 */
#include "games/archery/archery_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "shell/panel_menu.h"

namespace pel::archery {

Ref<Archery> Archery::Instance;

namespace {
[[maybe_unused]] const bool kReset = (Engine::ResetOnAppStart(Archery::Instance), true);
}  // namespace

void Archery::OnCreate() {
    ShowGrip(false);
    SpawnArrow();
    if (arrowPrefab) arrowPrefab->GetEntity().SetActive(false);
    Instance = *this;
}

// The clone joins the template's parent, the bow, so it turns with the bow. Copying the local pose
// nocks it correctly at whatever angle the bow has then.
void Archery::SpawnArrow() {
    if (!arrowPrefab) return;
    Entity& source = arrowPrefab->GetEntity();
    Entity* parent = source.Parent();
    Entity& clone = parent ? GetEngine().Clone(source, *parent) : GetEngine().Clone(source);
    clone.Transform().SetLocalPosition(source.Transform().LocalPosition());
    clone.Transform().SetLocalRotation(source.Transform().LocalRotation());
    clone.SetName("Arrow");
    // OnCreate switches the template off after the first clone, so later copies are activated
    // explicitly.
    clone.SetActive(true);
    arrow = clone.Get<Rigidbody2D>();
}

void Archery::ShowGrip(bool show) {
    if (circle) circle->SetActive(show);
    if (circleCenter) circleCenter->SetActive(show);
}

void Archery::FrameTick() {
    if (_isDragging) {
        Pull();
        return;
    }
    Input& in = GetInput();
    if (in.PointerPressed() && !PanelMenu::IsPointerOverUI(GetEngine()) && colliderZone) {
        if (Camera* cam = Camera::Main(GetEngine())) {
            const glm::vec2 s = in.PointerPosition();
            const glm::vec3 p = cam->ScreenToWorldPoint({s.x, s.y, 0.f});
            if (colliderZone->OverlapPoint({p.x, p.y})) {
                ShowGrip(true);
                _isDragging = true;
                return;
            }
        }
    }
    ShowGrip(false);
}

void Archery::Pull() {
    Input& in = GetInput();
    Camera* cam = Camera::Main(GetEngine());
    if (!circle || !circleCenter || !cam) return;

    // 1-2. The grip under the finger, kept within reach of its parent's origin.
    const glm::vec2 s = in.PointerPosition();
    const glm::vec3 world = cam->ScreenToWorldPoint({s.x, s.y, 0.f});
    const glm::vec2 p{world.x, world.y};
    auto& grip = circle->Transform();
    grip.SetWorldPosition({p.x, p.y, 0.f});
    glm::vec3 local = grip.LocalPosition();
    // The limit is in the parent's local units, which the scene scales by 3, so the reach is 1.5
    // world units. Local (1.2, 0.9), length 1.5, becomes (0.4, 0.3).
    if (glm::dot(local, local) > kGripRadius * kGripRadius) grip.SetLocalPosition(glm::normalize(local) * kGripRadius);

    // 3. The aim, limited, and the bow along it.
    const glm::vec3 pull = grip.WorldPosition() - circleCenter->Transform().WorldPosition();
    glm::vec3 d = pull;
    d.y = std::clamp(d.y, -kMaxAimY, kMaxAimY);
    // A positive x keeps the bow from turning round: a pull of (0.3, -1.2) becomes (1.42, -1.2),
    // about -40 degrees.
    d.x = std::max(d.x, kMinAimX);
    aim_ = d;
    if (bow) bow->Transform().SetWorldAngleZ(glm::degrees(std::atan2(d.y, d.x)));
    Log::Info("direction: ({:.2f}, {:.2f}, {:.2f})", d.x, d.y, d.z);

    // 4. The bowstring sounds while the finger moves.
    if (stretchSound) {
        const glm::vec2 moved = p - stretchDelta;
        // stretchDelta holds the last sampled finger position, not a difference, so the sound runs
        // on until the next sample after the finger stops.
        if (glm::dot(moved, moved) < 1e-10f) {
            stretchSound->Pause();
        } else {
            if (!stretchSound->IsPlaying()) {
                stretchSound->pitch = kStretchPitch;
                stretchSound->Play();
            }
            stretchSound->UnPause();
        }
    }

    // 5. A fresh sample of the finger every tenth of a second.
    stretchCheckTime += GetTime().FrameTime();
    // The timer starts at 1, so the very first pull takes a sample in its first frame.
    if (stretchCheckTime > kStretchSample) {
        stretchDelta = p;
        stretchCheckTime = 0.f;
    }

    // 6. Letting go fires the arrow away from the pull.
    if (in.PointerReleased()) {
        ShowGrip(false);
        _isDragging = false;
        if (stretchSound) stretchSound->Stop();
        if (arrowFlySound) arrowFlySound->Play();
        if (arrow) {
            // The nocked arrow is kinematic and unsimulated; both are lifted before the impulse is
            // applied.
            arrow->SetKinematic(false);
            arrow->SetSimulated(true);
            const float length = glm::length(d);
            const glm::vec3 n = length > 1e-5f ? d / length : glm::vec3(0.f);
            // Strength comes from the unlimited pull, direction from the limited aim, so a short
            // pull stays weak. A pull of (1.5, 0) gives an impulse of -30 in x, which moves the
            // scene's 2.5 mass at 12 units a second.
            const float strength = glm::length(pull);
            arrow->AddForce(-kPower * strength * glm::vec2(n.x, n.y), ForceMode2D::Impulse);
        }
    }
}

void Archery::DumpFields(FieldSink& out) const {
    out.Field("_isDragging", _isDragging);
    out.Field("aim", aim_);
    out.Field("stretchCheckTime", stretchCheckTime);
}

}  // namespace pel::archery
