#pragma once
// The base of everything an interface draws (Image, Label): a colour, whether the element
// catches pointers (`raycastTarget`), and drawing into the element's UiRect.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace pel {

class UiPainter;
class UiRect;

class Graphic : public Component {
public:
    glm::vec4 color{1.f};
    // Catches pointers: presses on it go to the handlers on it or its parents, and it counts
    // for the event system's "is this finger over an element".
    bool raycastTarget = true;

    // The UiRect on the same entity (nothing is drawn or hit without one).
    UiRect* Rect() const;
    // Whether a screen point (pixels) hits this element as the last layout pass placed it.
    virtual bool HitTest(glm::vec2 screenPoint) const;
    // Draws in the element's local units; the painter holds its matrix already.
    virtual void Draw(UiPainter& painter) = 0;

    void DumpFields(FieldSink& out) const override;
};

}  // namespace pel
