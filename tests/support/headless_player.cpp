/*
 * Plays the product in process by queueing input events and running frames. The constructor parses
 * the arguments, builds the engine and runs one frame, so the scene can be read at once. Gestures
 * queue an event, run a fixed number of frames and queue the next, so they return with their input
 * already handled. Time moves only with these frames, at 1/60 s each.
 */
#include "tests/support/headless_player.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/app_options.h"
#include "app/build_list.h"
#include "app/platform_setup.h"
#include "platform/core/dump.h"
#include "platform/core/log.h"

namespace pel::test {

HeadlessPlayer::HeadlessPlayer(const std::vector<std::string>& args) {
    std::vector<std::string> words{"pelmorix"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, which must not change or grow until parsing is
    // done.
    for (auto& w : words) argv.push_back(w.data());
    AppOptions o;
    const auto exit = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o);
    EXPECT_FALSE(exit.has_value()) << "bad arguments";
    // Set after parsing, so these two win over whatever the arguments say.
    o.headless = true;
    o.dataDir = dir_.Path();
    Log::SetStderr(false);
    Log::StartCapture();
    EngineOptions eo;
    eo.fixedDt = 1.0 / 60.0;
    eo.seeded = true;
    eo.seed = o.seeded ? o.seed : 1;
    eo.dataDir = dir_.Path();
    BuildList list = MakeBuildList();
    const SceneInfo* start = o.scene.empty() ? list.ByIndex(0) : list.ByName(o.scene);
    // A name that matches no scene but has only digits is taken as an index, so "3" means
    // ByIndex(3). A scene with that very name would come first.
    if (!start && !o.scene.empty() && o.scene.find_first_not_of("0123456789") == std::string::npos)
        start = list.ByIndex(std::stoi(o.scene));
    EXPECT_NE(start, nullptr) << o.scene;
    // An unknown scene is already reported above; index 0 lets the constructor finish.
    const int index = start ? start->index : 0;
    engine_ = std::make_unique<Engine>(backend_, std::move(list), eo);
    InstallSystems(*engine_, o);
    engine_->LoadSceneNow(index);
    Frames(1);
}

HeadlessPlayer::~HeadlessPlayer() {
    // Ended by hand before the capture stops, so lines logged during its shutdown do not reach
    // stderr.
    engine_.reset();
    Log::StopCapture();
    Log::SetStderr(true);
}

nlohmann::json HeadlessPlayer::Scene() { return nlohmann::json::parse(DumpSceneJson(*engine_)); }

void HeadlessPlayer::Queue(AppEvent::Type type, glm::vec2 at, Key key) {
    AppEvent e;
    e.type = type;
    e.position = at;
    e.key = key;
    backend_.Queue(e);
}

void HeadlessPlayer::Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame();
}

void HeadlessPlayer::Click(glm::vec2 at) {
    Queue(AppEvent::Type::MouseDown, at);
    Frames(4);
    Queue(AppEvent::Type::MouseUp, at);
    Frames(1);
}

void HeadlessPlayer::QuickClicks(glm::vec2 at, int count) {
    // Each round takes 7 frames, 2 held and 5 released, against 5 frames for a whole Click.
    for (int i = 0; i < count; ++i) {
        Queue(AppEvent::Type::MouseDown, at);
        Frames(2);
        Queue(AppEvent::Type::MouseUp, at);
        Frames(5);
    }
}

void HeadlessPlayer::Drag(glm::vec2 from, glm::vec2 to, double holdSeconds) {
    Queue(AppEvent::Type::MouseDown, from);
    Frames(2);
    for (int i = 1; i <= 4; ++i) {
        // Moves in quarters of the way, a frame each: from x 0 to 100 the pointer visits 25, 50,
        // 75 and 100.
        Queue(AppEvent::Type::MouseMove, from + (to - from) * (static_cast<float>(i) / 4.f));
        Frames(1);
    }
    // Held at the target before release; even a hold of 0 runs one frame, because Wait runs at
    // least one.
    Wait(holdSeconds);
    Queue(AppEvent::Type::MouseUp, to);
    Frames(1);
}

void HeadlessPlayer::Tap(Key key) {
    Queue(AppEvent::Type::KeyDown, {}, key);
    Frames(4);
    Queue(AppEvent::Type::KeyUp, {}, key);
    Frames(1);
}

// Rounded to the nearest frame: 0.5 s runs 30, and 0.001 s rounds to 0 but still runs 1.
void HeadlessPlayer::Wait(double seconds) { Frames(std::max(1, static_cast<int>(std::lround(seconds * 60.0)))); }

double HeadlessPlayer::Now() { return engine_->GetTime().RealTimeSinceStart(); }

std::string HeadlessPlayer::LogText() {
    std::string text;
    for (const std::string& line : Log::Captured()) text += line + "\n";
    return text;
}

}  // namespace pel::test
