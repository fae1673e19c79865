#pragma once
// How to play Rirov Evo, shown on the first start of the scene in an app run. The cat jumps
// from the first frame, so the hint does not hold the game as a panel would: it floats over the
// play and fades out on the first touch.

#include <vector>

#include "platform/core/component.h"
#include "platform/ui/graphic.h"

namespace pel {

class JumpyCatHint : public Component {
public:
    static constexpr float kFadeSeconds = 0.4f;
    // The hint has been shown in this app run (not stored).
    static bool shownThisRun;

    std::vector<Ref<Graphic>> parts;  // faded together; set by the scene

    void OnCreate() override;
    void FrameTick() override;
    bool Fading() const { return fade_ >= 0.f; }
    void DumpFields(FieldSink& out) const override;

private:
    std::vector<float> alphas_;
    float fade_ = -1.f;
};

}  // namespace pel
