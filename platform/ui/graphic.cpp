/*
 * Gives drawable elements their rectangle lookup and a default hit test against it; without a
 * UiRect on the entity, nothing is hit.
 */
#include "platform/ui/graphic.h"

#include "platform/core/dump.h"
#include "platform/ui/ui_rect.h"

namespace pel {

UiRect* Graphic::Rect() const { return GetEntity().Get<UiRect>(); }

bool Graphic::HitTest(glm::vec2 p) const {
    UiRect* r = Rect();
    return r && r->ContainsAsPlaced(p);
}

void Graphic::DumpFields(FieldSink& out) const {
    out.Color(color);
    out.Field("raycastTarget", raycastTarget);
}

}  // namespace pel
