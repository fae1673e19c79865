#pragma once
// A headless engine on a one-scene build list for the 2D physics tests, with a counter of
// physics steps and a component that records the contact and overlap begins it receives.

#include <functional>
#include <string>
#include <vector>

#include "platform/physics2d/physics2d.h"
#include "tests/support/headless.h"

namespace pel::test {

class StepCounter : public Component {
public:
    int steps = 0;
    void PhysicsTick() override { ++steps; }
};

class EventLog : public Component {
public:
    std::vector<Contact> contacts;
    std::vector<Overlap> overlaps;
    void ContactBegin(const Contact& c) override { contacts.push_back(c); }
    void OverlapBegin(const Overlap& o) override { overlaps.push_back(o); }
};

// Scene pieces: a static box collider, and a dynamic circle.
inline Entity& Box(SceneBuilder& s, std::string name, glm::vec2 at, glm::vec2 size) {
    Entity& e = s.Create(std::move(name));
    e.Transform().SetLocalPosition({at, 0.f});
    e.Add<BoxCollider2D>().SetSize(size);
    return e;
}
inline Entity& Ball(SceneBuilder& s, std::string name, glm::vec2 at, float radius = 0.5f) {
    Entity& e = s.Create(std::move(name));
    e.Transform().SetLocalPosition({at, 0.f});
    e.Add<Rigidbody2D>();
    e.Add<CircleCollider2D>().SetRadius(radius);
    return e;
}

class Physics2DTest : public Headless {
protected:
    using Build = std::function<void(SceneBuilder&)>;

    // One scene built by `build`, plus a step counter.
    Engine& StartScene(Build build) {
        BuildList l;
        l.Add({0, "Physics", "scenes/Physics", [build](SceneBuilder& s) {
                   s.Create("StepCounter").Add<StepCounter>();
                   if (build) build(s);
               }});
        Start(std::move(l));
        return *engine;
    }
    Physics2DWorld& World() { return engine->System<Physics2DWorld>(); }
    int Steps() { return Find("StepCounter")->Get<StepCounter>()->steps; }
    // Runs frames until `n` more physics steps have run.
    void StepPhysics(int n) {
        int target = Steps() + n;
        for (int guard = 0; Steps() < target && guard < 10 * n + 10; ++guard) Step();
    }
    template <class T>
    T& Get(std::string_view entity) {
        Entity* e = Find(entity);
        EXPECT_NE(e, nullptr) << entity;
        T* t = e ? e->Get<T>() : nullptr;
        EXPECT_NE(t, nullptr) << entity;
        return *t;
    }
    glm::vec2 Pos(std::string_view entity) {
        glm::vec3 p = Find(entity)->Transform().WorldPosition();
        return {p.x, p.y};
    }

};

}  // namespace pel::test
