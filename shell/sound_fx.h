#pragma once
// A one-shot sound entity: plays the AudioSource on its own entity once when it comes to life
// and destroys itself after the clip's length of game time. Games clone templates carrying it.

#include "platform/core/component.h"

namespace pel {

class SoundFx : public Component {
public:
    void OnCreate() override;
    void DestroySound();
};

}  // namespace pel
