#pragma once
// The camera: where the world is seen from. One camera is the main camera (`isMain`); the
// renderers draw through it and game code converts between screen, viewport and world with
// it. Screen points are pixels from the bottom-left; viewport points run 0..1 from the
// bottom-left; the z of both is the distance in front of the camera along its forward axis.
//
//     auto& cam = scene.Create("Main Camera").Add<Camera>([](Camera& c) { c.orthographicSize = 9.6f; });
//     cam.Transform().SetLocalPosition({0, 0, -10});
//     glm::vec3 p = Camera::Main(GetEngine())->ScreenToWorldPoint({touch.x, touch.y, 10.f});

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/render/camera_view.h"

namespace pel {

struct WorldRect {
    glm::vec2 min{0.f}, max{0.f};
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};  // unit length
    glm::vec3 At(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    enum class Projection { Orthographic, Perspective };

    Projection projection = Projection::Orthographic;
    float orthographicSize = 5.f;     // half the visible height, world units
    float fieldOfView = 60.f;         // vertical, degrees (perspective)
    float nearClip = 0.3f;
    float farClip = 1000.f;
    glm::vec4 backgroundColor{0.12f, 0.14f, 0.18f, 1.f};
    bool isMain = true;
    // The scene's playfield: the world width and height around the camera's position that must
    // always be in view (targets, the player's reach, a pipe's gap...). When set, an
    // orthographic camera chooses its half height for the screen so the playfield is whole and
    // centred on every shape: bound by its height on wide screens, by its width on tall ones
    // (orthographicSize is then not used), and the world is drawn over the whole screen, so
    // things travelling in come from the screen's edge. Zero: the fixed orthographicSize and
    // the portrait play area (platform/core/play_area.h), the world beyond it hidden.
    glm::vec2 playfield{0.f};
    // For a perspective camera: how far in front of it the playfield lies (its field of view is
    // then chosen to show the playfield there, and fieldOfView is not used).
    float playfieldDepth = 0.f;

    // The live, active main camera (the first made), or nullptr.
    static Camera* Main(Engine& engine);

    bool Orthographic() const { return projection == Projection::Orthographic; }
    bool HasPlayfield() const { return playfield.x > 0.f && playfield.y > 0.f; }
    // Half the visible height for a screen of this aspect: orthographicSize, or the half
    // height that fits the playfield.
    float HalfHeightFor(float aspect) const;
    float HalfHeight() const { return HalfHeightFor(Aspect()); }
    // tan(vertical field of view / 2) for a screen of this aspect (perspective cameras).
    float TanHalfFovFor(float aspect) const;
    // The world rectangle the playfield covers now (the visible rectangle without one).
    WorldRect PlayfieldWorldRect() const;
    void SetOrthographic(bool ortho) { projection = ortho ? Projection::Orthographic : Projection::Perspective; }
    // Screen width / height.
    float Aspect() const;
    glm::vec2 PixelSize() const;

    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;
    glm::vec3 ViewportToScreenPoint(glm::vec3 viewport) const;
    // The ray from the camera through a screen point (for picking in 3D scenes).
    Ray ScreenPointToRay(glm::vec2 screen) const;
    // The world rectangle an unrotated orthographic camera shows (at any depth); for a
    // perspective camera, the rectangle at `depth` in front of it.
    WorldRect VisibleWorldRect(float depth = 0.f) const;
    // Pixels per world unit at `depth` (constant for orthographic cameras).
    float PixelsPerUnit(float depth = 0.f) const;
    // The part of the view that shows the play area (platform/core/play_area.h): the whole
    // view on portrait screens, the centred column of full height on wider ones. Games place
    // their walls and spawn points by it; the backdrop fills VisibleWorldRect. A camera with
    // a playfield shows the world over the whole screen: this is VisibleWorldRect then.
    WorldRect PlayAreaWorldRect(float depth = 0.f) const;
    // Width / height of the play area (at most kMaxPlayAspect).
    float PlayAreaAspect() const;

    // The projection for an output of `size` pixels (the renderers use the device's size).
    CameraView View(glm::vec2 size) const;
    CameraView View() const { return View(PixelSize()); }

    void OnCreate() override;
    void OnDestroy() override;
    void DumpFields(FieldSink& out) const override;
};

}  // namespace pel
