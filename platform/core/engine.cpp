#include "platform/core/engine.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "platform/core/log.h"

namespace pel {

namespace detail {
// Set only while CloneTree copies components, so that the references being copied can be
// redirected into the new tree.
thread_local CloneRemap* activeRemap = nullptr;
}

namespace {
// Absorbs rounding in the summed game clock: a call due at 0.5 already runs when the clock reads
// 0.4999995.
constexpr double kDueEpsilon = 1e-6;

// A function-local static exists from its first use, so static initialisers in other source files
// can register resets whatever the initialisation order.
std::vector<std::function<void()>>& StaticResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void Engine::RegisterStaticReset(std::function<void()> reset) { StaticResets().push_back(std::move(reset)); }
void Engine::ResetStatics() {
    for (auto& r : StaticResets()) r();
}

Engine::Engine(Backend& backend, BuildList scenes, EngineOptions options)
    : backend_(backend), scenes_(std::move(scenes)), options_(std::move(options)) {
    ResetStatics();
    if (options_.seeded) {
        random_.Seed(options_.seed);
    } else {
        random_.Seed(static_cast<uint32_t>(UtcTime::SystemNow().ticks ^ (UtcTime::SystemNow().ticks >> 32)));
    }
    prefs_.Open(options_.dataDir);
    time_.SetDisplayRefreshRate(backend_.DisplayRefreshRate());
    screenSize_ = backend_.ScreenSize();
    lastSeconds_ = backend_.Seconds();
    entities_.reserve(1024);
    components_.reserve(2048);
    startQueue_.reserve(256);
    invokes_.reserve(256);
    routines_.reserve(128);
    routinesScratch_.reserve(128);
    events_.reserve(64);
}

Engine::~Engine() {
    // Every entity ends: OnDestroy for the created components, then systems go.
    for (auto& e : entities_)
        if (e->Alive() && !e->parent_) {
            e->MarkDeadTree();
            dying_.push_back(e.get());
        }
    for (auto& e : entities_)
        if (e->Alive()) {
            e->MarkDeadTree();
            dying_.push_back(e.get());
        }
    ProcessDestroys();
    invokes_.clear();
    routines_.clear();
    entities_.clear();
    components_.clear();
    systemOrder_.clear();
    systems_.clear();
    systemIndex_.clear();
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> s, std::type_index type) {
    // The walking order is rebuilt only between hooks, so a system made inside another
    // system's hook (or a component's) joins at the next frame or scene load.
    systemIndex_[type] = s.get();
    systems_.push_back(std::move(s));
    systemsDirty_ = true;
    // During a walk the refresh must wait, because it clears the vector that ForEachSystem is
    // indexing; outside a walk it runs at once.
    if (!inSystemWalk_) RefreshSystemOrder();
}

void Engine::RefreshSystemOrder() {
    if (!systemsDirty_) return;
    systemsDirty_ = false;
    systemOrder_.clear();
    for (auto& s : systems_) systemOrder_.push_back(s.get());
    // Stable, so systems with equal Order() keep the order in which they were added.
    std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                     [](EngineSystem* a, EngineSystem* b) { return a->Order() < b->Order(); });
}

template <class F>
void Engine::ForEachSystem(F&& f) {
    // Only the outermost walk clears the flag; a nested one would otherwise allow a reorder while
    // the outer walk is still running.
    const bool outer = !inSystemWalk_;
    inSystemWalk_ = true;
    for (size_t i = 0, n = systemOrder_.size(); i < n; ++i) f(*systemOrder_[i]);
    if (outer) inSystemWalk_ = false;
}

// Entities ---------------------------------------------------------------------------------

void Engine::Adopt(std::unique_ptr<Entity> e) { entities_.push_back(std::move(e)); }

// A child of a template becomes a template too. The reference stays valid as entities_ grows,
// since the vector holds pointers. No hooks run here.
Entity& Engine::CreateEntity(std::string name, Entity* parent) {
    auto owned = std::make_unique<Entity>(*this, std::move(name), parent && parent->IsTemplate());
    Entity& e = *owned;
    Adopt(std::move(owned));
    if (parent) {
        e.parent_ = parent;
        parent->children_.push_back(&e);
    }
    e.RefreshActiveInHierarchy(parent ? parent->ActiveInHierarchy() : true);
    return e;
}

Entity& Engine::CreateTemplate(std::string name, Entity* parent) {
    auto owned = std::make_unique<Entity>(*this, std::move(name), true);
    Entity& e = *owned;
    Adopt(std::move(owned));
    if (parent) {
        e.parent_ = parent;
        parent->children_.push_back(&e);
    }
    // Passing false as the parent's state keeps a template inactive in the hierarchy, so
    // CreateTree skips its components.
    e.RefreshActiveInHierarchy(false);
    return e;
}

// Linear search in creation order: with duplicate names the oldest live entity wins, and inactive
// ones count as well.
Entity* Engine::FindEntity(std::string_view name) const {
    for (auto& e : entities_)
        if (e->Alive() && !e->IsTemplate() && e->Name() == name) return e.get();
    return nullptr;
}

std::vector<Entity*> Engine::RootEntities() const {
    std::vector<Entity*> out;
    for (auto& e : entities_)
        if (e->Alive() && !e->IsTemplate() && !e->parent_) out.push_back(e.get());
    return out;
}

void Engine::OnComponentAdded(Component& c) { components_.push_back(&c); }

void Engine::CreateComponent(Component& c) {
    if (c.created_ || !c.Alive()) return;
    // Set before the hook, so that a nested CreateTree reached from OnCreate does not run it a
    // second time.
    c.created_ = true;
    c.OnCreate();
    // OnCreate may have destroyed its own component.
    if (c.Alive()) QueueStart(c);
}

// Creates an entity's own components before those of its children, and stops at any inactive
// entity; its components wait until OnBecameActive.
void Engine::CreateTree(Entity& e) {
    if (!e.Alive() || !e.ActiveInHierarchy()) return;
    // Index loops: OnCreate may add components or children.
    for (size_t i = 0; i < e.components_.size(); ++i) {
        Component* c = e.components_[i].get();
        // An earlier OnCreate may have destroyed the entity. It can still be read here because its
        // memory is freed later.
        if (!e.Alive()) return;
        CreateComponent(*c);
    }
    for (size_t i = 0; i < e.children_.size(); ++i) CreateTree(*e.children_[i]);
}

void Engine::OnBecameActive(Entity& e) {
    // While a scene is being built nothing is created yet; DoSceneLoad does it for the finished
    // scene.
    if (building_) return;
    CreateTree(e);
}

void Engine::QueueStart(Component& c) {
    // The two flags together give each component at most one OnStart.
    if (c.queuedForStart_ || c.started_) return;
    c.queuedForStart_ = true;
    startQueue_.push_back(&c);
}

void Engine::RunPendingStarts() {
    // OnStart may create components that queue their own starts; loop until settled.
    size_t i = 0;
    while (i < startQueue_.size()) {
        Component* c = startQueue_[i];
        if (!c->Alive()) {
            // Swap with the last and pop: the order of the queue is not kept. With A, B, C queued
            // and all active, A starts first, then C, then B.
            startQueue_[i] = startQueue_.back();
            startQueue_.pop_back();
            continue;
        }
        if (!c->IsActiveAndEnabled()) {  // waits until its entity is switched on
            ++i;
            continue;
        }
        startQueue_[i] = startQueue_.back();
        startQueue_.pop_back();
        // Both flags change before OnStart, so a QueueStart from inside it does not misread the
        // component's state.
        c->queuedForStart_ = false;
        c->started_ = true;
        c->OnStart();
        // OnStart may have enabled or activated a component that was skipped earlier, so the scan
        // begins again.
        i = 0;
    }
}

namespace {
// Translates references during a clone. Entities can be mapped at once because the whole skeleton
// exists before any component is copied; a component's copy may not exist yet, so its slot is
// noted and patched at the end.
struct Remapper final : detail::CloneRemap {
    std::unordered_map<Object*, Object*> entities;
    std::unordered_map<Object*, Object*> components;
    struct Pending {
        Object* source;
        void* slot;
        void (*patch)(void*, Object*);
    };
    std::vector<Pending> pending;

