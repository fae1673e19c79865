/*
 * Keeps one click player reachable through Instance across scene loads.
 */
#include "shell/sound_manager.h"

#include "platform/core/engine.h"

namespace pel {

Ref<SoundManager> SoundManager::Instance;

namespace {
// The constant exists only so that its initializer registers the reset during static
// initialization.
[[maybe_unused]] const bool kReset = (Engine::ResetOnAppStart(SoundManager::Instance), true);
}  // namespace

void SoundManager::OnCreate() {
    if (Instance) {
        // Returns before Instance is touched, so the first copy stays registered.
        GetEngine().Destroy(GetEntity());
        return;
    }
    Instance = *this;
    GetEntity().SurviveSceneLoads();
}

void SoundManager::PlayClickSound() {
    if (clickSound) clickSound->Play();
}

void PlayClick() {
    if (SoundManager::Instance) SoundManager::Instance->PlayClickSound();
}

}  // namespace pel
