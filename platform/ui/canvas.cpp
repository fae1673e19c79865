/*
 * Works out which screen area a canvas covers and how many pixels one of its units takes, then
 * writes both into the entity's transform. Area feeds ScreenSize, which feeds ScaleFactor and
 * Size, so these are computed afresh on each call and only the transform can be out of date until
 * Apply runs. The canvas registers with the UiSystem on creation and leaves it on destruction.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

namespace pel {

float Canvas::FitScale(glm::vec2 screen, glm::vec2 reference) {
    // Falling back to 1 keeps the divisions in Size and DefaultSize away from zero, for instance
    // with a zero-sized window. A 540 x 1200 screen against 1080 x 1920 gives min(0.5, 0.625) =
    // 0.5, hence a canvas of 1080 x 2400 units.
    if (reference.x <= 0.f || reference.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) return 1.f;
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

float Canvas::ScaleFor(glm::vec2 screen) const {
    if (screen.x <= 0.f || screen.y <= 0.f) return 1.f;
    switch (scaleMode) {
        case ScaleMode::Fit: return FitScale(screen, referenceSize);
        case ScaleMode::MatchWidth: return referenceSize.x > 0.f ? screen.x / referenceSize.x : 1.f;
        case ScaleMode::MatchHeight: return referenceSize.y > 0.f ? screen.y / referenceSize.y : 1.f;
        case ScaleMode::ConstantPixelSize: return 1.f;
    }
    return 1.f;
}

ScreenArea Canvas::Area() const {
    const glm::ivec2 screen = GetEngine().ScreenSize();
    if (fullScreen) return {0.f, 0.f, static_cast<float>(screen.x), static_cast<float>(screen.y)};
    return PlayArea(screen);
}

glm::vec2 Canvas::ScreenSize() const { return Area().Size(); }

float Canvas::ScaleFactor() const { return ScaleFor(ScreenSize()); }

glm::vec2 Canvas::Size() const { return ScreenSize() / ScaleFactor(); }

glm::vec2 Canvas::DefaultSize(const Engine& engine) {
    glm::vec2 screen(engine.ScreenSize());
    // Uses the whole screen and the constant reference, as there is no canvas whose play area or
    // own reference size could apply.
    return screen / FitScale(screen, kReferenceSize);
}

void Canvas::Apply() {
    const ScreenArea area = Area();
    const float s = ScaleFor(area.Size());
    auto& t = Transform();
    const glm::vec3 wanted(area.Center(), 0.f);
    if (t.WorldPosition() != wanted) t.SetWorldPosition(wanted);
    // Screen pixels per unit whatever the canvas hangs under (another canvas, a surviving
    // service entity).
    glm::vec3 parentScale(1.f);
    if (Entity* p = GetEntity().Parent()) parentScale = p->Transform().LossyScale();
    // World scale is parent scale times local scale, so the parent's share is divided out: a
    // wanted 0.5 under a parent at 0.25 needs a local 2. A parent axis scaled to zero counts as 1
    // to avoid dividing by zero.
    const float px = parentScale.x != 0.f ? parentScale.x : 1.f;
    const float py = parentScale.y != 0.f ? parentScale.y : 1.f;
    t.SetLocalScale({s / px, s / py, 1.f});
}

void Canvas::OnCreate() {
    // Placed before registering, so the UiSystem never receives a canvas with an unset transform.
    Apply();
    GetEngine().System<UiSystem>().Register(*this);
}

void Canvas::OnDestroy() {
    // Looks the system up without requiring it, since it may be absent when the canvas is
    // destroyed.
    if (auto* ui = GetEngine().FindSystem<UiSystem>()) ui->Unregister(*this);
}

void Canvas::DumpFields(FieldSink& out) const {
    out.Field("sortOrder", sortOrder);
    out.Field("scaleMode", CanvasScaleModeName(scaleMode));
    out.Field("scaleFactor", ScaleFactor());
    out.Field("fullScreen", fullScreen);
    const ScreenArea area = Area();
    out.ScreenRect(area.x, area.y, area.width, area.height);
}

const char* CanvasScaleModeName(Canvas::ScaleMode m) {
    switch (m) {
        case Canvas::ScaleMode::Fit: return "Fit";
        case Canvas::ScaleMode::MatchWidth: return "MatchWidth";
        case Canvas::ScaleMode::MatchHeight: return "MatchHeight";
        case Canvas::ScaleMode::ConstantPixelSize: return "ConstantPixelSize";
    }
    return "Fit";
}

}  // namespace pel
