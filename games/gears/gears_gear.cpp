/*
 * Works out a gear's size afresh on each call from its collider and scale, so rescaling needs no
 * update; without a collider it is zero.
 */
#include "games/gears/gears_gear.h"

#include "platform/core/dump.h"

namespace pel::gears {

glm::vec3 Gear::GetHalfSize() const {
    const float r = Collider ? Collider->Radius() : 0.f;
    const float h = r * Transform().LocalScale().x;
    return {h, h, h};
}

glm::vec3 Gear::GetSize() const {
    return GetHalfSize() * 2.f;
}

void Gear::DumpFields(FieldSink& out) const {
    out.Field("halfSize", GetHalfSize().x);
}

}  // namespace pel::gears
