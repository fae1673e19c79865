#pragma once
// The root of an on-screen interface: a screen-space canvas scaled from a 1080 x 1920 portrait
// reference. Everything under the canvas entity with a UiRect is laid out in reference units;
// the canvas's transform maps them to screen pixels (origin bottom-left), so an element's world
// position is its pivot in screen pixels.
//
// Scaling (ScaleMode::Fit, the default): scale = min(width / 1080, height / 1920), so the whole
// reference area always fits on the screen. At 9:16 the canvas is exactly 1080 x 1920 units; on
// a squarer screen (3:4) it grows wider (1440 x 1920 units) and on a taller one (9:20) it grows
// taller (1080 x 2400 units). Layouts anchored to the edges follow the edges, centred ones stay
// centred and nothing designed inside the reference is cut off.
//
// Where: a canvas lays out in the play area (platform/core/play_area.h): the whole screen on
// portrait screens, the centred column on wider ones, so a game's interface stays with its
// game. `fullScreen` canvases (the menu, the service overlays) lay out over the whole screen.
// Either way it follows the screen at once when the window is resized or the phone rotated.
//
// Canvases draw after the world in ascending `sortOrder` (higher draws later, on top, and gets
// pointer events first). Overlays such as an advert use a high sortOrder on a surviving entity.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/play_area.h"

namespace pel {

class Canvas : public Component {
public:
    enum class ScaleMode { Fit, MatchWidth, MatchHeight, ConstantPixelSize };

    int sortOrder = 0;
    ScaleMode scaleMode = ScaleMode::Fit;
    glm::vec2 referenceSize{1080.f, 1920.f};
    // Lays out over the whole screen rather than the play area.
    bool fullScreen = false;

    static constexpr glm::vec2 kReferenceSize{1080.f, 1920.f};

    // Screen pixels per reference unit.
    float ScaleFactor() const;
    // The canvas's size in reference units.
    glm::vec2 Size() const;
    // The size of the screen area it covers, in pixels.
    glm::vec2 ScreenSize() const;
    // The screen area it covers (pixels from the bottom-left).
    ScreenArea Area() const;
    // Writes the canvas transform (centre of the screen, scale factor). The interface system
    // calls it every pass; call it yourself after changing the fields if you read positions
    // before the next frame.
    void Apply();

    // Size in reference units of a root without a canvas (templates, detached elements).
    static glm::vec2 DefaultSize(const Engine& engine);
    static float FitScale(glm::vec2 screen, glm::vec2 reference);

    void OnCreate() override;
    void OnDestroy() override;
    void DumpFields(FieldSink& out) const override;

private:
    float ScaleFor(glm::vec2 screen) const;
};

const char* CanvasScaleModeName(Canvas::ScaleMode m);

}  // namespace pel