    // Null means that the source is not an entity of the cloned tree.
    Object* MapNow(Object* source) override {
        auto it = entities.find(source);
        return it == entities.end() ? nullptr : it->second;
    }
    // Returns false for an object without an owner, for an entity itself and for a component
    // outside the cloned tree. The slot must keep its address until step 3; a copy's own members
    // do, since only the pointer to the copy is moved.
    bool Defer(Object* source, void* slot, void (*patch)(void*, Object*)) override {
        Entity* owner = source->OwnerEntity();
        if (!owner || owner == source || !entities.count(owner)) return false;
        pending.push_back({source, slot, patch});
        return true;
    }
};

// Lists parents before their children, which CloneTree needs to find a parent's copy. Dead
// children are left out.
void CollectTree(const Entity& e, std::vector<const Entity*>& out) {
    out.push_back(&e);
    for (Entity* c : e.Children())
        if (c->Alive()) CollectTree(*c, out);
}
}  // namespace

// Copies a tree without running any hook; the Clone overloads then set the activity and wake the
// result. The source list is complete before any copy is linked, so cloning an entity under itself
// does not copy the copies.
Entity& Engine::CloneTree(const Entity& source, Entity* parent) {
    std::vector<const Entity*> sources;
    CollectTree(source, sources);
    Remapper remap;
    std::vector<Entity*> copies;
    copies.reserve(sources.size());
    // 1: the entity skeleton.
    for (const Entity* s : sources) {
        // Copies are live entities even when the source is a template.
        auto owned = std::make_unique<Entity>(*this, s->Name(), false);
        Entity& c = *owned;
        Adopt(std::move(owned));
        c.transform_.localPosition_ = s->transform_.localPosition_;
        c.transform_.localRotation_ = s->transform_.localRotation_;
        c.transform_.localScale_ = s->transform_.localScale_;
        c.activeSelf_ = s->activeSelf_;
        c.layer_ = s->layer_;
        // at() succeeds because the parent came earlier in sources; only the root takes the
        // caller's parent.
        Entity* p = (s == &source) ? parent : static_cast<Entity*>(remap.entities.at(s->parent_));
        if (p) {
            c.parent_ = p;
            p->children_.push_back(&c);
        }
        remap.entities[const_cast<Entity*>(s)] = &c;
        copies.push_back(&c);
    }
    // 2: components, copied with references into the tree remapped.
    detail::CloneRemap* previous = detail::activeRemap;
    // The previous map is restored on both exits, so a clone made while a component is being
    // copied does not lose the outer one.
    detail::activeRemap = &remap;
    try {
        for (size_t i = 0; i < sources.size(); ++i) {
            for (auto& comp : sources[i]->components_) {
                if (!comp->Alive()) continue;
                std::unique_ptr<Component> copy(comp->cloner_(*comp));
                copy->entity_ = copies[i];
                remap.components[comp.get()] = copy.get();
                Component& ref = *copy;
                copies[i]->components_.push_back(std::move(copy));
                OnComponentAdded(ref);
            }
        }
    } catch (...) {
        detail::activeRemap = previous;
        throw;
    }
    detail::activeRemap = previous;
    // 3: references to components of the tree.
    for (auto& p : remap.pending) {
        auto it = remap.components.find(p.source);
        // Dead components were not copied, so slots that refer to them are not patched.
        if (it != remap.components.end()) p.patch(p.slot, it->second);
    }
    return *copies.front();
}

Entity& Engine::Clone(const Entity& source) {
    Entity& root = CloneTree(source, nullptr);
    root.RefreshActiveInHierarchy(true);
    if (root.ActiveInHierarchy()) OnBecameActive(root);
    return root;
}

Entity& Engine::Clone(const Entity& source, glm::vec3 worldPosition) {
    Entity& root = CloneTree(source, nullptr);
    // Without a parent, local and world position are the same. It is set before the wake-up so
    // that OnCreate sees the final place.
    root.transform_.localPosition_ = worldPosition;
    root.RefreshActiveInHierarchy(true);
    if (root.ActiveInHierarchy()) OnBecameActive(root);
    return root;
}

Entity& Engine::Clone(const Entity& source, glm::vec3 worldPosition, glm::quat worldRotation) {
    Entity& root = CloneTree(source, nullptr);
    root.transform_.localPosition_ = worldPosition;
    root.transform_.localRotation_ = worldRotation;
    root.RefreshActiveInHierarchy(true);
    if (root.ActiveInHierarchy()) OnBecameActive(root);
    return root;
}

Entity& Engine::Clone(const Entity& source, Entity& parent) {
    // The source's local transform is reused under the new parent, so its world position may
    // differ from the source's.
    Entity& root = CloneTree(source, &parent);
    root.RefreshActiveInHierarchy(parent.ActiveInHierarchy());
    if (root.ActiveInHierarchy()) OnBecameActive(root);
    return root;
}

void Engine::Destroy(Entity& entity) {
    if (!entity.Alive()) return;
    // Unlinked at once, so the parent never holds a dead child through this path and FreeDead has
    // no parent list to mend.
    if (entity.parent_) std::erase(entity.parent_->children_, &entity);
    entity.parent_ = nullptr;
    entity.MarkDeadTree();
    dying_.push_back(&entity);
}

void Engine::Destroy(Entity& entity, float seconds) {
    if (!entity.Alive()) return;
    if (seconds <= 0.f) {
        Destroy(entity);
        return;
    }
    // The life token is checked before the entity pointer is used, as the entity may be destroyed
    // and freed earlier by other means.
    delayedDestroys_.push_back({entity.Life(), &entity, time_.GameClock() + seconds});
}

void Engine::Destroy(Component& component) {
    if (!component.Alive()) return;
    component.MarkDead();
    // Needs its own list: the owning entity may live on, and then DestroyTreeNow would not reach
    // this component.
    dyingComponents_.push_back(&component);
}

void Engine::DestroyTreeNow(Entity& e) {
    for (size_t i = 0; i < e.components_.size(); ++i) {
        Component* c = e.components_[i].get();
        // Components that never had OnCreate get no OnDestroy. destroyHandled_ prevents a second
        // call when a component is destroyed both by itself and with its entity.
        if (c->created_ && !c->destroyHandled_) {
            c->destroyHandled_ = true;
            c->OnDestroy();
        }
    }
    for (size_t i = 0; i < e.children_.size(); ++i) DestroyTreeNow(*e.children_[i]);
}

void Engine::ProcessDestroys() {
    // OnDestroy may destroy more: run until nothing is left.
    while (!dying_.empty() || !dyingComponents_.empty()) {
        std::vector<Entity*> batch;
        // Swapped out because OnDestroy may add to dying_, which would upset a loop over it.
        // Additions form the next round.
        batch.swap(dying_);
        for (Entity* e : batch) DestroyTreeNow(*e);
        std::vector<Component*> comps;
        comps.swap(dyingComponents_);
        for (Component* c : comps)
            if (c->created_ && !c->destroyHandled_) {
                c->destroyHandled_ = true;
                c->OnDestroy();
            }
        compactComponents_ = true;
    }
    // Freed only once both lists are empty, so pointers in the batches stay valid throughout.
    FreeDead();
}

// Order matters: the lists of raw component pointers are purged first, because their tests read
// the components, and only then is the memory behind them released.
void Engine::FreeDead() {
    if (!compactComponents_) return;
    compactComponents_ = false;
    std::erase_if(components_, [](Component* c) { return !c->Alive(); });
    std::erase_if(startQueue_, [](Component* c) { return !c->Alive(); });
    std::erase_if(invokes_, [](const Invocation& i) { return !i.life->alive; });
    std::erase_if(routines_, [](const RunningRoutine& r) { return !r.life->alive; });
    // Dead components of live entities.
    for (auto& e : entities_)
        if (e->Alive())
            std::erase_if(e->components_, [](const std::unique_ptr<Component>& c) { return !c->Alive(); });
    // Dead entities: unlink from live parents (already done by Destroy) and free.
    std::erase_if(entities_, [](const std::unique_ptr<Entity>& e) { return !e->Alive(); });
}

// Scenes -----------------------------------------------------------------------------------

const std::string& Engine::ActiveSceneName() const {
    static const std::string none;
    return activeScene_ ? activeScene_->name : none;
}

std::string Engine::ScenePath(int index) const {
    const SceneInfo* s = scenes_.ByIndex(index);
    return s ? s->path : std::string();
}

void Engine::LoadScene(int index) {
    if (!scenes_.ByIndex(index)) {
        Log::Error("no scene with index {} in the build list", index);
        return;
    }
    pendingScene_ = index;
    PrepareScene(index);
}

void Engine::PrepareScene(int index) {
    const SceneInfo* info = scenes_.ByIndex(index);
    if (!info) return;
    if (info->prepare) info->prepare();
    if (const ScenePlan* plan = plans_.Find(index, info->name, screenSize_)) {
        if (!inSystemWalk_) RefreshSystemOrder();  // called from a hook: the order stands
        ForEachSystem([&](EngineSystem& s) { s.PrepareScene(index, *plan); });
    }
}

// Unlike LoadScene this does not wait: non-surviving entities are freed before it returns, so
// references to them end here.
void Engine::LoadSceneNow(int index) {
    if (!scenes_.ByIndex(index)) {
        Log::Error("no scene with index {} in the build list", index);
        return;
    }
    DoSceneLoad(index);
}

void Engine::DoSceneLoad(int index) {
    pendingScene_ = -1;
    RefreshSystemOrder();
    const SceneInfo* info = scenes_.ByIndex(index);
    ForEachSystem([&](EngineSystem& s) { s.BeforeSceneUnload(); });
    for (auto& e : entities_)
        if (e->Alive() && !e->parent_ && !e->surviveLoads_) {
            e->MarkDeadTree();
            dying_.push_back(e.get());
        }
    ProcessDestroys();

    activeScene_ = info;
    time_.MarkSceneLoaded();
    // Every scene starts at normal speed, however the last one was left (a restart from the
    // paused pause panel, a game that had sped time up): no game has to set it on create.
    time_.SetTimeScale(1.f);
    size_t firstNew = components_.size();
    building_ = true;
    try {
        SceneBuilder builder(*this);
        if (info->build) info->build(builder);
    } catch (...) {
        building_ = false;
        throw;
    }
    building_ = false;
    // Every OnCreate of the new scene runs before any OnStart.
    for (size_t i = firstNew; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->Alive() && c->entity_->ActiveInHierarchy()) CreateComponent(*c);
    }
    ++sceneLoads_;
    RefreshSystemOrder();
    ForEachSystem([&](EngineSystem& s) { s.AfterSceneLoad(); });
    sceneLoaded_.Raise(*info);
    ProcessDestroys();
}

