/*
 * Lays out a chain of cloned gears when the component is created, then turns a separate list of
 * entities frame by frame. Each PlaceGear call continues from what the one before left in
 * `lastGear` and `NextDirection`, so the row and its turns depend on the calls running in
 * sequence. The templates and markers have to be set before OnCreate runs. FrameTick works on
 * `gears` alone and touches none of the layout's state.
 */
#include "games/gears/gears_controller.h"

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"

namespace pel::gears {

const char* DirectionName(Gears::Direction d) {
    switch (d) {
        case Gears::Direction::Top: return "Top";
        case Gears::Direction::Bottom: return "Bottom";
        case Gears::Direction::Left: return "Left";
        case Gears::Direction::Right: return "Right";
    }
    return "Right";
}

void Gears::OnCreate() {
    for (int i = 0; i < kLayoutCount; ++i) PlaceGear();
    for (auto& e : gears) {
        if (!e) continue;
        if (auto* sprite = e->Get<SpriteRenderer>()) sprite->color = GetRandom().ColorHSV(0.f, 1.f, 0.6f, 0.6f, 1.f, 1.f);
    }
}

void Gears::PlaceGear() {
    if (gearPrefabs.empty()) return;
    const int index = GetRandom().Range(0, static_cast<int>(gearPrefabs.size()));
    const Ref<Gear>& prefab = gearPrefabs[static_cast<size_t>(index)];
    // An empty template slot uses up its turn: OnCreate does not retry, so fewer than ten gears
    // may be laid out.
    if (!prefab) return;
    const bool first = !lastGear;

    Entity& clone = GetEngine().Clone(prefab->GetEntity());
    clone.SetActive(true);
    Gear* g = clone.Get<Gear>();
    if (!g) return;
    auto& t = clone.Transform();

    if (first) {
        if (topLeft) {
            const float r = prefab->Collider ? prefab->Collider->Radius() : 0.f;
            // With radius 1 and scale 0.72, k is 1 + 1.44 = 2.44: the first centre sits that far
            // right of the marker and above it.
            const float k = r + 2.f * prefab->Transform().LocalScale().x;
            t.SetWorldPosition(topLeft->Transform().WorldPosition() + glm::vec3(k, k, 0.f));
        }
    } else {
        const glm::vec3 l = lastGear->Transform().WorldPosition();
        const float halfL = lastGear->GetHalfSize().x;
        const float halfG = g->GetHalfSize().x;
        const glm::vec3 above{l.x, l.y + halfL + halfG, l.z};
        if (NextDirection == Direction::Left) {
            t.SetWorldPosition({l.x - (halfL + halfG), l.y, l.z});
            if (topLeft && t.WorldPosition().x - halfG < topLeft->Transform().WorldPosition().x) {
                t.SetWorldPosition(above);
                NextDirection = Direction::Right;
            }
        } else if (NextDirection == Direction::Right) {
            t.SetWorldPosition({l.x + (halfL + halfG), l.y, l.z});
            // The gear's edge is tested, not its centre. From a gear of half size 0.92 at x 3.5,
            // one of 1.16 would reach 5.58 + 1.16 = 6.74, past a marker at 5.3, so it goes 2.08
            // above instead.
            if (topRight && t.WorldPosition().x + halfG > topRight->Transform().WorldPosition().x) {
                t.SetWorldPosition(above);
                NextDirection = Direction::Left;
            }
        }
    }
    lastGear = *g;
    placed.emplace_back(*g);
}

void Gears::FrameTick() {
    const float step = GetTime().FrameTime() * kSpinSpeed;
    float sign = 1.f;
    for (auto& e : gears) {
        if (e) e->Transform().Rotate({0.f, 0.f, sign * step});
        // Flipped for an empty entry too, so a gap in the list does not change which way the later
        // gears turn.
        sign = -sign;
    }
}

void Gears::DumpFields(FieldSink& out) const {
    out.Field("NextDirection", DirectionName(NextDirection));
    out.Field("placed", static_cast<int>(placed.size()));
    out.Field("listed", static_cast<int>(gears.size()));
}

}  // namespace pel::gears
