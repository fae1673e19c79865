/*
 * Takes the dart through a cycle of waiting, flying, stuck and reset, held in four flags.
 * FrameTick reads the gesture and sets shot when it throws; OverlapBegin sets triggered, freezes
 * the body, scores through the functions of darts_board.h and sets cameraAnimating, which
 * FrameTick then acts on. ResetDart ends the cycle from either side, at once for a miss or by
 * timer after a hit, and clears shot, triggered and cameraAnimating. It relies on the dart and
 * camera positions saved in OnCreate.
 */
#include "games/darts/darts_dart_arrow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "games/darts/darts_board.h"
#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/play_area.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/ui_rect.h"

namespace pel::darts {

namespace {

// Sizes the score panel to the label's lines and lays it out now.
void FitPanel(Entity& panel, const Label& label) {
    // Lines are newlines plus one, so an empty text still counts as one line. Two lines at font
    // size 92 need 2 * 92 * 1.2 = 220.8, and padding of 40 above and below makes the panel 300.8
    // high.
    const auto lines = static_cast<float>(std::count(label.text.begin(), label.text.end(), '\n') + 1);
    if (auto* rect = panel.Get<UiRect>()) {
        if (auto* labelRect = label.GetEntity().Get<UiRect>())
            labelRect->SetSize({labelRect->LocalSize().x, lines * label.fontSize * 1.2f});
        const auto* layout = panel.Get<LayoutGroup>();
        const float padding = layout ? layout->padding.top + layout->padding.bottom : 0.f;
        rect->SetSize({rect->LocalSize().x, lines * label.fontSize * 1.2f + padding});
    }
    // The layout is rebuilt only after both sizes are set, as it has to place the label by the new
    // ones.
    if (auto* layout = panel.Get<LayoutGroup>()) layout->RebuildImmediate();
}

}  // namespace

void DartArrow::OnCreate() {
    spawnPos = Transform().WorldPosition();
    spawnRot = Transform().WorldRotation();
    // Without a main camera the saved position stays at the origin.
    if (Camera* cam = Camera::Main(GetEngine())) cameraStartPos = cam->Transform().WorldPosition();
    if (panelMenu && panelMenu->panelTutorial) panelMenu->panelTutorial->SetActive(true);
}

void DartArrow::PrepareCloseUp() {
    Camera* cam = Camera::Main(GetEngine());
    if (!cam) return;
    // The stuck dart's tip is on the board's face, the camera kCameraDistance in front of it.
    const float pixelsPerUnit = cam->PixelsPerUnit(kCameraDistance);
    for (Entity* e : {board.Get(), cabinet.Get()})
        if (auto* r = e ? e->Get<SpriteRenderer>() : nullptr)
            r->sprite.PrepareForScene(GetEngine(), r->DrawSize() * pixelsPerUnit);
}

void DartArrow::FrameTick() {
    // 1. The pause and tutorial panels hold the game and drop a gesture under way.
    if (panelMenu && (PanelMenu::IsShown(panelMenu->panelMenu) || PanelMenu::IsShown(panelMenu->panelTutorial))) {
        // Otherwise a release after the panel closes would throw with a press made before it
        // opened. Returning here also pauses the miss test and the camera glide.
        dragging = false;
        return;
    }
    Input& in = GetInput();
    // 2. Press.
    if (in.PointerPressed() && !PanelMenu::IsPointerOverUI(GetEngine())) {
        const glm::vec2 p = in.PointerPosition();
        startPos = {p.x, p.y, 0.f};
        dragging = true;
        PrepareCloseUp();
    }
    // 3. Release: aimed from the dart's place on screen to where the finger let go.
    if (in.PointerReleased() && dragging && !shot) {
        const glm::vec2 p = in.PointerPosition();
        endPos = {p.x, p.y, 0.f};
        // Replaces the press point, which stays in use only when there is no main camera. Where
        // the finger first touched therefore does not affect the aim.
        if (Camera* cam = Camera::Main(GetEngine())) startPos = cam->WorldToScreenPoint(Transform().WorldPosition());
        const glm::vec2 screen = PlayArea(GetEngine()).Size();
        const glm::vec3 delta = endPos - startPos;
        // Makes x and y percentages of the play area, so the aim does not depend on resolution:
        // 108 pixels on a width of 1080 become 10.
        direction = 100.f * glm::vec3(delta.x / screen.x, delta.y / screen.y, delta.z);
        if (glm::length(direction) > 1.f) {
            // The push toward the board is fixed and the gesture only steers. With shootPower 10,
            // an x of 10 gives a force of 100 sideways against 1000 forward.
            direction.z = 100.f;
            if (Rigidbody)
                Rigidbody->AddForce(shootPower * glm::vec3(direction.x, direction.y, 100.f), ForceMode3D::Force);
            if (throwSound) throwSound->Play();
            // Blocks another throw until ResetDart clears it.
            shot = true;
        }
        dragging = false;
    }
    // 4. A miss: the dart passed the wall.
    if (background && Transform().WorldPosition().z > background->Transform().WorldPosition().z) ResetDart();
    // 5. The camera glides toward the stuck dart.
    if (cameraAnimating) {
        if (Camera* cam = Camera::Main(GetEngine())) {
            auto& t = cam->Transform();
            const glm::vec3 p = t.WorldPosition();
            // The dart's forward axis points back at the thrower, so the goal lies in front of the
            // board.
            const glm::vec3 goal = Transform().WorldPosition() + kCameraDistance * Transform().Forward();
            // Each frame covers a share of the remaining way equal to the frame time, 2% for 0.02,
            // so the glide slows as it nears the goal. The cap at 1 keeps a long frame from
            // overshooting.
            const float f = std::clamp(GetTime().FrameTime(), 0.f, 1.f);
            t.SetWorldPosition(p + (goal - p) * f);
        }
    }
}

void DartArrow::OverlapBegin(const Overlap&) {
    // 1. One hit per throw.
    if (triggered) return;
    // Stays set until ResetDart, so one throw scores once and starts one reset timer.
    triggered = true;
    // 2. Stick.
    if (Rigidbody) {
        Rigidbody->isKinematic = true;
        Rigidbody->SetVelocity({0.f, 0.f, 0.f});
    }
    // The tip's collider centre is what gets measured; the dart's own position stands in when no
    // collider is set.
    const glm::vec3 p = sphereCollider ? sphereCollider->Bounds().center : Transform().WorldPosition();

    // 3. Sector: the marker closest in angle.
    std::vector<SphereCollider3D*> markers;
    if (board) board->GetAllInChildren<SphereCollider3D>(markers, true);
    std::vector<glm::vec3> points;
    points.reserve(markers.size());
    // Points keep the order of markers, because the index returned by ClosestMarker is used on
    // both lists.
    for (SphereCollider3D* m : markers) points.push_back(m->Transform().WorldPosition());
    const int closest = ClosestMarker(p, points);
    std::string sectorName;
    if (closest >= 0) {
        Entity* parent = markers[static_cast<size_t>(closest)]->GetEntity().Parent();
        if (parent) sectorName = parent->Name();
    }
    Log::Info("Closest: {}", sectorName);
    int value = 0;
    const bool parsed = ParseSectorValue(sectorName, value);
    // This also covers an empty name, left when there is no marker or it has no parent.
    if (!parsed) {
        Log::Info("Sector name \"{}\" is not a decimal integer: scored as 0", sectorName);
        value = 0;
    }
    // An unreadable name is shown as "0" on a single, while lastSector_ keeps the raw name for
    // dumps.
    const std::string shownName = parsed ? sectorName : std::to_string(value);
    lastSector_ = sectorName;

    // 4. Ring.
    const float rho = std::sqrt(p.x * p.x + p.y * p.y);
    const DartRing ring = RingAt(rho);
    Log::Info("{}", RingLogLine(ring));

    // 5. The score panel, laid out for the new text.
    if (scoreText) {
        scoreText->SetText(DartScoreText(ring, shownName, value));
        if (Entity* panel = scoreText->GetEntity().Parent()) {
            panel->SetActive(true);
            FitPanel(*panel, *scoreText);
        }
        scoreText->GetEntity().SetActive(true);
    }
    // 6.
    if (hitSound) hitSound->Play();
    if (ring == DartRing::CenterCircle || ring == DartRing::SmallCircle || ring == DartRing::Triple) {
        if (celebration) celebration->Fire();
        // Both bull rings share one sound, and the treble has its own.
        AudioSource* cheer = ring == DartRing::Triple ? trebleSound.Get() : bullSound.Get();
        if (cheer) cheer->Play();
    }
    cameraAnimating = true;
    Invoke([this] { ResetDart(); }, kResetDelay);
}

void DartArrow::ResetDart() {
    if (Rigidbody) {
        Rigidbody->isKinematic = false;
        // A missed dart is still flying when it gets here and would otherwise leave the spawn
        // point with its old speed.
        Rigidbody->SetVelocity({0.f, 0.f, 0.f});
    }
    Transform().SetWorldPosition(spawnPos);
    Transform().SetWorldRotation(spawnRot);
    shot = false;
    triggered = false;
    if (scoreText) {
        scoreText->GetEntity().SetActive(false);
        if (Entity* panel = scoreText->GetEntity().Parent()) panel->SetActive(false);
    }
    // Must be cleared, or FrameTick would pull the camera away again after it jumps back below.
    cameraAnimating = false;
    if (Camera* cam = Camera::Main(GetEngine())) cam->Transform().SetWorldPosition(cameraStartPos);
}

void DartArrow::DumpFields(FieldSink& out) const {
    out.Field("dragging", dragging);
    out.Field("shot", shot);
    out.Field("triggered", triggered);
    out.Field("cameraAnimating", cameraAnimating);
    out.Field("direction", direction);
    // ResetDart does not clear the sector, so this shows the last hit even while the next dart
    // waits.
    out.Field("sector", lastSector_);
}

}  // namespace pel::darts
