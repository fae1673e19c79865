#pragma once
// The gears scene's controller. On create it lays out ten gears, each cloned from a template
// drawn at random, edge to edge in a zigzag: a row runs sideways from near `topLeft`, and the
// gear that would cross the marker on the side the row is heading to goes on top of the
// previous gear instead, turning the row back. It also gives each entity listed in `gears` a
// random bright colour, and every frame it spins the listed entities, the first one way, the
// next the other, alternating down the list. The laid-out gears are not in the list: they are
// neither coloured nor spun.

#include <vector>

#include "games/gears/gears_gear.h"
#include "platform/core/component.h"

namespace pel::gears {

class Gears : public Component {
public:
    enum class Direction { Top = 0, Bottom = 1, Left = 2, Right = 3 };

    static constexpr int kLayoutCount = 10;
    static constexpr float kSpinSpeed = 250.f;  // degrees per second

    // Set by the scene.
    std::vector<Ref<Entity>> gears;        // coloured and spun
    std::vector<Ref<Gear>> gearPrefabs;    // the templates the layout draws from
    Ref<Gear> lastGear;                    // the gear placed last
    Ref<Entity> topLeft;
    Ref<Entity> topRight;
    Ref<Entity> bottomLeft;                // read by nothing
    Ref<Entity> bottomRight;               // read by nothing
    Direction NextDirection = Direction::Right;

    // The gears the layout made, in the order placed (for the scene's tests and dumps).
    std::vector<Ref<Gear>> placed;

    void OnCreate() override;
    void FrameTick() override;
    void DumpFields(FieldSink& out) const override;

private:
    void PlaceGear();
};

const char* DirectionName(Gears::Direction d);

}  // namespace pel::gears
