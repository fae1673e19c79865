/*
 * Builds an engine on the caller's backend with 1/60 s frames and the given seed, then installs
 * the program's systems with headless options.
 */
#include "tests/support/product_engine.h"

#include "app/app_options.h"
#include "app/build_list.h"
#include "app/platform_setup.h"

namespace pel::test {

std::unique_ptr<Engine> ProductEngine(Backend& backend, uint32_t seed) {
    EngineOptions eo;
    eo.fixedDt = 1.0 / 60.0;
    eo.seeded = true;
    eo.seed = seed;
    auto engine = std::make_unique<Engine>(backend, MakeBuildList(), eo);
    AppOptions ao;
    ao.headless = true;
    InstallSystems(*engine, ao);
    return engine;
}

}  // namespace pel::test
