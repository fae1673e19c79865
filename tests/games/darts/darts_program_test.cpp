// Scripted play in the real program: a dart thrown at the bull scores fifty.
#include <string>

#include <nlohmann/json.hpp>

#include "games/darts/darts_dart_arrow.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_rect.h"
#include "tests/shell/fake_services.h"
#include "tests/support/dump_find.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace pel::darts {
namespace {

using json = nlohmann::json;
using test::FindNamed;
using test::Headless;

// The casts drop the fraction, so 540.7 by 960.2 gives "540 960": two whole pixel numbers parted
// by a space, as the script's tap lines take them.
std::string Point(glm::vec2 p) { return std::to_string(int(p.x)) + " " + std::to_string(int(p.y)); }

class DartsProgram : public Headless {
protected:
    // Plays the script in a separate run of the program with a fixed seed and returns the scene
    // dump it leaves in the temporary directory.
    json Run(const std::string& scene, int frames, const std::string& script) {
        const std::string input = dir.Path() + "/input.txt";
        const std::string dump = dir.Path() + "/dump.json";
        test::WriteFile(input, script);
        auto r = test::RunProgram({"--headless", "--scene", scene, "--seed", "4", "--frames", std::to_string(frames),
                                   "--input", input, "--data-dir", dir.Path(), "--dump-scene", dump,
                                   "--ads-primary", "nofill", "--ads-secondary", "nofill"},
                                  dir.Path());
        // ASSERT cannot be used in a function that returns a value, so a failed run is only
        // recorded here and parsing goes on; malformed JSON then throws.
        EXPECT_EQ(r.status, 0) << r.err;
        return json::parse(test::ReadFile(dump));
    }
    test::TempDir dir;
    test::FakeServices services;
};

TEST_F(DartsProgram, ADartThrownAtTheBullScoresFifty) {
    // Where the tutorial's OK button and the board's centre are on the default screen.
    Start(9);
    Step();
    DartArrow* dart = engine->FindComponent<DartArrow>();
    ASSERT_NE(dart, nullptr);
    const glm::vec2 ok = dart->panelMenu->tutorialOkButton->GetEntity().Get<UiRect>()->ScreenRect().Center();
    const glm::vec2 bull = glm::vec2(Camera::Main(*engine)->WorldToScreenPoint({0.f, 0.f, 0.f}));
    // The in-process engine served only to measure the two points, which are copied values and
    // outlive it.
    Stop();

    // The OK tap must come first, as the open tutorial holds the dart. Ending at frame 120 keeps
    // the score and the camera move in the dump, since the reset comes five seconds after the hit.
    json j = Run("Darts", 120, "# close the tutorial, then a tap over the bull\n2 tap " + Point(ok) + "\n20 tap " +
                                   Point(bull) + "\n");
    EXPECT_EQ(j["scene"]["index"], 9);
    const json* d = FindNamed(j["entities"], "Dart");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ((*d)["fields"]["DartArrow"]["triggered"], true);
    EXPECT_EQ((*d)["fields"]["DartArrow"]["cameraAnimating"], true);
    const json* score = FindNamed(j["entities"], "ScoreText");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ((*score)["active"], true);
    EXPECT_EQ((*score)["text"], "Score: 50\nDouble Bull!");
    EXPECT_EQ((*FindNamed(j["entities"], "TutorialPanel"))["active"], false);
}

}  // namespace
}  // namespace pel::darts
