#pragma once
// The engine runtime: the live scene, the frame loop, scene loads, destruction, clones,
// delayed calls and routines, and the systems (physics, interface, rendering, audio) that
// plug into the frame. The order of calls is written down in docs/engine.md.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/backend.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/event.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_plan.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace pel {

// A part of the engine that takes part in the frame. All hooks run on the main thread.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Lower runs first, for every hook.
    virtual int Order() const { return 0; }
    // Frame step (3) (docs/engine.md, "A frame"; engine.cpp RunFrame): after input and app
    // events were polled: interface event dispatch.
    virtual void AfterInput() {}
    // (4) once per physics step, after every PhysicsTick: step the world, then deliver events.
    virtual void PhysicsStep(float /*dt*/) {}
    virtual void DeliverPhysicsEvents() {}
    // (5) after every FrameTick; (7) after every LateTick.
    virtual void AfterFrameTick() {}
    virtual void AfterLateTick() {}
    // (8) before the old scene's entities are destroyed, and after the new one was built and
    // its OnCreates ran.
    virtual void BeforeSceneUnload() {}
    virtual void AfterSceneLoad() {}
    // A scene is about to be loaded (Engine::PrepareScene): start, on worker threads, what its
    // first frames will need, as far as `plan` tells.
    virtual void PrepareScene(int /*index*/, const ScenePlan& /*plan*/) {}
    // (9) drawing, in Order; only on frames that are drawn.
    virtual void Render() {}
    // (1) Every frame, also while the app is in the background, with unscaled real seconds
    // (overlays such as an advert's countdown).
    virtual void SystemTick(double /*realSeconds*/) {}
    // The app went to the background (true) or came back (false).
    virtual void BackgroundChange(bool /*background*/) {}
    // Real seconds from now until this system has timed work to do in a frame (a posted
    // answer falling due, a countdown's next second): 0 for the next frame, infinity when
    // nothing it holds falls due by itself. A still screen's frame loop may wait that long.
    virtual double SecondsUntilDue() const { return std::numeric_limits<double>::infinity(); }
    // True while the system holds state that moves on with game time by itself, frame by frame
    // or step by step (bodies in a physics world, animations playing), whether or not the
    // picture shows it yet: while game time runs, a still screen then waits no longer than a
    // frame may count.
    virtual bool MovesWithGameTime() const { return false; }
};

struct EngineOptions {
    // Every clock advances by this many seconds per frame when > 0.
    double fixedDt = 0.0;
    bool seeded = false;
    uint32_t seed = 0;
    // Preference store, log file and service records live here; empty keeps prefs in memory.
    std::string dataDir;
};

class Engine {
public:
    // Presses (and key presses) that begin within this many seconds of real time from the
    // first frame of a scene that a frame loaded are dropped, with their moves and release,
    // for the interface and the game alike: a double click on a button that loads a scene
    // never acts in the scene it loads. Longer than the gap between the clicks of a quick
    // double or triple click, shorter than anything a player means as a new press; no game
    // rule waits on it.
    static constexpr double kLoadPressGuard = 0.35;

