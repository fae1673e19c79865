#pragma once
// The test-only scenes of the reliability harness, unlisted (never on the menu, never in
// --list-scenes): SoakThrows (900), SoakHangs (901) and SoakLeaks (902). Only runs with
// --soak-include-broken have them.

#include "platform/core/scene.h"

namespace pel {

constexpr int kSoakThrowsScene = 900;
constexpr int kSoakHangsScene = 901;
constexpr int kSoakLeaksScene = 902;

void AddSoakTestScenes(BuildList& list);

}  // namespace pel
