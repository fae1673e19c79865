#pragma once
// A player of the real program, as the cases of tests/app/player_cases.h drive it: clicks of
// the mouse, keys, waiting, and the scene as `--dump-scene` shows it. Two players stand behind
// it: HeadlessPlayer (the engine in the test, a virtual clock, mouse events fed to it) and
// WindowPlayer (the program in a real window on an X server of its own, real X events).

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/input/input.h"

namespace pel::test {

class Player {
public:
    virtual ~Player() = default;

    // The live scene now.
    virtual nlohmann::json Scene() = 0;
    // The left mouse button at a point in pixels from the bottom-left of the screen: pressed,
    // held for about 60 ms, let go.
    virtual void Click(glm::vec2 at) = 0;
    // `count` clicks at one point about 120 ms apart (a quick double or triple click).
    virtual void QuickClicks(glm::vec2 at, int count) = 0;
    // The button pressed at `from`, dragged to `to`, held there `holdSeconds`, let go there.
    virtual void Drag(glm::vec2 from, glm::vec2 to, double holdSeconds) = 0;
    // A key pressed and let go.
    virtual void Tap(Key key) = 0;
    // The program runs on for about this long.
    virtual void Wait(double seconds) = 0;
    // Seconds on the player's clock: real time in a window, the virtual clock headless.
    virtual double Now() = 0;
    // The run's data directory (prefs.db, analytics.jsonl, pelmorix.log).
    virtual std::string DataDir() = 0;
    // The screen in pixels.
    virtual glm::vec2 Screen() = 0;
    // The platform log so far, one line each.
    virtual std::string LogText() = 0;

    // Polls the scene until `until` holds and returns it; otherwise fails the test (naming
    // `what`) after `timeout` seconds of the player's clock and returns the last scene.
    nlohmann::json WaitFor(const std::function<bool(const nlohmann::json&)>& until, const std::string& what,
                           double timeout = 60.0);
    // Waits until the scene has an active entity at `path` ("A/B": B inside A, any depth).
    nlohmann::json WaitForActive(const std::string& path, double timeout = 60.0);
    nlohmann::json WaitForGone(const std::string& path, double timeout = 60.0);
    nlohmann::json WaitForScene(const std::string& name, double timeout = 60.0);
    // Clicks the middle of the active entity at `path` in the scene now (waiting for it to be
    // there); the scene it clicked in.
    nlohmann::json ClickOn(const std::string& path, double timeout = 60.0);
    // The analytics events written so far, in order.
    std::vector<std::string> AnalyticsEvents();
    // Log lines holding `fragment`.
    int LogLines(const std::string& fragment);
    void WaitForLog(const std::string& fragment, double timeout = 60.0);
};

// The active entity at `path` in a scene ("A/B": an active B somewhere inside an active A), or
// null.
const nlohmann::json* ActiveEntity(const nlohmann::json& scene, const std::string& path);
// A component's field of the active entity at `path` (null json when there is none).
nlohmann::json FieldAt(const nlohmann::json& scene, const std::string& path, const std::string& component,
                       const std::string& field);

}  // namespace pel::test
