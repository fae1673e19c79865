/*
 * Runs the engine frame by frame on the null backend with a fixed time step and seed, so a test
 * decides when time passes. SetUp prepares the directory, log capture and options; Start then
 * builds the engine, installs the systems and loads the scene. Input is only queued on the
 * backend, so a test must step for the engine to handle it. The backend and the data directory
 * outlive each engine, which lets Restart find what the previous one saved.
 */
#include "tests/support/headless.h"

#include <atomic>
#include <chrono>
#include <unistd.h>

#include "app/build_list.h"
#include "app/platform_setup.h"

namespace pel::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    fs::path p = fs::temp_directory_path() /
                 ("pelmorix-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A directory may be left from an earlier process that had the same id.
    fs::remove_all(p);
    fs::create_directories(p);
    path_ = p.string();
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

void Headless::SetUp() {
    data = std::make_unique<TempDir>();
    Log::SetStderr(false);
    Log::StartCapture();
    engineOptions.fixedDt = kDt;
    engineOptions.seeded = true;
    engineOptions.seed = 1;
}

void Headless::TearDown() {
    // The engine goes first, while its log lines are still captured and its data directory still
    // exists.
    Stop();
    Log::StopCapture();
    Log::SetStderr(true);
    data.reset();
}

void Headless::Stop() { engine.reset(); }

Engine& Headless::Start(int scene) {
    customScenes = false;
    return Start(MakeBuildList(), scene);
}

Engine& Headless::Start(BuildList scenes, int scene) {
    Stop();
    // Copied before the list is moved into the engine, so Restart can use it again.
    lastScenes = scenes;
    engineOptions.dataDir = data->Path();
    options.dataDir = data->Path();
    options.headless = true;
    engine = std::make_unique<Engine>(backend, std::move(scenes), engineOptions);
    InstallSystems(*engine, options);
    engine->LoadSceneNow(scene);
    return *engine;
}

Engine& Headless::Restart(int scene) {
    BuildList scenes = lastScenes;
    return Start(std::move(scenes), scene);
}

void Headless::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine->RunFrame();
}

void Headless::StepSeconds(double seconds) { Step(static_cast<int>(seconds / kDt + 0.5)); }

bool Headless::StepUntil(const std::function<bool()>& done, double wallSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    // The condition is tested before the first frame, so one that already holds runs none.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Step();
    }
    return true;
}

namespace {
AppEvent Pointer(AppEvent::Type t, float x, float y) {
    AppEvent e;
    e.type = t;
    e.position = {x, y};
    e.fingerId = 0;
    return e;
}

}  // namespace

void Headless::WaitForPresses() {
    while (engine && engine->LoadPressGuardActive()) Step();
}

void Headless::Press(float x, float y) {
    WaitForPresses();
    backend.Queue(Pointer(AppEvent::Type::TouchDown, x, y));
}
void Headless::Move(float x, float y) { backend.Queue(Pointer(AppEvent::Type::TouchMove, x, y)); }
void Headless::Release(float x, float y) { backend.Queue(Pointer(AppEvent::Type::TouchUp, x, y)); }
void Headless::Tap(float x, float y) {
    Press(x, y);
    // This frame lies between down and up, so the engine gets them in separate frames.
    Step();
    Release(x, y);
    Step();
}
void Headless::KeyDown(Key k) {
    WaitForPresses();
    AppEvent e;
    e.type = AppEvent::Type::KeyDown;
    e.key = k;
    backend.Queue(e);
}
void Headless::KeyUp(Key k) {
    AppEvent e;
    e.type = AppEvent::Type::KeyUp;
    e.key = k;
    backend.Queue(e);
}
void Headless::KeyTap(Key k) {
    KeyDown(k);
    Step();
    KeyUp(k);
    Step();
}

}  // namespace pel::test
