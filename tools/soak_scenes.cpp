/*
 * Adds three scenes that misbehave on purpose (throw, hang, leak), so that the harness's own
 * detection can be tried out. They share one builder and differ only in the fault kind handed to
 * it.
 */
#include "tools/soak_scenes.h"

#include "tools/soak_fault.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace pel {

namespace {
void BuildFaultScene(SceneBuilder& scene, SoakFault::Kind kind) {
    scene.Create("Main Camera").Add<Camera>();
    scene.Create("SoakFault").Add<SoakFault>([kind](SoakFault& f) { f.kind = kind; });
}
}  // namespace

void AddSoakTestScenes(BuildList& list) {
    // The closing false keeps the scene unlisted, so a plan made from Listed() leaves it out.
    list.Add({kSoakThrowsScene, "SoakThrows", "scenes/SoakThrows",
              [](SceneBuilder& s) { BuildFaultScene(s, SoakFault::Kind::Throw); }, false});
    list.Add({kSoakHangsScene, "SoakHangs", "scenes/SoakHangs",
              [](SceneBuilder& s) { BuildFaultScene(s, SoakFault::Kind::Hang); }, false});
    list.Add({kSoakLeaksScene, "SoakLeaks", "scenes/SoakLeaks",
              [](SceneBuilder& s) { BuildFaultScene(s, SoakFault::Kind::Leak); }, false});
}

}  // namespace pel
