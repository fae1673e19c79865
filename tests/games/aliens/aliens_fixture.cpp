/*
 * Drives the game scene for tests by writing the stored state, loading the scene and then moving
 * its bodies or tapping its interface. Loading comes first, since the other scene helpers look up
 * the live game on each call. Positions are in world units, while taps use screen pixels.
 */
#include "tests/games/aliens/aliens_fixture.h"

#include "platform/core/log.h"
#include "platform/ui/ui_rect.h"

namespace pel::test {

Aliens& AliensFixture::Load(int32_t level, bool restart, std::optional<int32_t> ships) {
    if (!engine) Start(kScene);
    // The stored values and the restart flag go in before the scene loads, so its first frame
    // already runs with them. Without `ships`, the stored count stays as it was.
    Store().SetInt(Aliens::kLevelKey, level);
    if (ships) Store().SetInt(Aliens::kShipsKey, *ships);
    PanelMenu::appRun.isRestart = restart;
    engine->LoadSceneNow(kScene);
    Step();
    return Game();
}

Aliens& AliensFixture::LoadFresh() { return Load(0, false); }

glm::vec2 AliensFixture::ShipPosition() {
    glm::vec3 p = Ship().Transform().WorldPosition();
    return {p.x, p.y};
}

glm::vec2 AliensFixture::PlanetPosition(const Ref<CircleCollider2D>& planet) {
    glm::vec3 p = planet->Transform().WorldPosition();
    return {p.x, p.y};
}

void AliensFixture::PutOnTop(const Ref<CircleCollider2D>& planet, float gap) {
    const glm::vec2 c = PlanetPosition(planet);
    // The centre goes one planet radius plus 0.44 above the planet's centre: with radius 1 and gap
    // 0.05, 1.49 higher.
    Ship().Transform().SetWorldPosition({c.x, c.y + planet->WorldRadius() + kShipFeet + gap, 0.f});
    Game().Rigidbody->SetVelocity({0.f, 0.f});
}

void AliensFixture::MakeShipHeavy() { Game().Rigidbody->SetMass(200.f); }

glm::vec2 AliensFixture::Center(Entity& element) {
    UiBox r = element.Get<UiRect>()->ScreenRect();
    return r.Center();
}

void AliensFixture::TapOk() {
    glm::vec2 p = Center(Game().panelMenu->tutorialOkButton->GetEntity());
    Tap(p.x, p.y);
}

int AliensFixture::VisibleShipIcons() {
    int n = 0;
    for (auto& s : Game().ships) n += s->ActiveSelf() ? 1 : 0;
    return n;
}

int AliensFixture::LogCount(std::string_view fragment) {
    int n = 0;
    // Counts matching lines, so a fragment found twice in one line adds 1.
    for (const auto& line : Log::Captured()) n += line.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace pel::test
