#include "tests/games/basketball/basketball_fixture.h"

#include <cmath>

#include "platform/physics2d/rigidbody2d.h"
#include "platform/ui/ui_rect.h"

namespace pel::test {

void BasketballTest::StartPlaying(BasketballBall::GameMode mode) {
    Start(kScene);
    Step(2);
    TapButton(mode == BasketballBall::GameMode::standard ? "GameCanvas/ModePanel/Card/ModeButton0"
                                                         : "GameCanvas/ModePanel/Card/ModeButton1");
    Step();
    TapButton("GameCanvas/TutorialPanel/Card/OkButton");
    Step();
}

BasketballBall& BasketballTest::Ball() { return *Find("Ball")->Get<BasketballBall>(); }
Rigidbody2D& BasketballTest::Body() { return *Find("Ball")->Get<Rigidbody2D>(); }

BasketballBoard* BasketballTest::Hoop() {
    for (auto& b : Ball().boards)
        if (b) return b.Get();
    return nullptr;
}

BasketballBoard& BasketballTest::WaitForHoop(double clock) {
    for (int i = 0; i < 2000; ++i) {
        BasketballBoard* h = Hoop();
        if (h && h->animator && !h->animator->IsPlaying() && engine->GetTime().GameClock() >= clock) return *h;
        Step();
    }
    ADD_FAILURE() << "no hoop came";
    return *Hoop();
}

void BasketballTest::PlaceBall(glm::vec2 position, glm::vec2 velocity) {
    Body().SetPosition(position);
    Body().SetVelocity(velocity);
    Body().SetAngularVelocity(0.f);
}

void BasketballTest::DropThroughNet(BasketballBoard& hoop, float frames) {
    const glm::vec3 net = hoop.netCollider->Transform().WorldPosition();
    PlaceBall({net.x, net.y + 1.0f}, {0.f, -1.f});
    Step(static_cast<int>(frames));
}

void BasketballTest::TapButton(const char* path) {
    // The first name is a root entity, the rest a path below it.
    const std::string p(path);
    const size_t slash = p.find('/');
    Entity* root = Find(p.substr(0, slash));
    Entity* e = root && slash != std::string::npos ? root->FindDescendant(p.substr(slash + 1)) : root;
    ASSERT_NE(e, nullptr) << path;
    glm::vec2 c = e->Get<UiRect>()->ScreenRect().Center();
    Tap(c.x, c.y);
}

namespace {
// Where a ball thrown from p with velocity v comes down through height y (gravity and the
// ball's drag), or NAN when it never does on its way down.
float CrossingX(glm::vec2 p, glm::vec2 v, float y, float drag) {
    const float dt = 0.02f;
    for (int i = 0; i < 300; ++i) {
        v.y -= 9.81f * dt;
        v *= 1.f / (1.f + dt * drag);
        const glm::vec2 next = p + v * dt;
        if (v.y < 0.f && p.y >= y && next.y < y) return next.x;
        p = next;
    }
    return NAN;
}
}  // namespace

float BasketballTest::PlayerTap() {
    BasketballBoard* hoop = Hoop();
    if (!hoop || Ball().pauseTime > 0.f || hoop->Scored()) return -1.f;
    const glm::vec3 rim = hoop->Transform().WorldPosition();
    const glm::vec2 p = Body().Position();
    const glm::vec2 v = Body().Velocity();
    const float drag = Body().LinearDrag();
    const float width = static_cast<float>(engine->ScreenSize().x);
    const float mass = Body().Mass();
    const glm::vec2 push{51.f / mass * 0.02f, 150.f / mass * 0.02f};
    if (v.y > 0.f) return -1.f;
    // Aim at the rim's middle from above; from below, come up beside the hoop on the court side.
    const float side = rim.x > 0.f ? 1.f : -1.f;
    const float aimY = rim.y + 0.1f;
    auto miss = [&](glm::vec2 dv) {
        const float x = CrossingX(p, v + dv, aimY, drag);
        return std::isnan(x) ? 1e9f : std::abs(x - rim.x);
    };
    const float none = p.y > aimY ? miss({0.f, 0.f}) : 1e9f;
    if (none < 0.2f) return -1.f;
    if (p.y > rim.y + 1.2f && none < 1e8f) return -1.f;   // still time to decide later
    const float left = miss({-push.x, push.y});
    const float right = miss({push.x, push.y});
    if (p.y < rim.y + 0.3f) {
        // Too low to drop in: climb, away from under the hoop.
        const bool underHoop = std::abs(p.x - rim.x) < 1.1f;
        if (underHoop) return side > 0.f ? width * 0.25f : width * 0.75f;
        if (std::min(left, right) > 1e8f) return p.x + v.x * 0.3f < rim.x * 0.5f ? width * 0.75f : width * 0.25f;
    }
    return left < right ? width * 0.25f : width * 0.75f;
}

}  // namespace pel::test
