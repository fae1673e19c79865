// Scripted play in the real program: an arrow shot in Archery sticks and a new one waits.
#include <string>

#include <nlohmann/json.hpp>

#include "games/archery/archery_controller.h"
#include "platform/render/camera.h"
#include "tests/shell/fake_services.h"
#include "tests/support/dump_find.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace pel::archery {
namespace {

using json = nlohmann::json;
using test::FindNamed;
using test::Headless;

// The input script takes whole pixels, so the fraction is cut off: (540.7, 912.3) becomes "540
// 912".
std::string Point(glm::vec2 p) { return std::to_string(int(p.x)) + " " + std::to_string(int(p.y)); }

class ArcheryProgram : public Headless {
protected:
    // Plays the script in a separate process with a fixed seed and returns the scene it dumped at
    // the end. A nonzero exit is only recorded as a failure, with the program's error text; the
    // dump is still read and parsed after it.
    json Run(const std::string& scene, int frames, const std::string& script) {
        const std::string input = dir.Path() + "/input.txt";
        const std::string dump = dir.Path() + "/dump.json";
        test::WriteFile(input, script);
        auto r = test::RunProgram({"--headless", "--scene", scene, "--seed", "4", "--frames", std::to_string(frames),
                                   "--input", input, "--data-dir", dir.Path(), "--dump-scene", dump,
                                   "--ads-primary", "nofill", "--ads-secondary", "nofill"},
                                  dir.Path());
        EXPECT_EQ(r.status, 0) << r.err;
        return json::parse(test::ReadFile(dump));
    }
    test::TempDir dir;
    test::FakeServices services;
};

TEST_F(ArcheryProgram, AnArrowPulledAndLetGoSticksAndANewOneWaits) {
    // This scene in the test process only serves to turn world points near the bow into pixels; it
    // is stopped before the real program plays the shot.
    Start(10);
    Step();
    Archery* archery = Archery::Instance.Get();
    ASSERT_NE(archery, nullptr);
    Camera* cam = Camera::Main(*engine);
    const glm::vec3 rest = archery->circleCenter->Transform().WorldPosition();
    const glm::vec2 a = glm::vec2(cam->WorldToScreenPoint(rest + glm::vec3(0.3f, 0.f, 0.f)));
    const glm::vec2 b = glm::vec2(cam->WorldToScreenPoint(rest + glm::vec3(1.5f, -0.12f, 0.f)));
    Stop();

    // Pressed at frame 10, pulled at 14 and let go at 20, which leaves 180 of the 200 frames for
    // the flight and the new arrow.
    json j = Run("Archery", 200, "10 press " + Point(a) + "\n14 move " + Point(b) + "\n20 release " + Point(b) + "\n");
    EXPECT_EQ(j["scene"]["name"], "Archery");
    // A stuck arrow is a root entity with its body switched off; the waiting one is on the bow.
    int stuck = 0, waiting = 0;
    // Only the root entities are visited here, so the arrow on the bow is not counted as stuck.
    for (const json& e : j["entities"])
        if (e["name"] == "Arrow") {
            ++stuck;
            EXPECT_EQ(e["fields"]["Rigidbody2D"]["simulated"], false);
        }
    const json* bow = FindNamed(j["entities"], "Bow");
    ASSERT_NE(bow, nullptr);
    for (const json& e : (*bow)["children"])
        if (e["name"] == "Arrow") ++waiting;
    EXPECT_EQ(stuck, 1);
    EXPECT_EQ(waiting, 1);
}

}  // namespace
}  // namespace pel::archery
