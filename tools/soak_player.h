#pragma once
// The random player of a soak: seeded, so the same seed plays the same run to the frame.
//
// Each gesture is planned as a short timeline of operations on later frames and always ends
// with everything let go: taps, holds, drags, multi-finger touches with several finger ids,
// mashing, mouse presses, every key the engine knows (held or tapped), Escape, presses of
// reachable buttons (the scene's PanelMenu buttons, menu tiles, an advert's close button, any
// other button), pauses through the pause button held for a while with input going on,
// background/foreground switches (Engine::SetBackground) and spells of a changed time scale.
//
// When the scene being played is not the one the run wants, the player goes there as a player
// would: the pause button, then the main-menu button, then the scene's menu tile (closing an
// advert first). Half of the trips to a game (drawn per trip) load it directly instead, and so
// does a trip that has not arrived within a few tries.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/random.h"

namespace pel {

class Engine;
class SoakBackend;

struct SoakPlayCounts {
    int64_t gestures = 0;
    int64_t buttonPresses = 0;     // reachable buttons tapped (navigation included)
    int64_t backgroundSwitches = 0;
    int64_t timeScaleSpells = 0;
    int64_t pauses = 0;            // pause-button spells
    int64_t directLoads = 0;       // scenes the menu could not reach in time
};

class SoakPlayer {
public:
    explicit SoakPlayer(uint32_t seed);

    // Before frame `frame` runs: starts a gesture when the last one has ended (one that heads
    // for `targetScene` when another scene is up) and applies what is due on this frame.
    void BeforeFrame(Engine& engine, SoakBackend& backend, int64_t frame, int targetScene);
    // Forgets what was in flight (the app was started again).
    void Reset();
    // One line per gesture and per button press ("FRAME SCENE what") to this file.
    void TraceTo(std::FILE* file) { trace_ = file; }

    const SoakPlayCounts& Counts() const { return counts_; }

private:
    enum class OpKind { Event, Background, TimeScale, RestoreTimeScale, TapButton, LoadScene };
    struct Op {
        int64_t frame = 0;
        OpKind kind = OpKind::Event;
        AppEvent event;
        bool flag = false;      // Background: on or off
        float scale = 1.f;      // TimeScale
        int role = 0;           // TapButton: a ButtonRole
        int scene = -1;         // TapButton (Tile) and LoadScene
    };

    void Plan(Engine& engine, int64_t frame, int targetScene);
    void PlanPlay(Engine& engine, int64_t frame);
    void PlanNavigation(Engine& engine, int64_t frame, int targetScene);
    void Apply(Engine& engine, SoakBackend& backend, Op& op);
    void Trace(Engine& engine, int64_t frame, const std::string& what);

    // Timeline helpers (frames are relative to the gesture's first frame).
    void Push(int64_t at, AppEvent e);
    void Touch(int64_t at, AppEvent::Type type, int finger, glm::vec2 p);
    void Mouse(int64_t at, AppEvent::Type type, glm::vec2 p);
    void KeyEvent(int64_t at, AppEvent::Type type, Key k);
    void PushOp(Op op);
    // The gesture lasts at least until this frame (relative, like the helpers above).
    void Wait(int64_t until) { end_ = std::max(end_, base_ + until); }

    glm::vec2 Point(Engine& engine);
    int FreshFinger(std::vector<int>& used);
    int Roll(int n) { return random_.Range(0, n); }
    int Between(int a, int b) { return random_.Range(a, b + 1); }
    bool Chance(float p) { return random_.Value() < p; }

    Random random_;
    std::vector<Op> ops_;      // sorted by frame, insertion order kept
    int64_t end_ = -1;         // the gesture ends after this frame
    int64_t base_ = 0;         // first frame of the gesture being planned
    float spellScale_ = -1.f;  // the time scale a spell set (until it is restored)
    int navigationTries_ = 0;
    int navigationTarget_ = -1;
    bool viaMenu_ = true;
    SoakPlayCounts counts_;
    std::FILE* trace_ = nullptr;
};

}  // namespace pel
