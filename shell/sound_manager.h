#pragma once
// The persistent player of the interface click sound. The first copy survives scene loads;
// a copy that a later load brings removes itself on create.

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace pel {

class SoundManager : public Component {
public:
    Ref<AudioSource> clickSound;  // set by the scene
    static Ref<SoundManager> Instance;

    void OnCreate() override;
    // Plays the click from its start (a click during a click restarts it).
    void PlayClickSound();
};

// SoundManager.Instance.PlayClickSound(), skipped when there is no sound manager.
void PlayClick();

}  // namespace pel
