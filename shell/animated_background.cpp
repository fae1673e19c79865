/*
 * Advances a phase by frame time and offsets the start height by its sine.
 */
#include "shell/animated_background.h"

#include <cmath>

#include "platform/core/dump.h"
#include "platform/core/time.h"

namespace pel {

void AnimatedBackground::OnCreate() { startPos = Transform().WorldPosition(); }

void AnimatedBackground::FrameTick() {
    angle += speed * GetTime().FrameTime();
    // The sine repeats after a full turn, so 360.5 becomes 0.5 without a jump and the float stays
    // small.
    if (angle > 360.f) angle -= 360.f;
    Transform().SetWorldPosition(
        {startPos.x, startPos.y + maxUpAndDown * std::sin(angle * 3.1415927f / 180.f), startPos.z});
}

void AnimatedBackground::DumpFields(FieldSink& out) const {
    out.Field("maxUpAndDown", maxUpAndDown);
    out.Field("angle", angle);
    out.Field("speed", speed);
}

}  // namespace pel
