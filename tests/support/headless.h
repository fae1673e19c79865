#pragma once
// The headless test fixture: an engine on the null backend with a temporary data directory,
// a fixed frame time, injected input and captured log lines.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/app_options.h"
#include "platform/backend/null_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace pel::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

class Headless : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 60.0;

    void SetUp() override;
    void TearDown() override;

    // Starts an engine on `scenes` (default: the product's build list) and loads `scene`.
    Engine& Start(int scene = 0);
    Engine& Start(BuildList scenes, int scene = 0);
    // Ends the engine and starts a new one on the same data directory (a process restart).
    Engine& Restart(int scene = 0);
    void Stop();
    // Runs frames with the fixed frame time.
    void Step(int frames = 1);
    void StepSeconds(double seconds);
    // Steps until presses are no longer dropped after a scene load.
    void WaitForPresses();
    // Runs frames until `done` holds, for at most `wallSeconds` of real time (for work done on
    // the worker pool, such as a scene's music theme); whether it came to hold.
    bool StepUntil(const std::function<bool()>& done, double wallSeconds = 60.0);

    // Input, in pixels from the bottom-left; touches use finger 0. Presses and key presses
    // wait, as a player does, until a scene that a frame loaded takes presses
    // (Engine::kLoadPressGuard); queue events on `backend` to press at once.
    void Press(float x, float y);
    void Move(float x, float y);
    void Release(float x, float y);
    // Press this frame, release the next (two frames run).
    void Tap(float x, float y);
    void KeyDown(Key k);
    void KeyUp(Key k);
    // Down this frame, up the next (two frames run).
    void KeyTap(Key k);

    Entity* Find(std::string_view name) { return engine->FindEntity(name); }
    bool Logged(std::string_view fragment) { return Log::CapturedContains(fragment); }

    AppOptions options;
    EngineOptions engineOptions;
    NullBackend backend;
    std::unique_ptr<TempDir> data;
    std::unique_ptr<Engine> engine;
    BuildList lastScenes;
    bool customScenes = false;
};

}  // namespace pel::test
