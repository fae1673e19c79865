/*
 * Keeps the first music entity through scene loads; a later one finds Instance set and destroys
 * itself, leaving the first playing.
 */
#include "shell/music_manager.h"

#include "platform/core/engine.h"

namespace pel {

Ref<MusicManager> MusicManager::Instance;

namespace {
[[maybe_unused]] const bool kReset = (Engine::ResetOnAppStart(MusicManager::Instance), true);
}  // namespace

void MusicManager::OnCreate() {
    if (Instance) {
        GetEngine().Destroy(GetEntity());
        return;
    }
    Instance = *this;
    GetEntity().SurviveSceneLoads();
}

}  // namespace pel
