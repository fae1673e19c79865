#pragma once
// An on-screen control that stands for a key while a finger is on it: the side scroller's
// run and jump buttons on a phone. It puts its rectangle (its UiRect as drawn) into the input's
// touch zones every frame (Input::SetTouchZone), so the named axis "Horizontal" and the button
// "Jump" read it as they read the keys, finger by finger (one thumb runs, the other jumps).
// While its scene's panel controller shows a panel, or while the control is hidden, the zone
// is gone. Its Image shows the held look.
//
//     AddTouchControl(scene, canvas, "RunLeft", Key::Left, "shell/arrow_left.svg", {0, 0}, {60, 60});

#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"

namespace pel {

class Image;
class PanelMenu;

class TouchControl : public Component {
public:
    Key key = Key::Space;
    Ref<PanelMenu> panelMenu;     // none shown: the control works
    Ref<Image> face;              // tinted idleColor / heldColor
    glm::vec4 idleColor{1.f, 1.f, 1.f, 0.32f};
    glm::vec4 heldColor{1.f, 1.f, 1.f, 0.6f};
    // Reference units the touch zone reaches beyond the drawn rectangle (a thumb lands a
    // little off).
    float slack = 24.f;

    bool Held() const;

    void OnCreate() override;
    void LateTick() override;
    void OnDestroy() override;
    void DumpFields(FieldSink& out) const override;

private:
    int zone_ = 0;
    bool live_ = false;
    bool wasHeld_ = false;  // as the last frame showed it (logged when it changes)
};

// A round thumb-sized control (diameter in reference units) with an SVG icon, anchored to a
// corner of `parent` (anchor and pivot alike) at `position`.
TouchControl& AddTouchControl(SceneBuilder& scene, Entity& parent, const std::string& name, Key key,
                              const std::string& icon, glm::vec2 anchor, glm::vec2 position, float diameter = 230.f);

}  // namespace pel