double Engine::SecondsUntilDue() const {
    if (pendingScene_ >= 0 || loadGuardPending_ || !dying_.empty() || !dyingComponents_.empty()) return 0.0;
    // Preference writes held back are tried again on their own clock, held game or not.
    double due = prefs_.SecondsUntilRetry();
    for (EngineSystem* s : systemOrder_) due = std::min(due, std::max(0.0, s->SecondsUntilDue()));
    // A held game runs no starts and no ticks (a scene loaded under an advert starts after it).
    if (InBackground()) return due;
    // Starts waiting for their entity to be switched on are not work.
    for (const Component* c : startQueue_)
        if (c->Alive() && c->IsActiveAndEnabled()) return 0.0;
    // Game time stands still while its time scale is 0.
    const float scale = time_.TimeScale();
    if (scale <= 0.f) return due;
    const double now = time_.GameClock();
    double game = std::numeric_limits<double>::infinity();
    for (const RunningRoutine& r : routines_) {
        if (r.frameWait) return 0.0;
        game = std::min(game, r.due);
    }
    for (const Invocation& i : invokes_) game = std::min(game, i.due);
    for (const PendingDestroy& d : delayedDestroys_) game = std::min(game, d.due);
    if (game < std::numeric_limits<double>::infinity()) due = std::min(due, std::max(0.0, (game - now) / scale));
    return due;
}

