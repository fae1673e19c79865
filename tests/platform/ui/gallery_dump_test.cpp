// The gallery scene from outside: --dump-scene carries label texts and screen rectangles, and a
// scripted tap on its button is counted.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace pel::test {
namespace {

// Runs the program headless on the gallery scene, parses the JSON it dumps and checks entities
// looked up by name. The lookup goes depth first, a parent before its children, and returns the
// first match or null, so the tests assert on the pointer before using it. That pointer leads into
// the parsed document and is valid only while the document lives.
const nlohmann::json* FindEntity(const nlohmann::json& list, const std::string& name) {
    for (auto& e : list) {
        if (e["name"] == name) return &e;
        if (e.contains("children"))
            if (auto* f = FindEntity(e["children"], name)) return f;
    }
    return nullptr;
}

void ExpectRect(const nlohmann::json& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r["x"].get<double>(), x, 0.01);
    EXPECT_NEAR(r["y"].get<double>(), y, 0.01);
    EXPECT_NEAR(r["width"].get<double>(), w, 0.01);
    EXPECT_NEAR(r["height"].get<double>(), h, 0.01);
}

TEST(UiGalleryDump, ShowsTextsAndScreenRectsAtTwoScreenSizes) {
    TempDir dir;
    struct Run {
        const char* size;
        float x, y, w, h;  // the title's rectangle: 960 x 120 units hanging 70 below the top
    };
    // At 1080x1920 one unit is one pixel: x = (1080 - 960) / 2 = 60 and y = 1920 - 70 - 120 =
    // 1730. At 960x1280 the scale is 2/3, so the 190 units from the top edge to the title's bottom
    // become 126.67 pixels.
    for (const Run& run : {Run{"1080x1920", 60.f, 1730.f, 960.f, 120.f},
                           Run{"960x1280", 160.f, 1280.f - 190.f * 2.f / 3.f, 640.f, 80.f}}) {
        const std::string out = dir.Path() + "/dump.json";
        auto r = RunProgram({"--headless", "--scene", "UiGallery", "--size", run.size, "--frames", "3",
                             "--data-dir", dir.Path(), "--dump-scene", out},
                            dir.Path());
        // Both runs write the same dump path, so stopping here keeps a failed second run from
        // being judged by the first run's file.
        ASSERT_EQ(r.status, 0) << r.err;
        auto j = nlohmann::json::parse(ReadFile(out));
        EXPECT_EQ(j["scene"]["name"], "UiGallery");
        const auto* title = FindEntity(j["entities"], "Title");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ((*title)["text"], "Interface Gallery");
        ASSERT_TRUE(title->contains("screenRect")) << run.size;
        ExpectRect((*title)["screenRect"], run.x, run.y, run.w, run.h);
        ASSERT_TRUE(title->contains("color"));
        const auto* play = FindEntity(j["entities"], "PlayButton");
        ASSERT_NE(play, nullptr);
        EXPECT_EQ((*play)["fields"]["Button"]["interactable"], true);
    }
}

TEST(UiGalleryDump, AScriptedTapOnPlayIsCountedAndOneOnTheLockedButtonIsNot) {
    TempDir dir;
    // PLAY spans y 1370..1480 and LOCKED 1094..1204 at 1080 x 1920.
    WriteFile(dir.Path() + "/in.txt", "2 tap 540 1425\n6 tap 540 1149\n10 tap 50% 1430\n");
    const std::string out = dir.Path() + "/dump.json";
    auto r = RunProgram({"--headless", "--scene", "UiGallery", "--frames", "14", "--input", dir.Path() + "/in.txt",
                         "--data-dir", dir.Path(), "--dump-scene", out},
                        dir.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = nlohmann::json::parse(ReadFile(out));
    const auto* counter = FindEntity(j["entities"], "TapCount");
    ASSERT_NE(counter, nullptr);
    // The exact count checks both sides: a counted tap on LOCKED would give 3, and a lost
    // percentage tap would give 1.
    EXPECT_EQ((*counter)["text"], "Taps: 2");
}

}  // namespace
}  // namespace pel::test
