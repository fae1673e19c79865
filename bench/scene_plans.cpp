// Writes what every listed scene needs in its first frames (platform/core/scene_plan.h: the
// sounds its build asks for, its art at the sizes drawn) for an output of a given size, as the
// shipped plans (assets/scene_plans.txt, scripts/scene-plans). Each scene is entered from the
// menu the way a first-time player enters it (fresh preferences, adverts unfilled), in an
// engine of its own on the null device, and its plan is what the engine learned from that entry.
//
//     scene_plans [WIDTHxHEIGHT]      (default 540x960, the window's size; the plans to stdout)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app_options.h"
#include "app/build_list.h"
#include "app/platform_setup.h"
#include "platform/backend/null_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/render_assets.h"
#include "shell/panel_menu.h"

int main(int argc, char** argv) {
    using namespace pel;
    glm::ivec2 size{540, 960};
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &size.x, &size.y) != 2) {
        std::fprintf(stderr, "usage: scene_plans [WIDTHxHEIGHT]\n");
        return 2;
    }
    Log::SetStderr(false);
    std::string out = "# What each scene needs in its first frames on a " + std::to_string(size.x) + "x" +
                      std::to_string(size.y) + " output (platform/core/scene_plan.h).\n"
                      "# Written by scripts/scene-plans; a plan is a hint, so a stale one only costs time.\n";
    const BuildList list = MakeBuildList();
    for (const SceneInfo* s : list.Listed()) {
        NullBackend backend(size);
        EngineOptions o;
        o.fixedDt = 1.0 / 60.0;
        o.seeded = true;
        o.seed = 1;
        Engine engine(backend, MakeBuildList(), o);
        engine.Plans().Parse("");  // learned only: not the plans shipped already
        AppOptions app;
        app.headless = true;
        app.adsPrimary = app.adsSecondary = "nofill";
        InstallSystems(engine, app);
        engine.SetDrawThisFrame(true);
        engine.LoadSceneNow(0);
        for (int f = 0; f < 10; ++f) engine.RunFrame();
        // What the menu's tile does before the load.
        PanelMenu::appRun.startedFromMenu = s->index != 0;
        engine.LoadScene(s->index);
        for (int f = 0; f < static_cast<int>(RenderAssets::kSceneSettleFrames) + 3; ++f) engine.RunFrame();
        ScenePlans only;
        only.Parse("");
        const ScenePlan* plan = engine.Plans().Find(s->index, s->name, size);
        if (!plan) continue;
        only.LearnSounds(s->index, s->name, plan->sounds);
        only.LearnArt(s->index, s->name, size, plan->art);
        out += "# " + s->name + "\n" + only.Format();
    }
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
    // Music still being made on the workers is not waited for.
    std::_Exit(0);
}