// Delayed calls and routines ---------------------------------------------------------------

void Engine::Invoke(Component& owner, std::function<void()> call, float seconds) {
    // Negative delays count as zero. The rising invokeOrder_ breaks ties between calls due at the
    // same time.
    invokes_.push_back({&owner, owner.Life(), time_.GameClock() + std::max(0.f, seconds),
                        ++invokeOrder_, std::move(call)});
}

void Engine::CancelInvokes(Component& owner) {
    std::erase_if(invokes_, [&](const Invocation& i) { return i.owner == &owner; });
}

// Files a routine under its next wait: a due time on the game clock, or otherwise the next frame.
// A finished routine is not stored and so ends here.
void Engine::ScheduleRoutine(RunningRoutine&& r) {
    if (r.routine.Done()) return;
    if (r.routine.PendingWait() == Routine::Wait::Seconds) {
        r.frameWait = false;
        r.due = time_.GameClock() + r.routine.PendingSeconds();
    } else {
        r.frameWait = true;
        r.startedFrame = frameIndex_;
    }
    routines_.push_back(std::move(r));
}

void Engine::StartRoutine(Component& owner, Routine routine) {
    if (!owner.Alive() || !routine.Valid()) return;
    // The first part runs at once, inside the caller, up to its first wait.
    routine.Resume();
    ScheduleRoutine({&owner, owner.Life(), std::move(routine), 0.0, false, frameIndex_});
}

