#pragma once
// The sound device of a windowed run opens once its first frame is on the screen.
//
// Until then the audio system plays on its silent device: sources keep their logic, and the
// menu's music is started as always. After the first frame SDL_mixer is loaded on the worker
// pool (on desktop Linux that maps it and the codec libraries it brings,
// platform/backend/mixer_library.h); the first frame after that opens the device on the main
// thread and hands it to the audio system, where what is playing starts on it
// (AudioSystem::SetDevice). None of it is on the way to the first picture.
//
//     SoundStart sound;
//     ... engine.RunFrame(); sound.AfterFrame(engine); ...

#include "platform/core/worker_pool.h"

namespace pel {

class Engine;

class SoundStart {
public:
    // Called after every frame; nothing more once the device is open (or failed to open).
    void AfterFrame(Engine& engine);
    // The device was opened (or found missing) and handed to the audio system.
    bool Done() const { return done_; }

private:
    Job<bool> load_;
    bool done_ = false;
};

}  // namespace pel
