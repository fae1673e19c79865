#pragma once
// A burst of confetti on the interface: coloured pieces that fly out in a fan, spin, fall and
// fade over kSeconds. Built hidden under an interface element; Fire() sends it off (again).
//
//     ConfettiBurst& burst = AddConfettiBurst(scene, card, "Burst", {1.f, 1.f}, {-95.f, 96.f});
//     burst.Fire();

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/scene.h"

namespace pel {

class ConfettiBurst : public Component {
public:
    static constexpr float kSeconds = 1.3f;

    std::vector<Ref<Entity>> pieces;  // set by AddConfettiBurst
    float spread = 1.f;               // scales how far the pieces fly

    void Fire();
    // Pieces still in the air.
    bool Flying() const { return time_ >= 0.f; }
    void LateTick() override;
    void DumpFields(FieldSink& out) const override;

private:
    void Place();
    float time_ = -1.f;
};

// The burst's pieces under a new element of `parent` placed by anchor and position.
ConfettiBurst& AddConfettiBurst(SceneBuilder& scene, Entity& parent, const std::string& name, glm::vec2 anchor,
                                glm::vec2 position, int count = 22);

}  // namespace pel
