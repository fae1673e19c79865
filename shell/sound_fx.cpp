/*
 * Plays the clip on creation and schedules the entity's destruction one clip length later; without
 * an AudioSource the delay is 0.
 */
#include "shell/sound_fx.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace pel {

void SoundFx::OnCreate() {
    auto* source = GetEntity().Get<AudioSource>();
    float length = 0.f;
    if (source) {
        source->Play();
        length = source->ClipLength();
    }
    Invoke([this] { DestroySound(); }, length);
}

void SoundFx::DestroySound() { GetEngine().Destroy(GetEntity()); }

}  // namespace pel
