#pragma once
// One platform of the jumper's column. A body falling onto it is thrown up at `jumpForce`,
// keeping its horizontal speed; a body moving up into it is left alone (the scene's platforms
// are one-way colliders besides, so the cat passes through from below). A breakable platform
// (`doNotDestroy` off) throws only once: it breaks, scores a point for the cat and falls away
// at 15 units per second of game time. A solid one throws every time and scores when the
// level generator removes it below the camera.

#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace pel {

class JumpyCat;

class Platform : public Component {
public:
    // Set by the template.
    float jumpForce = 10.f;                   // upward speed given to the cat
    Ref<Animator> animator;                   // plays "Jump" on every bounce
    Ref<JumpyCat> player;
    bool doNotDestroy = false;                // on: solid; off: breakable
    std::vector<Ref<AudioSource>> sounds;     // break sounds, one at random
    std::vector<Ref<AudioSource>> jumpSounds; // bounce sounds, one at random; may be empty

    static constexpr float kFallSpeed = 15.f;
    // A body rising more slowly than this (units per second) at the contact is at the top of
    // its jump, where a one-way platform lets it land: it is thrown like a falling one, or it
    // would come to rest on the platform with no new contact to throw it again.
    static constexpr float kApexRiseSpeed = 0.05f;

    // The platform has broken and is falling.
    bool destroyed() const { return destroyed_; }

    void ContactBegin(const Contact& contact) override;
    void FrameTick() override;
    void DumpFields(FieldSink& out) const override;

private:
    bool destroyed_ = false;
};

}  // namespace pel
