#pragma once
// A falling pickup capsule. It drops out of a broken brick, falls by its own 2D body and is
// caught by the racket plate, which applies its effect (BricksRacket::OnTrigger). One that
// falls past the racket is removed once it is below the field's bottom border.

#include <string_view>

#include "platform/core/component.h"

namespace pel {
class AudioSource;
}

namespace pel::bricks {

class BrickPickup : public Component {
public:
    enum class BrickPickupType {
        None = 0,
        InstantiateBall = 1,
        ScaleUpBall = 2,
        ScaleDownBall = 3,
        ScaleUpRacket = 4,
        ScaleDownRacket = 5,
        Fireball = 6,
        Laser = 7,
    };

    BrickPickupType brickPickupType = BrickPickupType::None;
    Ref<AudioSource> sound;  // played when the racket catches it

    void OnStart() override;
    void FrameTick() override;
    void DumpFields(FieldSink& out) const override;
};

std::string_view BrickPickupTypeName(BrickPickup::BrickPickupType type);

}  // namespace pel::bricks
