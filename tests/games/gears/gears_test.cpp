// Gears on the real scene: the ten laid-out gears and their zigzag, the colours and the spin of
// the listed gears.
#include <cmath>

#include "games/gears/gears_controller.h"
#include "platform/render/sprite_renderer.h"
#include "tests/shell/fake_services.h"
#include "tests/support/headless.h"

namespace pel::gears {
namespace {

using test::Headless;

class GearsTest : public Headless {
protected:
    static constexpr int kScene = 11;

    // The seed must be set before Start, because the layout is already drawn when Start returns:
    // callers read `placed` without a step in between.
    Gears& StartGears(uint32_t seed) {
        engineOptions.seed = seed;
        Start(kScene);
        gears = engine->FindComponent<Gears>();
        EXPECT_NE(gears, nullptr);
        return *gears;
    }
    // Live gears that the layout made (clones of the templates, not the listed ones).
    int LaidOut() {
        // Gears are told apart by entity identity: any live Gear whose entity is not in the
        // controller's own list counts as laid out.
        int n = 0;
        for (Gear* g : engine->FindComponents<Gear>()) {
            bool listed = false;
            for (auto& e : gears->gears) listed = listed || e.Get() == &g->GetEntity();
            n += !listed;
        }
        return n;
    }
    test::FakeServices services;
    Ref<Gears> gears;
};

TEST_F(GearsTest, TenGearsAreLaidOutOnEveryLoadFromTemplatesDrawnAtRandom) {
    // One counter per template. The index below runs over gearPrefabs, so that list must hold no
    // more than three entries.
    std::vector<int> used(3, 0);
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        Gears& g = StartGears(seed);
        EXPECT_EQ(g.placed.size(), 10u);
        EXPECT_EQ(LaidOut(), 10);
        for (auto& p : g.placed) {
            ASSERT_TRUE(p);
            // A clone is traced to its template by its x scale, which works only while the
            // templates differ in scale; two of equal scale would both be counted.
            for (size_t t = 0; t < g.gearPrefabs.size(); ++t)
                if (std::abs(p->Transform().LocalScale().x - g.gearPrefabs[t]->Transform().LocalScale().x) < 1e-6f)
                    ++used[t];
        }
        // Reloading the scene lays out ten again (not ten more).
        engine->LoadScene(kScene);
        // The reload replaces the controller, so it is looked up again before LaidOut reads its
        // list.
        Step();
        gears = engine->FindComponent<Gears>();
        EXPECT_EQ(LaidOut(), 10);
    }
    // Twelve seeds with ten gears each make 120 draws, about 40 per template if drawn evenly;
    // asking for more than 10 leaves room for chance.
    for (int n : used) EXPECT_GT(n, 10) << "every template is drawn";
}

TEST_F(GearsTest, RowsRunRightThenTurnOnTopOfThePreviousGearAtTheMarker) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        Gears& g = StartGears(seed);
        const glm::vec3 topLeft = g.topLeft->Transform().WorldPosition();
        const float right = g.topRight->Transform().WorldPosition().x;
        const float left = topLeft.x;
        // The first gear: k = radius + 2 x scale beside and above the top-left marker.
        const Gear& first = *g.placed[0];
        const float k = first.Collider->Radius() + 2.f * first.Transform().LocalScale().x;
        EXPECT_NEAR(first.Transform().WorldPosition().x, topLeft.x + k, 1e-4f);
        EXPECT_NEAR(first.Transform().WorldPosition().y, topLeft.y + k, 1e-4f);
        // From here the test replays the zigzag itself, working out each gear's place from the one
        // before it and the current heading.
        bool headingRight = true;
        int turns = 0;
        for (size_t i = 1; i < g.placed.size(); ++i) {
            const Gear& a = *g.placed[i - 1];
            const Gear& b = *g.placed[i];
            const glm::vec3 pa = a.Transform().WorldPosition(), pb = b.Transform().WorldPosition();
            // `touch` is the centre distance at which two neighbours meet, `side` the new gear's
            // outer edge if it stayed in the row. With half sizes 1 and 0.5 and pa.x = 2, touch is
            // 1.5 and side is 4; a right marker at 3.8 is crossed, so the gear goes to x = 2, 1.5
            // higher.
            const float touch = a.GetHalfSize().x + b.GetHalfSize().x;
            const float side = headingRight ? pa.x + touch + b.GetHalfSize().x : pa.x - touch - b.GetHalfSize().x;
            const bool crosses = headingRight ? side > right : side < left;
            if (crosses) {
                EXPECT_NEAR(pb.x, pa.x, 1e-4f) << i;
                EXPECT_NEAR(pb.y, pa.y + touch, 1e-4f) << i;
                // The heading flips after the gear on top is placed, so the next gear is the first
                // to run the other way.
                headingRight = !headingRight;
                ++turns;
            } else {
                EXPECT_NEAR(pb.x, pa.x + (headingRight ? touch : -touch), 1e-4f) << i;
                EXPECT_NEAR(pb.y, pa.y, 1e-4f) << i;
            }
        }
        EXPECT_GE(turns, 1);
        EXPECT_EQ(g.NextDirection, headingRight ? Gears::Direction::Right : Gears::Direction::Left);
    }
}

