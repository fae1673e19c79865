// The four smaller scenes from the menu's "More" row, and scripted play in the real program:
// a dart thrown from the menu's Darts tile scores a bull, an arrow shot in Archery sticks.
#include <string>

#include <nlohmann/json.hpp>

#include "games/other/archery_controller.h"
#include "games/other/darts_dart_arrow.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_rect.h"
#include "tests/shell/fake_services.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace pel::other {
namespace {

using json = nlohmann::json;
using test::Headless;

// Checks the smaller scenes in two ways: in this process, by tapping the menu's tiles, and in the
// real program, run headless with scripted input and judged by the JSON scene dump it leaves.
// Positions for the scripts are measured in a scene started here first, then written as text.
// FindNamed searches a dump depth first, an entry before its children, and returns the first match
// or null. The result points into the list passed in, so that JSON must outlive it, and each entry
// visited needs a "name" key.
const json* FindNamed(const json& list, const std::string& name) {
    for (auto& e : list) {
        if (e["name"] == name) return &e;
        if (e.contains("children"))
            if (auto* f = FindNamed(e["children"], name)) return f;
    }
    return nullptr;
}

// Gives the "x y" form that the input script takes, cut to whole pixels: 539.8 becomes 539.
std::string Point(glm::vec2 p) { return std::to_string(int(p.x)) + " " + std::to_string(int(p.y)); }

class OtherScenes : public Headless {
protected:
    glm::vec2 CentreOf(const Entity& e) { return e.Get<UiRect>()->ScreenRect().Center(); }
    test::FakeServices services;
};

TEST_F(OtherScenes, EachTileOfTheMoreRowLoadsItsScene) {
    struct Tile {
        const char* name;
        int scene;
        const char* sceneName;
    };
    // The label is the tile's name without the five characters of "Tile_", which may differ from
    // the scene's name: "Side Scroller" opens "SideScroller".
    for (const Tile& t : {Tile{"Tile_Darts", 9, "Darts"}, Tile{"Tile_Archery", 10, "Archery"},
                          Tile{"Tile_Gears", 11, "Gears"}, Tile{"Tile_Side Scroller", 12, "SideScroller"}}) {
        SCOPED_TRACE(t.name);
        // The tap at the end of each round leaves the menu, so each tile needs a fresh start from
        // scene 0.
        Start(0);
        Step();
        Entity* tile = Find(t.name);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->Parent()->Name(), "MoreGames");
        EXPECT_EQ(tile->FindDescendant("Face/Name")->Get<Label>()->Text(), std::string(t.name).substr(5));
        const glm::vec2 c = CentreOf(*tile);
        EXPECT_GT(c.y, 0.f);
        Tap(c.x, c.y);
        Step();
        EXPECT_EQ(engine->ActiveSceneIndex(), t.scene);
        EXPECT_EQ(engine->ActiveSceneName(), t.sceneName);
        EXPECT_FALSE(services.events.empty());
        EXPECT_EQ(services.events.front(), std::string("Selected_scenes/") + t.sceneName);
        // `services` lives through all the rounds; without the clear, front() would still be the
        // first tile's event in the next one.
        services.events.clear();
    }
}

TEST_F(OtherScenes, TheMenuKeepsTheGamesAboveTheMoreRow) {
    Start(0);
    Step();
    const auto more = Find("More")->Get<UiRect>()->ScreenRect();
    for (Entity* tile : Find("Games")->Children()) {
        const auto r = tile->Get<UiRect>()->ScreenRect();
        // The y axis runs upward and r.y is a tile's lower edge, so that edge must be above the
        // top of the More row. For a row at y = 100 with height 50 a tile has to start above 150.
        EXPECT_GT(r.y, more.y + more.height) << tile->Name();
        EXPECT_GE(r.x, 0.f);
        EXPECT_LE(r.x + r.width, 1080.f);
    }
}

class OtherProgram : public Headless {
protected:
    // Writes the script into the temporary directory, runs the program for a fixed number of
    // frames with a fixed seed, and parses the dump. The directory also serves as the data
    // directory and belongs to one test's fixture, so nothing saved by another test is picked up.
    // On a failed exit the message carries the program's error output.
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

TEST_F(OtherProgram, ADartThrownAtTheBullScoresFifty) {
    // Where the tutorial's OK button and the board's centre are on the default screen.
    Start(9);
    Step();
    DartArrow* dart = engine->FindComponent<DartArrow>();
    ASSERT_NE(dart, nullptr);
    const glm::vec2 ok = dart->panelMenu->tutorialOkButton->GetEntity().Get<UiRect>()->ScreenRect().Center();
    const glm::vec2 bull = glm::vec2(Camera::Main()->WorldToScreenPoint({0.f, 0.f, 0.f}));
    // The local engine is only needed for the two screen points. After Stop `dart` must not be
    // used; the points are plain copies. They fit the program only while both use the same screen
    // size.
    Stop();

    // Each script line starts with its frame. The tutorial holds the dart, so OK is tapped at
    // frame 2, well before the throw at frame 20. The reset comes five seconds after the hit, far
    // later than frame 120, so the dump still shows the stuck dart, the score and the moving
    // camera.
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

TEST_F(OtherProgram, AnArrowPulledAndLetGoSticksAndANewOneWaits) {
    Start(10);
    Step();
    Archery* archery = Archery::Instance.Get();
    ASSERT_NE(archery, nullptr);
    Camera* cam = Camera::Main();
    const glm::vec3 rest = archery->circleCenter->Transform().WorldPosition();
    const glm::vec2 a = glm::vec2(cam->WorldToScreenPoint(rest + glm::vec3(0.3f, 0.f, 0.f)));
    // A strong, nearly flat pull, so that the arrow sticks well within the 200 frames.
    const glm::vec2 b = glm::vec2(cam->WorldToScreenPoint(rest + glm::vec3(1.5f, -0.12f, 0.f)));
    Stop();

    // Press, move and release are on separate frames, so the pull starts close to the rest point
    // before it is drawn out; 180 frames then remain for the flight.
    json j = Run("Archery", 200, "10 press " + Point(a) + "\n14 move " + Point(b) + "\n20 release " + Point(b) + "\n");
    EXPECT_EQ(j["scene"]["name"], "Archery");
    // A stuck arrow is a root entity with its body switched off; the waiting one is on the bow.
    int stuck = 0, waiting = 0;
    // Looks at root entities only. FindNamed would not do here, since it stops at the first match
    // and also goes down into the bow, where the waiting arrow is.
    for (const json& e : j["entities"])
        if (e["name"] == "Arrow") {
            ++stuck;
            EXPECT_EQ(e["fields"]["Rigidbody2D"]["simulated"], false);
        }
    const json* bow = FindNamed(j["entities"], "Bow");
    ASSERT_NE(bow, nullptr);
    // Counts direct children of the bow, so an arrow that stuck but stayed attached would make
    // this two and the count above zero.
    for (const json& e : (*bow)["children"])
        if (e["name"] == "Arrow") ++waiting;
    EXPECT_EQ(stuck, 1);
    EXPECT_EQ(waiting, 1);
}

}  // namespace
}  // namespace pel::other
