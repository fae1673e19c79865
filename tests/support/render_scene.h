#pragma once
// A fixture for drawing tests: an engine with only the render systems, on a backend whose
// device records the triangles of the last frame.

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "tests/support/recording_device.h"

namespace pel::test {

class RenderScene : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        Log::StartCapture();
    }
    void TearDown() override {
        engine.reset();
        backend.reset();
        Log::StopCapture();
        Log::SetStderr(true);
    }
    // Builds scene 0 from `build` (and scene 1 from `next`, when given) and loads scene 0.
    Engine& Start(std::function<void(SceneBuilder&)> build, glm::ivec2 size = {1080, 1920},
                  std::function<void(SceneBuilder&)> next = {}) {
        engine.reset();
        backend = std::make_unique<RecordingBackend>(size);
        BuildList list;
        list.Add({0, "A", "scenes/A", std::move(build)});
        if (next) list.Add({1, "B", "scenes/B", std::move(next)});
        EngineOptions o;
        o.fixedDt = 1.0 / 60.0;
        o.seeded = true;
        o.seed = 3;
        engine = std::make_unique<Engine>(*backend, std::move(list), o);
        engine->System<RenderSystem>();
        engine->System<PresentSystem>();
        engine->LoadSceneNow(0);
        return *engine;
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine->RunFrame();
    }
    RecordingDevice& Device() { return backend->device; }
    RenderSystem& Render() { return engine->System<RenderSystem>(); }
    Entity& Find(std::string_view name) {
        Entity* e = engine->FindEntity(name);
        EXPECT_TRUE(e) << name;
        return *e;
    }

    std::unique_ptr<RecordingBackend> backend;
    std::unique_ptr<Engine> engine;
};

// A 2D camera: orthographic, half-height `size`, at z = -10.
inline Entity& AddCamera2D(SceneBuilder& s, float size = 5.f, glm::vec2 at = {0.f, 0.f}) {
    Entity& e = s.Create("Camera");
    e.Transform().SetLocalPosition({at, -10.f});
    e.Add<Camera>([size](Camera& c) { c.orthographicSize = size; });
    return e;
}

}  // namespace pel::test