void Engine::StopRoutines(Component& owner) {
    std::erase_if(routines_, [&](const RunningRoutine& r) { return r.owner == &owner; });
}

void Engine::RunInvokesAndRoutines() {
    const double now = time_.GameClock();
    // Delayed calls due by now, in order of due time then of scheduling; calls scheduled
    // while these run wait for a later frame.
    if (!invokes_.empty()) {
        std::vector<Invocation> due;
        for (size_t i = 0; i < invokes_.size();) {
            if (!invokes_[i].life->alive) {
                invokes_[i] = std::move(invokes_.back());
                invokes_.pop_back();
            } else if (invokes_[i].due <= now + kDueEpsilon) {
                due.push_back(std::move(invokes_[i]));
                invokes_[i] = std::move(invokes_.back());
                invokes_.pop_back();
            } else {
                ++i;
            }
        }
        // The swap removal above scrambles the list, so order is restored here: calls scheduled
        // for 1.0, 0.5 and 1.0 run second, first, third.
        std::sort(due.begin(), due.end(), [](const Invocation& a, const Invocation& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        for (auto& inv : due)
            if (inv.life->alive) inv.call();
    }
    if (!routines_.empty()) {
        routinesScratch_.clear();
        // Routines that wait again go into the emptied routines_, so none is resumed twice in one
        // pass, even after a wait of 0 seconds.
        routinesScratch_.swap(routines_);
        for (auto& r : routinesScratch_) {
            if (!r.life->alive) continue;
            // A frame wait begun in frame 7 is ready from frame 8.
            bool ready = r.frameWait ? r.startedFrame < frameIndex_ : r.due <= now + kDueEpsilon;
            if (!ready) {
                routines_.push_back(std::move(r));
                continue;
            }
            r.routine.Resume();
            if (r.life->alive) ScheduleRoutine(std::move(r));
        }
        routinesScratch_.clear();
    }
}

// The frame --------------------------------------------------------------------------------

void Engine::SetBackground(bool background) {
    bool before = InBackground();
    const bool wasAppBackground = background_;
    background_ = background;
    // Fingers and keys are let go when the app leaves (their ups may never arrive); an
    // overlay that holds the game only takes them from it.
    if (background && !wasAppBackground) input_.ReleaseAll();
    bool after = InBackground();
    if (before == after) return;
    if (!after) heldFrames_ = true;
    ForEachSystem([&](EngineSystem& s) { s.BackgroundChange(after); });
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->Alive() && c->created_) c->PauseChange(after);
    }
}

