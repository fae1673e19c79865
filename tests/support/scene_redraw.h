#pragma once
// A scene played from its load on the draw-list device at 540x960 with an input script: after
// each frame past the first ones, the share of the screen the window's device would draw again
// (the boxes round what changed since the frame before).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_script.h"
#include "tests/support/draw_list_device.h"
#include "tests/support/product_engine.h"

namespace pel::test {

struct SceneRedraw {
    std::vector<double> shares;  // one a measured frame
    double Most() const { return shares.empty() ? 0.0 : *std::max_element(shares.begin(), shares.end()); }
    double Mean() const {
        double sum = 0.0;
        for (double s : shares) sum += s;
        return shares.empty() ? 0.0 : sum / double(shares.size());
    }
};

// Runs `frames` frames of `scene`, measuring from frame `from` on in at most `boxes` boxes;
// `eachFrame` sees every measured frame's device.
inline SceneRedraw PlayAndMeasureRedraw(const std::string& scene, const std::string& script, int frames, int from,
                                        int boxes, const std::function<void(const DrawListDevice&)>& eachFrame = {}) {
    Log::SetStderr(false);
    SceneRedraw out;
    const glm::ivec2 screen{540, 960};
    DrawListBackend backend(screen);
    auto engine = ProductEngine(backend);
    InputScript input;
    std::string error;
    if (!input.Parse(script, error)) {
        ADD_FAILURE() << "input script: " << error;
        return out;
    }
    engine->SetInputFeeder([&input](Engine& e, int64_t frame) { input.Apply(frame, e.GetInput(), e.ScreenSize()); });
    engine->SetDrawThisFrame(true);
    engine->LoadSceneNow(engine->Scenes().ByName(scene)->index);
    const double screenPixels = double(screen.x) * screen.y;
    for (int f = 0; f < frames; ++f) {
        engine->RunFrame();
        if (f < from || !backend.device.haveBefore) continue;
        std::vector<ClipRect> areas;
        if (!backend.device.frame.ChangedAreas(backend.device.before, areas, boxes)) {
            ADD_FAILURE() << scene << ": no changed areas at frame " << f;
            break;
        }
        double changed = 0.0;
        for (const ClipRect& a : areas) changed += double(a.width) * a.height;
        out.shares.push_back(changed / screenPixels);
        if (eachFrame) eachFrame(backend.device);
    }
    engine.reset();
    Log::SetStderr(true);
    return out;
}

}  // namespace pel::test
