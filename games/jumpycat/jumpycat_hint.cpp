/*
 * Shows the hint once per app run and fades it after the first touch. `fade_` holds both state and
 * time: negative while waiting, then the seconds since the touch.
 */
#include "games/jumpycat/jumpycat_hint.h"

#include <algorithm>

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace pel {

bool JumpyCatHint::shownThisRun = false;

namespace {
[[maybe_unused]] const bool kReset = [] {
    Engine::RegisterStaticReset([] { JumpyCatHint::shownThisRun = false; });
    return true;
}();
}  // namespace

void JumpyCatHint::OnCreate() {
    if (shownThisRun) {
        GetEntity().SetActive(false);
        return;
    }
    shownThisRun = true;
    // An empty part still takes a slot, keeping both lists in step by index.
    for (auto& p : parts) alphas_.push_back(p ? p->color.a : 1.f);
}

void JumpyCatHint::FrameTick() {
    if (fade_ < 0.f) {
        if (!GetInput().PointerPressed() && !GetInput().PointerHeld()) return;
        fade_ = 0.f;  // the first touch
    }
    // Unscaled, so the game's rising pace does not shorten the fade.
    fade_ += GetTime().UnscaledFrameTime();
    // After 0.1 s of 0.4, 0.75 is left: a plate of alpha 0.55 shows at about 0.41.
    const float left = std::clamp(1.f - fade_ / kFadeSeconds, 0.f, 1.f);
    for (size_t i = 0; i < parts.size() && i < alphas_.size(); ++i)
        if (parts[i]) parts[i]->color.a = alphas_[i] * left;
    if (left <= 0.f) GetEntity().SetActive(false);
}

void JumpyCatHint::DumpFields(FieldSink& out) const {
    out.Field("shownThisRun", shownThisRun);
    out.Field("fading", Fading());
}

}  // namespace pel
