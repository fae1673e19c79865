/*
 * The first SoundManager created takes Instance and later ones destroy their own entity, so
 * PlayClick reaches a single player; with no manager or no clickSound set, a click is silent.
 */
#include "shell/sound_manager.h"

#include "platform/core/engine.h"

namespace pel {

Ref<SoundManager> SoundManager::Instance;

namespace {
[[maybe_unused]] const bool kReset = [] {
    Engine::RegisterStaticReset([] { SoundManager::Instance.Reset(); });
    return true;
}();
}  // namespace

void SoundManager::OnCreate() {
    if (Instance) {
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
