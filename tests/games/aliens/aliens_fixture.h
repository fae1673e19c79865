#pragma once
// The Zovada rir Oduvo scene on the headless engine, with helpers to start a level, hold the
// thruster, put the ship somewhere and read the stored level and ships.

#include <cstdint>
#include <optional>

#include "games/aliens/aliens.h"
#include "platform/core/prefs.h"
#include "platform/ui/button.h"
#include "tests/support/headless.h"

namespace pel::test {

class AliensFixture : public Headless {
protected:
    static constexpr int kScene = 6;

    // Loads the scene with the stored level (and ship count) and the restart flag set as given,
    // and runs the first frame.
    Aliens& Load(int32_t level, bool restart = true, std::optional<int32_t> ships = std::nullopt);
    // A fresh first level, entered as from the menu: the tutorial is up.
    Aliens& LoadFresh();
    Aliens& Game() { return *Find("Aliens")->Get<Aliens>(); }

    Prefs& Store() { return engine->GetPrefs(); }
    int32_t StoredLevel() { return Store().GetInt(Aliens::kLevelKey, -99); }
    int32_t StoredShips() { return Store().GetInt(Aliens::kShipsKey, -99); }
    int32_t StoredBest() { return Store().GetInt(Aliens::kHiScoreKey, -99); }

    Entity& Ship() { return Game().Rigidbody->GetEntity(); }
    glm::vec2 ShipPosition();
    glm::vec2 PlanetPosition(const Ref<CircleCollider2D>& planet);
    // Puts the ship at rest with its feet just on top of the planet.
    void PutOnTop(const Ref<CircleCollider2D>& planet, float gap = 0.f);
    // A ship too heavy to lift: the thruster burns fuel while the ship stays on its planet.
    void MakeShipHeavy();

    // Screen points (pixels from the bottom-left) on each half, clear of the interface.
    glm::vec2 RightHalf() const { return {810.f, 900.f}; }
    glm::vec2 LeftHalf() const { return {270.f, 900.f}; }
    glm::vec2 Center(Entity& element);
    void PressAt(glm::vec2 p) { Press(p.x, p.y); }
    void ReleaseAt(glm::vec2 p) { Release(p.x, p.y); }
    void TapOk();

    bool Shown(const Ref<Entity>& e) { return e && e->ActiveSelf(); }
    int VisibleShipIcons();
    int LogCount(std::string_view fragment);

    static constexpr float kShipFeet = 0.44f;  // the ship's centre above its feet (scene data)
};

}  // namespace pel::test
