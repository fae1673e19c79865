#pragma once
// Starts a music source once its theme is made. Themes take a while to make, so a scene does
// not wait for one: the theme is queued on the worker pool when the scene is built, the scene
// starts at once, and the music comes in on the first frame it is ready (a few tenths of a
// second on a phone). A source the game stopped in the meantime stays stopped.
//
//     auto& music = scene.Create("Music");
//     music.Add<AudioSource>([](AudioSource& a) { a.loop = true; a.kind = AudioSource::Kind::Music; });
//     music.Add<MusicStart>().clipName = "music_menu";

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace pel {

class MusicStart : public Component {
public:
    std::string clipName;      // a name the sound library knows
    Ref<AudioSource> source;   // the source on the same entity when not set

    void OnCreate() override;
    void FrameTick() override;
    // The game stopped the music before its theme was ready: it is not started then.
    void Cancel() { cancelled_ = true; }
    bool Waiting() const { return !done_; }
    void DumpFields(FieldSink& out) const override;

private:
    void TryStart();
    bool done_ = false;
    bool cancelled_ = false;
};

}  // namespace pel
