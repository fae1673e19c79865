/*
 * Handles the bounce and the breaking of a platform. ContactBegin filters the contact, throws the
 * body and, on a breakable platform, sets destroyed_; FrameTick then moves the platform down for
 * as long as that flag is set.
 */
#include "games/jumpycat/platform.h"

#include "games/jumpycat/jumpy_cat.h"
#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/physics2d/physics2d.h"

namespace pel {

namespace {
void PlayOneOf(Random& random, const std::vector<Ref<AudioSource>>& sources) {
    if (sources.empty()) return;
    const auto& s = sources[static_cast<size_t>(random.Range(0, static_cast<int>(sources.size())))];
    if (s) s->Play();
}
}  // namespace

void Platform::ContactBegin(const Contact& contact) {
    // Once the game over panel is up, contacts no longer throw the cat or score.
    if (player && player->panelMenu && PanelMenu::IsShown(player->panelMenu->panelGameOver)) return;
    if (destroyed_) return;
    // Only a body moving down onto it (or landing at the top of its jump) is thrown.
    if (contact.relativeVelocity.y > kApexRiseSpeed) return;
    Rigidbody2D* body = Physics2D::BodyOf(contact);
    if (!body) return;

    body->SetVelocity({body->Velocity().x, jumpForce});
    if (animator) animator->Play("Jump", 0, 0.f);
    if (!doNotDestroy) {
        // The flag blocks later contacts, and LevelGenerator reads it so the same platform does
        // not score again on removal.
        destroyed_ = true;
        PlayOneOf(GetRandom(), sounds);
        if (player) player->AddScorePoint();
    }
    if (!jumpSounds.empty()) PlayOneOf(GetRandom(), jumpSounds);
}

void Platform::FrameTick() {
    if (destroyed_) Transform().Translate({0.f, -kFallSpeed * GetTime().FrameTime(), 0.f});
}

void Platform::DumpFields(FieldSink& out) const {
    out.Field("jumpForce", jumpForce);
    out.Field("doNotDestroy", doNotDestroy);
    out.Field("destroyed", destroyed_);
}

}  // namespace pel