void Engine::PushOverlayHold() {
    bool before = InBackground();
    ++overlayHolds_;
    input_.TakeAll();
    if (!before) {
        ForEachSystem([&](EngineSystem& s) { s.BackgroundChange(true); });
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i];
            if (c->Alive() && c->created_) c->PauseChange(true);
        }
    }
}

void Engine::PopOverlayHold() {
    if (overlayHolds_ == 0) return;
    --overlayHolds_;
    if (!InBackground()) {
        heldFrames_ = true;
        ForEachSystem([&](EngineSystem& s) { s.BackgroundChange(false); });
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i];
            if (c->Alive() && c->created_) c->PauseChange(false);
        }
    }
}

double Engine::ResumeFrameCap() const {
    if (options_.fixedDt > 0.0) return options_.fixedDt;
    int fps = time_.TargetFrameRate();
    if (fps <= 0) fps = time_.DisplayRefreshRate();
    return 1.0 / static_cast<double>(fps > 0 ? fps : 60);
}

void Engine::PollInput() {
    input_.BeginFrame();
    // Presses that begin just after a scene load are dropped (see kLoadPressGuard): the first
    // frame of a scene starts the span, so presses that queued up while it loaded are in it.
    if (loadGuardPending_) {
        loadGuardPending_ = false;
        loadGuardStart_ = time_.RealTimeSinceStart();
    }
    input_.DropNewPresses(loadGuardStart_ >= 0.0 &&
                          time_.RealTimeSinceStart() - loadGuardStart_ < kLoadPressGuard - 1e-9);
    events_.clear();
    backend_.PollEvents(events_);
    for (const AppEvent& ev : events_) {
        switch (ev.type) {
            case AppEvent::Type::Quit: quit_ = true; break;
            case AppEvent::Type::Background: SetBackground(true); break;
            case AppEvent::Type::Foreground: SetBackground(false); break;
            case AppEvent::Type::Resized: screenSize_ = {ev.width, ev.height}; break;
            case AppEvent::Type::MouseDown: input_.MouseDown(ev.position); break;
            case AppEvent::Type::MouseUp: input_.MouseUp(ev.position); break;
            case AppEvent::Type::MouseMove: input_.MouseMove(ev.position); break;
            case AppEvent::Type::TouchDown: input_.TouchDown(ev.fingerId, ev.position); break;
            case AppEvent::Type::TouchUp: input_.TouchUp(ev.fingerId, ev.position); break;
            case AppEvent::Type::TouchMove: input_.TouchMove(ev.fingerId, ev.position); break;
            case AppEvent::Type::KeyDown: input_.KeyDown(ev.key); break;
            case AppEvent::Type::KeyUp: input_.KeyUp(ev.key); break;
        }
    }
    if (feeder_) feeder_(*this, frameIndex_);
    // A held game gets nothing that happens meanwhile, not even after the hold.
    if (InBackground()) input_.TakeAll();
}

