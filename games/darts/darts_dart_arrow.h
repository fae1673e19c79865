#pragma once
// The darts scene's logic, on the dart. A press and a release throw the dart toward the board,
// aimed by where the finger let go relative to the dart on screen. When the dart's tip enters
// the board's trigger the dart sticks, the hit is scored by ring (the tip's distance from the
// board's centre line) and sector (the board marker closest in angle; its parent's name is the
// sector's value), the score shows, and the camera glides toward the dart; 5 seconds later dart
// and camera go back for the next throw. A dart that passes the wall behind the board is put
// back at once. Nothing is summed or stored.

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/physics3d/rigidbody3d.h"
#include "platform/physics3d/sphere_collider3d.h"
#include "platform/ui/label.h"
#include "shell/confetti_burst.h"
#include "shell/panel_menu.h"

namespace pel::darts {

class DartArrow : public Component {
public:
    static constexpr float kResetDelay = 5.f;
    static constexpr float kCameraDistance = 8.f;  // in front of the stuck dart, along its forward axis

    // Set by the scene.
    Ref<Rigidbody3D> Rigidbody;
    Ref<Entity> background;                // the wall behind the board
    Ref<Entity> board;                     // its descendants carry the sector markers
    Ref<Entity> cabinet;                   // the square behind the board
    Ref<SphereCollider3D> sphereCollider;  // the tip
    Ref<Label> scoreText;                  // its parent is the score panel
    Ref<PanelMenu> panelMenu;
    Ref<AudioSource> throwSound;
    Ref<AudioSource> hitSound;
    // A bull or a treble is celebrated with a burst over the score and a sound of its own.
    Ref<ConfettiBurst> celebration;
    Ref<AudioSource> bullSound;
    Ref<AudioSource> trebleSound;

    void OnCreate() override;
    void FrameTick() override;
    void OverlapBegin(const Overlap& overlap) override;
    void DumpFields(FieldSink& out) const override;

    // State, for the scene's tests and dumps.
    bool Dragging() const { return dragging; }
    bool Shot() const { return shot; }
    bool Triggered() const { return triggered; }
    bool CameraAnimating() const { return cameraAnimating; }
    glm::vec3 Direction() const { return direction; }
    glm::vec3 SpawnPosition() const { return spawnPos; }
    glm::vec3 CameraStartPosition() const { return cameraStartPos; }
    const std::string& LastSector() const { return lastSector_; }

private:
    void ResetDart();
    // Starts the board's and the cabinet's textures at the size the camera's close-up shows
    // them at (at a throw's press, well before the dart lands), so the glide toward a stuck
    // dart rasterises nothing; they are kept through the scene and its restarts.
    void PrepareCloseUp();

    glm::vec3 startPos{0.f};
    glm::vec3 endPos{0.f};
    glm::vec3 direction{0.f};
    float shootPower = 10.f;
    bool dragging = false;
    glm::vec3 spawnPos{0.f};
    glm::quat spawnRot{1.f, 0.f, 0.f, 0.f};
    glm::vec3 cameraStartPos{0.f};
    bool cameraAnimating = false;
    bool shot = false;
    bool triggered = false;
    std::string lastSector_;
};

}  // namespace pel::darts
