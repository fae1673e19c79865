#include "app/sound_start.h"

#include "platform/audio/audio_system.h"
#include "platform/backend/sdl_audio.h"
#include "platform/core/engine.h"

namespace pel {

void SoundStart::AfterFrame(Engine& engine) {
    if (done_) return;
    if (!load_.Valid()) {
        load_ = WorkerPool::Shared().Submit([] { return LoadSdlAudioLibrary(); });
        return;
    }
    if (!load_.Ready()) return;
    (void)load_.Get();  // a library that did not load is said by the open below
    done_ = true;
    engine.System<AudioSystem>().SetDevice(OpenSdlAudio());
}

}  // namespace pel