namespace {

// Reads of the clocks and draws of random numbers, to tell whether the code between two marks
// used any (Engine::TicksReadClocks).
struct ClockMark {
    uint64_t game, real, draws;
    explicit ClockMark(const Time& t, const Random& r)
        : game(t.GameClockReads()), real(t.RealClockReads()), draws(r.Draws()) {}
    bool ReadSince(const Time& t, const Random& r) const {
        return t.RealClockReads() != real || r.Draws() != draws ||
               (t.TimeScale() > 0.f && t.GameClockReads() != game);
    }
};

}  // namespace

bool Engine::MayWaitLong() const {
    if (InBackground() || time_.TimeScale() <= 0.f) return true;
    for (const EngineSystem* s : systemOrder_)
        if (s->MovesWithGameTime()) return false;
    return true;
}

void Engine::RunPhysics() {
    int steps = time_.TakePhysicsSteps();
    for (int s = 0; s < steps; ++s) {
        RunPendingStarts();
        time_.SetInPhysics(true);
        const ClockMark mark(time_, random_);
        for (size_t i = 0, n = components_.size(); i < n; ++i) {
            Component* c = components_[i];
            if (c->started_ && c->IsActiveAndEnabled()) c->PhysicsTick();
        }
        if (mark.ReadSince(time_, random_)) ticksReadClocks_ = true;
        ForEachSystem([&](EngineSystem& sys) { sys.PhysicsStep(Time::kPhysicsStep); });
        time_.SetInPhysics(false);
        ForEachSystem([&](EngineSystem& sys) { sys.DeliverPhysicsEvents(); });
    }
}

