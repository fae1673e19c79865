#pragma once
// The product's build list on a given backend (an SDL one, headless or windowed) with every
// system the program installs, as a headless run sets them up: a fixed frame time, seeded.

#include <cstdint>
#include <memory>

#include "platform/core/engine.h"

namespace pel::test {

std::unique_ptr<Engine> ProductEngine(Backend& backend, uint32_t seed = 1);

}  // namespace pel::test
