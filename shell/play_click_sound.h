#pragma once
// Put on a button's entity: every click of that button also plays the click sound. The
// listener is added on start, so handlers wired earlier run before the sound.

#include "platform/core/component.h"
#include "platform/ui/button.h"

namespace pel {

class PlayClickSound : public Component {
public:
    PlayClickSound() = default;
    // A copy listens to nothing until its own start.
    PlayClickSound(const PlayClickSound& other) : Component(other) {}

    void OnStart() override;
    void OnDestroy() override;
    void PlaySound();

private:
    Ref<Button> button_;
    Button::ListenerId listener_ = 0;
};

}  // namespace pel
