#include "shell/music_start.h"

#include "platform/audio/sound_library.h"
#include "platform/core/dump.h"
#include "platform/core/entity.h"

namespace pel {

void MusicStart::OnCreate() {
    if (!source)
        if (auto* own = GetEntity().Get<AudioSource>()) source = *own;
    if (source && source->clip) {
        done_ = true;  // given its clip already
        return;
    }
    SoundLibrary::Prepare({clipName});
    TryStart();
}

void MusicStart::FrameTick() {
    if (!done_) TryStart();
}

void MusicStart::TryStart() {
    if (!source || cancelled_) {
        done_ = true;
        return;
    }
    // Queued again if the library let it go meanwhile (a theme made for a scene that was left
    // joins the kept clips and may be freed at a load); a no-op while it is queued or kept.
    SoundLibrary::Prepare({clipName});
    if (!SoundLibrary::IsReady(clipName)) return;
    done_ = true;
    source->clip = SoundLibrary::Get(clipName);
    source->Play();
}

void MusicStart::DumpFields(FieldSink& out) const {
    out.Field("clipName", clipName);
    out.Field("waiting", !done_);
}

}  // namespace pel