TEST_F(GearsTest, TheListedGearsTurnAlternatelyAt250DegreesASecond) {
    Gears& g = StartGears(3);
    ASSERT_EQ(g.gears.size(), 3u);
    const double t0 = engine->GetTime().GameClock();
    Step(12);  // 0.2 s: 50 degrees each way
    // The angle is compared with the game clock's real advance, not with a nominal 0.2 s, so
    // rounding in the frame times does not matter.
    const float seconds = static_cast<float>(engine->GetTime().GameClock() - t0);
    const float expected[] = {250.f, -250.f, 250.f};
    for (size_t i = 0; i < 3; ++i) {
        float off = g.gears[i]->Transform().LocalAngleZ() - expected[i] * seconds;
        // Folds the difference into -180 to 180, because an angle may be reported a full turn
        // away: 310 against an expected -50 differs by 360, which becomes 0.
        off = std::remainder(off, 360.f);
        EXPECT_NEAR(off, 0.f, 0.05f) << i;
    }
    // The laid-out gears stand still.
    for (auto& p : g.placed) EXPECT_NEAR(p->Transform().LocalAngleZ(), 0.f, 1e-4f);
}

TEST_F(GearsTest, TheListedGearsGetBrightColoursAndTheLaidOutOnesKeepTheirTemplates) {
    Gears& g = StartGears(5);
    for (auto& e : g.gears) {
        const glm::vec4 c = e->Get<SpriteRenderer>()->color;
        // In HSV terms the largest channel is the value and the spread divided by it the
        // saturation. Value 1 and saturation 0.6 put the smallest channel at 0.4; the hue is left
        // open.
        const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
        EXPECT_NEAR(hi, 1.f, 1e-4f);               // value 1
        EXPECT_NEAR((hi - lo) / hi, 0.6f, 1e-3f);  // saturation 0.6
        EXPECT_FLOAT_EQ(c.a, 1.f);
    }
    for (auto& p : g.placed) {
        const Gear* source = nullptr;
        for (auto& t : g.gearPrefabs)
            if (std::abs(t->Transform().LocalScale().x - p->Transform().LocalScale().x) < 1e-6f) source = t.Get();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(p->GetEntity().Get<SpriteRenderer>()->color, source->GetEntity().Get<SpriteRenderer>()->color);
    }
}

TEST_F(GearsTest, WithoutTemplatesNoGearIsMade) {
    BuildList list;
    // Gears is added without any setup, so its template list stays empty and the layout must end
    // with nothing placed instead of drawing from an empty list.
    list.Add({0, "Empty", "scenes/Empty", [](SceneBuilder& s) {
                  s.Create("TopLeft");
                  s.Create("Gears").Add<Gears>();
              }});
    Start(std::move(list), 0);
    Step();
    EXPECT_TRUE(engine->FindComponents<Gear>().empty());
    EXPECT_TRUE(engine->FindComponent<Gears>()->placed.empty());
}

}  // namespace
}  // namespace pel::gears
