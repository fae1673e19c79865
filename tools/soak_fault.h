#pragma once
// A deliberately faulty component for the reliability harness's own tests. It lives only in
// the test-only scenes that `--soak-include-broken` adds (app/soak_scenes.cpp); no player ever
// meets it.
//   Throw: after a few seconds of play (game time, so pauses and time scale move the frame;
//          the moment is drawn from the engine's generator, so the seed moves it too) its
//          frame tick throws.
//   Hang:  the same, but the frame never finishes.
//   Leak:  every load keeps a block of memory for the rest of the run (reachable, so the leak
//          checker at exit stays quiet: only the resident memory shows it).

#include <cstdint>

#include "platform/core/component.h"

namespace pel {

class SoakFault : public Component {
public:
    enum class Kind { Throw, Hang, Leak };
    Kind kind = Kind::Throw;
    float minSeconds = 2.f;   // of play before the fault
    float maxSeconds = 5.f;
    int32_t leakKilobytes = 4096;

    void OnCreate() override;
    void FrameTick() override;
    void DumpFields(FieldSink& out) const override;

    // Kilobytes kept by Leak so far (the whole process).
    static int64_t LeakedKilobytes();

private:
    float faultAt_ = 0.f;
    float played_ = 0.f;
};

}  // namespace pel
