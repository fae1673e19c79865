#include "shell/music_keep_loop.h"

#include "platform/core/dump.h"
#include "platform/core/engine.h"

namespace pel {

Ref<MusicKeepLoop> MusicKeepLoop::Instance;

namespace {
[[maybe_unused]] const bool kReset = (Engine::ResetOnAppStart(MusicKeepLoop::Instance), true);
}  // namespace

void MusicKeepLoop::OnCreate() {
    if (Instance) {
        GetEngine().Destroy(GetEntity());
        return;
    }
    Instance = *this;
    GetEntity().SurviveSceneLoads();
    sceneIndex = GetEngine().ActiveSceneIndex();
    token_ = GetEngine().SceneLoaded().Subscribe([this](const SceneInfo& s) { OnSceneLoaded(s); });
}

void MusicKeepLoop::OnSceneLoaded(const SceneInfo& scene) {
    if (scene.index == sceneIndex) return;  // the same scene again: the music plays on
    GetEngine().Destroy(GetEntity());
    Instance.Reset();
}

void MusicKeepLoop::OnDestroy() {
    // A duplicate never subscribed: its token is 0 and leaves the survivor's in place.
    GetEngine().SceneLoaded().Unsubscribe(token_);
    token_ = 0;
}

void MusicKeepLoop::DumpFields(FieldSink& out) const { out.Field("sceneIndex", sceneIndex); }

}  // namespace pel