// The steps are numbered as in docs/engine.md, "A frame".
void Engine::RunFrame() {
    RefreshSystemOrder();
    ++frameIndex_;
    // (1) Real time, input and app events, systems' SystemTick.
    double realDt;
    if (options_.fixedDt > 0.0) {
        realDt = options_.fixedDt;
        time_.AdvanceRealTime(realDt);
    } else {
        double now = backend_.Seconds();
        realDt = frameIndex_ == 0 ? 0.0 : now - lastSeconds_;
        lastSeconds_ = now;
        time_.AdvanceRealTime(realDt);
    }
    ticksReadClocks_ = false;
    const bool afterIdle = std::exchange(idleSpanNext_, false);
    if (InBackground()) heldFrames_ = true;
    PollInput();
    ForEachSystem([&](EngineSystem& s) { s.SystemTick(realDt); });

    // (2) In the background or under an overlay hold only (8) and (9) run.
    if (!InBackground()) {
        // (3) Game time, AfterInput (interface dispatch), pending OnStarts. The first frame
        // after a hold counts no more than one frame's time, however long the held span was (a
        // platform that stops calling frames while the app is away).
        double gameDt = realDt;
        if (heldFrames_) {
            heldFrames_ = false;
            gameDt = std::min(gameDt, ResumeFrameCap());
        } else if (afterIdle && gameDt > ResumeFrameCap()) {
            // Nothing ticked on time while the loop waited: the span goes by on the game clock
            // and this frame counts one frame's time.
            time_.PassIdle(gameDt - ResumeFrameCap());
            gameDt = ResumeFrameCap();
        }
        time_.BeginFrame(gameDt);
        ForEachSystem([&](EngineSystem& s) { s.AfterInput(); });
        RunPendingStarts();
        // (4) Fixed physics steps.
        RunPhysics();
        // (5) FrameTick, then AfterFrameTick.
        RunPendingStarts();
        ClockMark mark(time_, random_);
        for (size_t i = 0, n = components_.size(); i < n; ++i) {
            Component* c = components_[i];
            if (c->started_ && c->IsActiveAndEnabled()) c->FrameTick();
        }
        if (mark.ReadSince(time_, random_)) ticksReadClocks_ = true;
        ForEachSystem([&](EngineSystem& s) { s.AfterFrameTick(); });
        // (6) Delayed calls, routines and delayed destructions, on game time.
        if (time_.FrameTime() > 0.f) RunInvokesAndRoutines();
        // Delayed destructions on game time.
        if (!delayedDestroys_.empty()) {
            const double now = time_.GameClock();
            for (size_t i = 0; i < delayedDestroys_.size();) {
                auto& d = delayedDestroys_[i];
                if (!d.life->alive) {
                    delayedDestroys_[i] = delayedDestroys_.back();
                    delayedDestroys_.pop_back();
                } else if (d.due <= now + kDueEpsilon) {
                    Entity* e = d.entity;
                    delayedDestroys_[i] = delayedDestroys_.back();
                    delayedDestroys_.pop_back();
                    Destroy(*e);
                } else {
                    ++i;
                }
            }
        }
        // (7) LateTick, then AfterLateTick.
        mark = ClockMark(time_, random_);
        for (size_t i = 0, n = components_.size(); i < n; ++i) {
            Component* c = components_[i];
            if (c->started_ && c->IsActiveAndEnabled()) c->LateTick();
        }
        if (mark.ReadSince(time_, random_)) ticksReadClocks_ = true;
        ForEachSystem([&](EngineSystem& s) { s.AfterLateTick(); });
    }
    // (8) Destructions take effect, then a requested scene load.
    ProcessDestroys();
    if (pendingScene_ >= 0) {
        DoSceneLoad(pendingScene_);
        // What was pressed in the old scene is not the new scene's, nor is what follows at once.
        input_.TakeAll();
        loadGuardPending_ = true;
    }
    // (9) Drawing, on frames that are drawn.
    if (drawThisFrame_) {
        const ClockMark mark(time_, random_);
        ForEachSystem([&](EngineSystem& s) { s.Render(); });
        if (mark.ReadSince(time_, random_)) ticksReadClocks_ = true;
    }
    // Preference writes that another program's lock or a full disk held back.
    prefs_.RetryPending();
}

}  // namespace pel