    Engine(Backend& backend, BuildList scenes, EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // There is no global way to the engine: what needs it is handed it (a component's
    // GetEngine(), a builder's scene.GetEngine(), a parameter).

    Time& GetTime() { return time_; }
    Input& GetInput() { return input_; }
    Random& GetRandom() { return random_; }
    Prefs& GetPrefs() { return prefs_; }
    Backend& GetBackend() { return backend_; }
    const EngineOptions& Options() const { return options_; }
    glm::ivec2 ScreenSize() const { return screenSize_; }

    // Entities ----------------------------------------------------------------------------
    Entity& CreateEntity(std::string name, Entity* parent = nullptr);
    Entity& CreateTemplate(std::string name, Entity* parent = nullptr);
    // Deep copies with components; references inside the copied tree point into the copy.
    // The copy is live (never a template) and keeps the source's own active switch.
    Entity& Clone(const Entity& source);
    Entity& Clone(const Entity& source, glm::vec3 worldPosition);
    Entity& Clone(const Entity& source, glm::vec3 worldPosition, glm::quat worldRotation);
    // As a child of `parent`, at the source's local position.
    Entity& Clone(const Entity& source, Entity& parent);
    // Tests empty at once; OnDestroy and freeing happen at the end of the frame.
    void Destroy(Entity& entity);
    void Destroy(Entity& entity, float seconds);
    void Destroy(Component& component);

    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && c->Alive() && !c->entity_->IsTemplate() &&
                                                (includeInactive || c->IsActiveAndEnabled()))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && c->Alive() && !c->entity_->IsTemplate() &&
                                                (includeInactive || c->IsActiveAndEnabled()))
                out.push_back(t);
        return out;
    }
    // First live entity with this name (templates excluded).
    Entity* FindEntity(std::string_view name) const;
    // Live root entities, surviving ones included, in creation order.
    std::vector<Entity*> RootEntities() const;

    // Scenes ------------------------------------------------------------------------------
    const BuildList& Scenes() const { return scenes_; }
    // Deferred to the end of the frame; the rest of the calling handler runs first.
    void LoadScene(int index);
    // Builds a scene now, outside a frame (app start, tests).
    void LoadSceneNow(int index);
    // Starts what scene `index` needs in its first frames on worker threads (its sounds, its
    // art at the sizes it is drawn at, as far as its plan knows them), so a load soon after
    // finds them made or in the making: called by LoadScene, and earlier where a load is
    // likely (a menu tile held down). Nothing is loaded; calling it again costs little.
    void PrepareScene(int index);
    // What scenes were seen to need (learned in this run, or shipped with the assets).
    ScenePlans& Plans() { return plans_; }
    int ActiveSceneIndex() const { return activeScene_ ? activeScene_->index : -1; }
    const std::string& ActiveSceneName() const;
    std::string ScenePath(int index) const;
    bool SceneLoadPending() const { return pendingScene_ >= 0; }
    Event<const SceneInfo&>& SceneLoaded() { return sceneLoaded_; }
    int SceneLoadCount() const { return sceneLoads_; }

    // The frame --------------------------------------------------------------------------
    void RunFrame();
    // Real seconds from the end of the last frame until the engine has timed work again: a
    // delayed call, a routine's wait or a delayed destruction falling due (in game time, so
    // never while time is stopped or the game is held), a system's (SecondsUntilDue); 0 when
    // the next frame has work whatever the time (a scene load, starts, a routine waiting for
    // the next frame); infinity when nothing falls due by itself. Frame ticks are not known:
    // a frame loop waits only once frames have stopped changing the picture.
    double SecondsUntilDue() const;
    // Whether the game's code read a clock or drew a random number in the last frame, while
    // its components ticked (physics, frame and late ticks) or drew: the game clock and frame
    // time count only while game time runs (they stand still otherwise). A frame that read
    // none, with no input and nothing due, does the same whenever it runs.
    bool TicksReadClocks() const { return ticksReadClocks_; }
    // Whether a still screen may wait longer than one frame's counted time: game time stands
    // still (time scale 0, the game held), or no system moves on with it (MovesWithGameTime).
    bool MayWaitLong() const;
    // The frame loop waited for the player with nothing to do: the next frame counts the span
    // as game time gone by, so delayed calls and routines come due on time, but its frame time
    // as one frame's at most (an animation started by the input that ended the wait begins
    // from its start, as after a hold).
    void CountIdleSpanNextFrame() { idleSpanNext_ = true; }
    // Index of the frame being run (or of the last one run); the first frame is 0.
    int64_t FrameIndex() const { return frameIndex_; }
    void SetDrawThisFrame(bool draw) { drawThisFrame_ = draw; }
    bool DrawsThisFrame() const { return drawThisFrame_; }
    void Quit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }
    // Input hook run at the start of each frame, after the backend's events (scripts, tests).
    void SetInputFeeder(std::function<void(Engine&, int64_t frame)> feeder) { feeder_ = std::move(feeder); }

    // Background: no game ticks while in it; PauseChange goes to every component.
    void SetBackground(bool background);
    // Full-screen overlays (an advert) hold the game as the background does.
    void PushOverlayHold();
    void PopOverlayHold();
    bool InBackground() const { return background_ || overlayHolds_ > 0; }
    // Whether presses are being dropped after a scene load (kLoadPressGuard), or will be from
    // the next frame on.
    bool LoadPressGuardActive() const { return loadGuardPending_ || input_.DroppingNewPresses(); }
    bool AppInBackground() const { return background_; }

    // Systems -----------------------------------------------------------------------------
    template <class T>
    T& System() {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        if (it != systemIndex_.end()) return *static_cast<T*>(it->second);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        AddSystem(std::move(owned), std::type_index(typeid(T)));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Delayed calls and routines (Component::Invoke / StartRoutine forward here).
    void Invoke(Component& owner, std::function<void()> call, float seconds);
    void CancelInvokes(Component& owner);
    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(Component& owner);
    size_t PendingInvokeCount() const { return invokes_.size(); }

    // Lifecycle plumbing used by Entity.
    void OnComponentAdded(Component& c);
    void OnBecameActive(Entity& e);
    void Adopt(std::unique_ptr<Entity> e);
    bool Building() const { return building_; }

    // Whole-program statics that a fresh app run starts from (games register resets).
    static void RegisterStaticReset(std::function<void()> reset);
    static void ResetStatics();
    // Puts `value` back to a fresh T at every app start, by assignment: app-run state kept in one
    // struct whose member initialisers (or constructor) are its defaults, written once; an
    // `Instance` Ref empties.
    template <typename T>
    static void ResetOnAppStart(T& value) {
        RegisterStaticReset([&value] { value = T{}; });
    }

private:
    struct Invocation {
        Component* owner;
        std::shared_ptr<detail::Life> life;
        double due;
        uint64_t order;
        std::function<void()> call;
    };
    struct RunningRoutine {
        Component* owner;
        std::shared_ptr<detail::Life> life;
        Routine routine;
        double due;
        bool frameWait;
        int64_t startedFrame;
    };
    struct PendingDestroy {
        std::shared_ptr<detail::Life> life;
        Entity* entity;
        double due;
    };

    void AddSystem(std::unique_ptr<EngineSystem> s, std::type_index type);
    void RefreshSystemOrder();
    template <class F>
    void ForEachSystem(F&& f);
    void CreateComponent(Component& c);
    void CreateTree(Entity& e);
    void QueueStart(Component& c);
    void RunPendingStarts();
    void PollInput();
    // The longest game step of the first frame after a hold: one frame period.
    double ResumeFrameCap() const;
    void RunPhysics();
    void RunInvokesAndRoutines();
    void ProcessDestroys();
    void DestroyTreeNow(Entity& e);
    void FreeDead();
    void DoSceneLoad(int index);
    void ScheduleRoutine(RunningRoutine&& r);
    Entity& CloneTree(const Entity& source, Entity* parent);

    Backend& backend_;
    BuildList scenes_;
    ScenePlans plans_;
    EngineOptions options_;
    Time time_;
    Input input_;
    Random random_;
    Prefs prefs_;
    glm::ivec2 screenSize_{1080, 1920};

    std::vector<std::unique_ptr<Entity>> entities_;     // every entity, templates included
    std::vector<Component*> components_;                // every component, in creation order
    std::vector<Component*> startQueue_;
    std::vector<Entity*> dying_;                        // marked dead, OnDestroy not yet run
    std::vector<Component*> dyingComponents_;
    std::vector<PendingDestroy> delayedDestroys_;
    std::vector<Invocation> invokes_;
    std::vector<RunningRoutine> routines_;
    std::vector<RunningRoutine> routinesScratch_;
    uint64_t invokeOrder_ = 0;

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemIndex_;
    std::vector<EngineSystem*> systemOrder_;
    bool systemsDirty_ = false;
    bool inSystemWalk_ = false;
    std::vector<AppEvent> events_;

    const SceneInfo* activeScene_ = nullptr;
    int pendingScene_ = -1;
    int sceneLoads_ = 0;
    Event<const SceneInfo&> sceneLoaded_;
    std::function<void(Engine&, int64_t)> feeder_;
    int64_t frameIndex_ = -1;
    double lastSeconds_ = 0.0;
    bool building_ = false;
    bool drawThisFrame_ = true;
    bool quit_ = false;
    bool background_ = false;
    int overlayHolds_ = 0;
    bool heldFrames_ = false;          // the game was held since its last frame
    bool idleSpanNext_ = false;        // the loop waited before this frame (CountIdleSpanNextFrame)
    bool ticksReadClocks_ = false;     // see TicksReadClocks
    bool loadGuardPending_ = false;    // a scene was loaded in a frame; its guard starts next
    double loadGuardStart_ = -1.0;     // real time of the first frame of the last loaded scene
    bool pausedSent_ = false;
    bool inFrame_ = false;
    bool compactComponents_ = false;
};

}  // namespace pel
