/*
 * Turns a camera's settings and its entity's pose into projections, and answers conversions
 * between screen, viewport and world. View() is the hub: it snapshots pose, clip planes and the
 * fitted extents into a CameraView, which then does the projection maths. Nothing is cached, so a
 * moved entity or a resized screen shows in the next call. Creation and destruction register the
 * camera with the render system, which Main() asks first.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/core/play_area.h"
#include "platform/render/render_system.h"

namespace pel {

Camera* Camera::Main(Engine& engine) {
    if (auto* rs = engine.FindSystem<RenderSystem>()) return rs->MainCamera();
    for (Camera* c : engine.FindComponents<Camera>())
        if (c->isMain) return c;
    return nullptr;
}

glm::vec2 Camera::PixelSize() const {
    glm::ivec2 s = GetEngine().ScreenSize();
    return {static_cast<float>(s.x), static_cast<float>(s.y)};
}

float Camera::Aspect() const {
    const glm::vec2 s = PixelSize();
    return s.y > 0.f ? s.x / s.y : 1.f;
}

// The larger half height wins, so neither side of the playfield is cut off. A 10 by 16 playfield
// needs 8 for its height; at aspect 0.5 its width needs 5 / 0.5 = 10, so 10 is returned, while at
// aspect 1 the height decides with 8. A perspective camera gets orthographicSize back unchanged.
float Camera::HalfHeightFor(float aspect) const {
    if (!HasPlayfield() || !Orthographic()) return orthographicSize;
    return std::max(playfield.y * 0.5f, aspect > 0.f ? playfield.x * 0.5f / aspect : playfield.y * 0.5f);
}

float Camera::TanHalfFovFor(float aspect) const {
    if (!HasPlayfield() || Orthographic() || playfieldDepth <= 0.f)
        return std::tan(glm::radians(fieldOfView) * 0.5f);
    const float half = std::max(playfield.y * 0.5f, aspect > 0.f ? playfield.x * 0.5f / aspect : playfield.y * 0.5f);
    // The tangent is half height over distance: a half height of 10 at depth 20 gives 0.5. The
    // check above keeps a zero depth from reaching this division.
    return half / playfieldDepth;
}

WorldRect Camera::PlayfieldWorldRect() const {
    if (!HasPlayfield()) return VisibleWorldRect();
    const glm::vec3 at = Transform().WorldPosition();
    const glm::vec2 c{at.x, at.y};
    return {c - playfield * 0.5f, c + playfield * 0.5f};
}

CameraView Camera::View(glm::vec2 size) const {
    CameraView v;
    v.position = Transform().WorldPosition();
    v.rotation = Transform().WorldRotation();
    v.orthographic = Orthographic();
    // The aspect comes from the requested output, not the screen, so the playfield is fitted to
    // the target being drawn.
    const float aspect = size.y > 0.f ? size.x / size.y : 1.f;
    v.orthographicSize = HalfHeightFor(aspect);
    v.tanHalfFov = TanHalfFovFor(aspect);
    v.nearClip = nearClip;
    v.farClip = farClip;
    v.outputSize = size;
    return v;
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const { return View().WorldToViewport(world); }
glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 vp) const { return View().ViewportToWorld(vp); }

glm::vec3 Camera::ScreenToViewportPoint(glm::vec3 s) const {
    glm::vec2 px = PixelSize();
    return {px.x > 0.f ? s.x / px.x : 0.f, px.y > 0.f ? s.y / px.y : 0.f, s.z};
}

glm::vec3 Camera::ViewportToScreenPoint(glm::vec3 vp) const {
    glm::vec2 px = PixelSize();
    return {vp.x * px.x, vp.y * px.y, vp.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    CameraView v = View();
    glm::vec3 vp = ScreenToViewportPoint({screen, 1.f});
    Ray r;
    if (v.orthographic) {
        r.origin = v.ViewportToWorld({vp.x, vp.y, 0.f});
        r.direction = v.rotation * glm::vec3(0.f, 0.f, 1.f);
    } else {
        r.origin = v.position;
        // Depth 1 gives a point distinct from the camera; at depth 0 the difference would be zero
        // and could not be normalized.
        r.direction = glm::normalize(v.ViewportToWorld({vp.x, vp.y, 1.f}) - v.position);
    }
    return r;
}

WorldRect Camera::VisibleWorldRect(float depth) const {
    CameraView v = View();
    glm::vec2 half = v.HalfExtents(depth);
    glm::vec2 c{v.position.x, v.position.y};
    return {c - half, c + half};
}

float Camera::PixelsPerUnit(float depth) const { return View().PixelsPerUnit(depth); }

WorldRect Camera::PlayAreaWorldRect(float depth) const {
    WorldRect r = VisibleWorldRect(depth);
    const glm::vec2 screen = PixelSize();
    if (screen.x <= 0.f || HasPlayfield()) return r;
    const ScreenArea area = PlayArea(GetEngine());
    const float w = r.Size().x;
    // Maps pixel columns linearly onto the visible width. With a view from -10 to 10, a 2000 pixel
    // screen and an area 1000 wide starting at 500, this gives -5 to 5. Both edges are computed
    // before r.min.x changes, since both read it.
    const float left = r.min.x + w * area.x / screen.x, right = r.min.x + w * (area.x + area.width) / screen.x;
    r.min.x = left;
    r.max.x = right;
    return r;
}

float Camera::PlayAreaAspect() const { return HasPlayfield() ? Aspect() : PlayArea(GetEngine()).Aspect(); }

void Camera::OnCreate() {
    if (auto* rs = GetEngine().FindSystem<RenderSystem>()) rs->AddCamera(*this);
    else GetEngine().System<RenderSystem>().AddCamera(*this);
}

void Camera::OnDestroy() {
    // Uses the lookup alone, so destroying a camera does not ask for a render system to be made.
    if (auto* rs = GetEngine().FindSystem<RenderSystem>()) rs->RemoveCamera(*this);
}

void Camera::DumpFields(FieldSink& out) const {
    out.Field("orthographic", Orthographic());
    if (Orthographic()) out.Field("orthographicSize", HalfHeight());
    if (HasPlayfield()) out.Field("playfield", playfield);
    else out.Field("fieldOfView", glm::degrees(2.f * std::atan(TanHalfFovFor(Aspect()))));
}

}  // namespace pel
