#pragma once
// Keeps a music entity alive while the same scene is reloaded (a restart or a new game), and
// ends it when a scene with another index loads. The music is a looping AudioSource the scene
// puts on the keeper's entity; because the entity survives the reload, the music plays on
// without restarting.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/scene.h"

namespace pel {

class MusicKeepLoop : public Component {
public:
    static Ref<MusicKeepLoop> Instance;
    int32_t sceneIndex = -1;  // the scene the keeper began in

    MusicKeepLoop() = default;
    // A copy (a clone) has not subscribed to anything.
    MusicKeepLoop(const MusicKeepLoop& other) : Component(other), sceneIndex(other.sceneIndex) {}

    void OnCreate() override;
    void OnDestroy() override;
    void OnSceneLoaded(const SceneInfo& scene);
    bool Subscribed() const { return token_ != 0; }
    void DumpFields(FieldSink& out) const override;

private:
    Event<const SceneInfo&>::Token token_ = 0;
};

}  // namespace pel
