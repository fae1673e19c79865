// Weak references and deep clones.
#include "tests/support/headless.h"

namespace pel::test {
namespace {

// Carries the kinds of reference a clone has to handle: to an entity, to a component, and inside a
// list, next to a plain value. The tests link such components together, then destroy or clone the
// entities and look at where each reference leads. Templates serve as clone sources and stay
// inactive, while their copies are live. Addresses are compared rather than names, because a copy
// bears the same names as its source.
class Link : public Component {
public:
    Ref<Entity> target;
    Ref<Link> peer;
    std::vector<Ref<Entity>> list;
    int value = 0;
};

BuildList Empty() {
    BuildList l;
    l.Add({0, "A", "scenes/A", [](SceneBuilder&) {}});
    return l;
}

using Refs = Headless;

TEST_F(Refs, ReferenceToDestroyedEntityOrComponentTestsEmpty) {
    Start(Empty());
    Entity& e = engine->CreateEntity("e");
    Link& l = e.Add<Link>();
    Ref<Entity> re = e;
    Ref<Link> rl = l;
    // A reference to the derived component converts to one of the base type and must go empty
    // along with it.
    Ref<Component> rc = rl;
    ASSERT_TRUE(re && rl && rc);
    engine->Destroy(e);
    // No frame has run since Destroy, so the references empty at the call itself and not when the
    // entity is later removed.
    EXPECT_FALSE(re);
    EXPECT_FALSE(rl);
    EXPECT_FALSE(rc);
    EXPECT_EQ(rl.Get(), nullptr);
    Step(2);  // memory freed: the references still test empty
    EXPECT_FALSE(re);
    EXPECT_EQ(re.Get(), nullptr);
}

TEST_F(Refs, CloneRemapsReferencesInsideTheTreeAndKeepsOutsideOnes) {
    Start(Empty());
    Entity& outside = engine->CreateEntity("outside");
    Entity& tpl = engine->CreateTemplate("T");
    Entity& child = engine->CreateTemplate("child", &tpl);
    Link& rootLink = tpl.Add<Link>();
    Link& childLink = child.Add<Link>();
    rootLink.target = child;
    rootLink.peer = childLink;
    // One list mixes a target inside the tree with one outside, so each element has to be decided
    // separately.
    rootLink.list = {Ref<Entity>(child), Ref<Entity>(outside)};
    childLink.target = outside;
    // Root and child point at each other, so whichever is copied first refers to something not yet
    // copied. References can be remapped only once the whole tree has its copies.
    childLink.peer = rootLink;
    rootLink.value = 7;

    Entity& copy = engine->Clone(tpl, glm::vec3(1, 2, 0));
    Entity* copyChild = copy.FindChild("child");
    ASSERT_NE(copyChild, nullptr);
    EXPECT_FALSE(copy.IsTemplate());
    EXPECT_TRUE(copyChild->ActiveInHierarchy());
    auto* cl = copy.Get<Link>();
    auto* ccl = copyChild->Get<Link>();
    ASSERT_TRUE(cl && ccl);
    EXPECT_EQ(cl->value, 7);
    EXPECT_EQ(cl->target.Get(), copyChild);
    EXPECT_EQ(cl->peer.Get(), ccl);
    EXPECT_EQ(cl->list[0].Get(), copyChild);
    // The outside entity is not part of the cloned tree, so the copy shares it with the template.
    EXPECT_EQ(cl->list[1].Get(), &outside);
    EXPECT_EQ(ccl->target.Get(), &outside);
    EXPECT_EQ(ccl->peer.Get(), cl);
    EXPECT_EQ(copy.Transform().WorldPosition(), glm::vec3(1, 2, 0));
    // The template is untouched.
    EXPECT_EQ(rootLink.peer.Get(), &childLink);
    EXPECT_FALSE(tpl.ActiveInHierarchy());
}

TEST_F(Refs, CloneOfInactiveTemplateStaysInactiveUntilSwitchedOn) {
    struct Created : Component {
        int creates = 0;
        void OnCreate() override { ++creates; }
    };
    Start(Empty());
    Entity& tpl = engine->CreateTemplate("T");
    tpl.Add<Created>();
    // The template's own switch is turned off, and the copy inherits that state, so OnCreate waits
    // for SetActive.
    tpl.SetActive(false);
    Entity& c = engine->Clone(tpl);
    EXPECT_FALSE(c.ActiveSelf());
    EXPECT_EQ(c.Get<Created>()->creates, 0);
    c.SetActive(true);
    EXPECT_EQ(c.Get<Created>()->creates, 1);
    // Switching on the copy must not reach back to the template, whose components are never
    // created.
    EXPECT_EQ(tpl.Get<Created>()->creates, 0);
}

TEST_F(Refs, CloneUnderParentKeepsLocalPosition) {
    Start(Empty());
    Entity& parent = engine->CreateEntity("p");
    parent.Transform().SetLocalPosition({10, 0, 0});
    Entity& tpl = engine->CreateTemplate("T");
    tpl.Transform().SetLocalPosition({1, 1, 0});
    Entity& c = engine->Clone(tpl, parent);
    EXPECT_EQ(c.Parent(), &parent);
    // The template's local 1, 1 is kept and the parent's 10 is added to x, giving 11, 1.
    EXPECT_EQ(c.Transform().WorldPosition(), glm::vec3(11, 1, 0));
}

TEST_F(Refs, WorldTransformFollowsParents) {
    Start(Empty());
    Entity& p = engine->CreateEntity("p");
    Entity& c = engine->CreateEntity("c", &p);
    p.Transform().SetLocalPosition({1, 0, 0});
    p.Transform().SetLocalAngleZ(90.f);
    p.Transform().SetLocalScale({2, 2, 2});
    c.Transform().SetLocalPosition({1, 0, 0});
    glm::vec3 w = c.Transform().WorldPosition();
    // Scale comes first, then rotation, then translation: local 1, 0 becomes 2, 0, turns by 90
    // degrees into 0, 2, and moves to 1, 2.
    EXPECT_NEAR(w.x, 1.f, 1e-5f);
    EXPECT_NEAR(w.y, 2.f, 1e-5f);
    // Setting a world position runs the parent's transform backwards: the origin becomes -1, 0,
    // then 0, 1 after turning back, then a local 0, 0.5 after halving.
    c.Transform().SetWorldPosition({0, 0, 0});
    EXPECT_NEAR(c.Transform().WorldPosition().x, 0.f, 1e-5f);
    EXPECT_NEAR(c.Transform().WorldPosition().y, 0.f, 1e-5f);
    EXPECT_NEAR(c.Transform().WorldAngleZ(), 90.f, 1e-3f);
    // With the world transform kept, the detached child takes over the parent's scale of 2 as its
    // own.
    c.SetParent(nullptr, true);
    EXPECT_NEAR(c.Transform().LocalPosition().x, 0.f, 1e-5f);
    EXPECT_NEAR(c.Transform().LocalScale().x, 2.f, 1e-5f);
}

}  // namespace
}  // namespace pel::test
