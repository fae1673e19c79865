// The ad, consent and analytics stand-ins as the program runs them, set from the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace pel::test {
namespace {

using json = nlohmann::json;

// Plays the Services scene with scripted taps and checks the final scene dump and the log. A test
// works in two passes: Locate makes a short run to learn where the buttons are and wipes the data
// folder, then Run repeats the same arguments with taps aimed at those places. Both passes need
// the same arguments, or the measured positions may not hold. FindNamed searches a dump depth
// first and returns a pointer into it, so the dump must outlive the result.
const json* FindNamed(const json& list, const std::string& name) {
    for (const auto& e : list) {
        // A parent is tested before its children and the first match wins, so with duplicate names
        // the earliest in the dump is returned.
        if (e["name"] == name) return &e;
        if (e.contains("children"))
            if (const json* f = FindNamed(e["children"], name)) return f;
    }
    return nullptr;
}

// "FRAME tap X Y" at the centre of an element's screen rectangle.
std::string TapLine(int frame, const json& e) {
    // The tap goes to the middle: x 100 with width 200 gives 200.
    const json& r = e["screenRect"];
    return fmt::format("{} tap {} {}\n", frame, r["x"].get<double>() + r["width"].get<double>() / 2,
                       r["y"].get<double>() + r["height"].get<double>() / 2);
}

class ServicesRun : public ::testing::Test {
protected:
    // The arguments are taken by value, so the caller's list stays unchanged and can serve both
    // passes.
    json Run(std::vector<std::string> args, int frames, const std::string& input = "") {
        args.insert(args.end(), {"--scene", "Services", "--headless", "--frames", std::to_string(frames), "--data-dir",
                                 dir.Path() + "/data", "--dump-scene", dir.Path() + "/dump.json"});
        if (!input.empty()) {
            WriteFile(dir.Path() + "/input.txt", input);
            args.insert(args.end(), {"--input", dir.Path() + "/input.txt"});
        }
        last = RunProgram(args, dir.Path());
        // An ASSERT cannot be used here, because it returns without a value and this method
        // returns the dump.
        EXPECT_EQ(last.status, 0) << last.err;
        return json::parse(ReadFile(dir.Path() + "/dump.json"));
    }
    // Where the consent dialog's close button and the interstitial button are.
    void Locate(const std::vector<std::string>& args) {
        json first = Run(args, 10);
        const json* show = FindNamed(first["entities"], "ShowInterstitial");
        ASSERT_NE(show, nullptr);
        // Copied, because the pointer leads into a dump that dies when this method returns.
        showInterstitial = *show;
        // The dialog is optional, and without it closeDialog stays null. Searching only its
        // children keeps another element called "Close" from being picked.
        if (const json* dialog = FindNamed(first["entities"], "ConsentDialog"))
            if (const json* close = FindNamed((*dialog)["children"], "Close")) closeDialog = *close;
        // Removes what the locating run saved, such as a consent choice, so the real run begins as
        // a first start again.
        std::filesystem::remove_all(dir.Path() + "/data");
    }
    TempDir dir;
    ProgramResult last;
    json closeDialog, showInterstitial;
};

TEST_F(ServicesRun, ConsentRegionAskFirstThenTheInterstitialOverlayHoldsTheGame) {
    const std::vector<std::string> args{"--consent-region", "eea", "--ads-latency", "0.5"};
    Locate(args);
    // Closing the dialog at frame 20 leaves 80 frames for an advert to load before the tap at 100.
    // The run then stops 50 frames later, with the overlay still up.
    json dump = Run(args, 150, TapLine(20, closeDialog) + TapLine(100, showInterstitial));
    const json* overlay = FindNamed(dump["entities"], "AdvertOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE((*overlay)["active"].get<bool>());
    const json* caption = FindNamed((*overlay)["children"], "Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ((*caption)["text"], "Advertisement");
    EXPECT_TRUE(std::filesystem::exists(dir.Path() + "/data/consent.db"));
    EXPECT_NE(last.err.find("[info] Ad Loaded: Interstitial_Android"), std::string::npos) << last.err;
    const json* dialog = FindNamed(dump["entities"], "ConsentDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE((*dialog)["active"].get<bool>());
}

TEST_F(ServicesRun, TestLabDeviceGetsNoInterstitial) {
    const std::vector<std::string> args{"--test-lab", "--ads-latency", "0.5"};
    Locate(args);
    json dump = Run(args, 120, TapLine(100, showInterstitial));
    const json* overlay = FindNamed(dump["entities"], "AdvertOverlay");
    // The overlay may be absent or merely inactive; both mean that no advert is showing.
    EXPECT_TRUE(overlay == nullptr || !(*overlay)["active"].get<bool>());
    const json* result = FindNamed(dump["entities"], "Result");
    ASSERT_NE(result, nullptr);
    // This text also proves that the tap reached the button; a tap that missed would leave the
    // overlay hidden too.
    EXPECT_EQ((*result)["text"], "No interstitial ready");
}

TEST_F(ServicesRun, PrimaryWithoutFillFallsBackToTheSecondaryAndAnalyticsCanBeUnavailable) {
    const std::vector<std::string> args{"--ads-primary", "nofill", "--ads-latency", "0.5", "--analytics",
                                        "unavailable"};
    Locate(args);
    json dump = Run(args, 150, TapLine(100, showInterstitial));
    const json* overlay = FindNamed(dump["entities"], "AdvertOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE((*overlay)["active"].get<bool>()) << "served by the secondary network";
    EXPECT_NE(last.err.find("[info] Error loading Ad Unit: Interstitial_Android - NO_FILL"), std::string::npos);
    // Run has already checked for status 0, so missing analytics is logged as an error but does
    // not fail the program.
    EXPECT_NE(last.err.find("[error] Could not resolve all analytics dependencies: UnavailableMissing"),
              std::string::npos);
}

}  // namespace
}  // namespace pel::test
