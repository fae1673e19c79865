#pragma once
// The alien ship's bump: any solid contact plays the hit sound, unless it is still playing.

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace pel {

class AlienShip : public Component {
public:
    Ref<AudioSource> hitSound;  // set by the scene

    void ContactBegin(const Contact& contact) override;
};

}  // namespace pel
