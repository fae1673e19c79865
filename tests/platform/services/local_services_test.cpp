// The analytics, consent and host stand-ins this product ships with.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/consent_dialog_presenter.h"
#include "platform/services/local_analytics.h"
#include "platform/services/local_consent_kit.h"
#include "platform/services/service_registry.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_rect.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace pel::test {
namespace {

// A scene without entities: the engine runs frames, and nothing in the scene itself can touch the
// services.
BuildList Empty() {
    BuildList l;
    l.Add({0, "A", "scenes/A", [](SceneBuilder&) {}});
    return l;
}

class LocalServicesTest : public Headless {
protected:
    // Goes through the current engine on each call. Fetch services again after Restart instead of
    // keeping a reference from the earlier run.
    ServiceRegistry& Services() { return ServiceRegistry::Of(*engine); }
    // Reads the file while the engine is still running, so an event must be on disk once LogEvent
    // has returned. A missing file gives an empty list; a line that is not valid JSON throws and
    // fails the test.
    std::vector<nlohmann::json> AnalyticsLines() {
        std::vector<nlohmann::json> out;
        std::ifstream in(data->Path() + "/analytics.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(LocalServicesTest, AnalyticsEventsAreAppendedAsJsonLines) {
    Start(Empty());
    AnalyticsService& a = Services().Analytics();
    a.LogEvent("Play_Lumberman");
    // Set between the two events, so the first line must lack userProperties and the second must
    // carry them.
    a.SetUserProperty(kUserPropertySignUpMethod, "Google");
    a.LogEvent("Level", {{"index", 12}});
    auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "Play_Lumberman");
    // An event logged without parameters still writes an empty object, so readers of the file can
    // rely on the field.
    EXPECT_TRUE(lines[0]["params"].is_object() && lines[0]["params"].empty());
    EXPECT_FALSE(lines[0].contains("userProperties"));
    EXPECT_EQ(lines[1]["params"]["index"], 12);
    EXPECT_EQ(lines[1]["userProperties"]["sign_up_method"], "Google");
    const std::string time = lines[0]["time"];
    // A UTC time with milliseconds: 10 characters of date, the T, 8 of time, a dot, 3 digits and
    // the Z make 24.
    ASSERT_EQ(time.size(), 24u) << time;
    EXPECT_EQ(time[4], '-');
    EXPECT_EQ(time[10], 'T');
    EXPECT_EQ(time.back(), 'Z');
    // A later run appends.
    Restart();
    // Two lines from the first run plus this one make three; a file truncated at start would give
    // one.
    Services().Analytics().LogEvent("Play_Bird");
    EXPECT_EQ(AnalyticsLines().size(), 3u);
}

TEST_F(LocalServicesTest, AnalyticsWithCollectionOffWritesNothing) {
    Start(Empty());
    Services().Analytics().SetAnalyticsCollectionEnabled(false);
    Services().Analytics().LogEvent("Play_Lumberman");
    // Holds both for an empty file and for no file at all.
    EXPECT_TRUE(AnalyticsLines().empty());
}

TEST_F(LocalServicesTest, DependencyCheckAnswersAfterAShortDelayAsTheSettingSays) {
    for (const char* setting : {"available", "unavailable"}) {
        options.analytics = setting;
        Start(Empty());
        // Fresh for each setting, and captured by reference, so the answer has to come before this
        // round of the loop ends.
        std::vector<DependencyStatus> answers;
        Services().Analytics().CheckAndFixDependencies([&](DependencyStatus s) { answers.push_back(s); });
        // One frame is too short for the answer, which shows that the callback does not run inside
        // the call or straight after it.
        Step();
        EXPECT_TRUE(answers.empty()) << "the check takes a moment";
        StepSeconds(0.5);
        ASSERT_EQ(answers.size(), 1u);
        // Compares two truth values: "available" must give Available, and "unavailable" must give
        // some other status.
        EXPECT_EQ(answers[0] == DependencyStatus::Available, std::string(setting) == "available");
    }
}

TEST_F(LocalServicesTest, ConsentAnswersAreStoredPerSectionAcrossRuns) {
    // Selects the region in which consent law applies; set before Start like the other options.
    options.consentRegion = "eea";
    Start(Empty());
    ConsentKit& kit = Services().Consent();
    EXPECT_TRUE(kit.IsConsentLawApplicable());
    EXPECT_EQ(kit.GetConsentState("Ads"), ConsentState::Unknown);
    // The last argument is the toggle's starting position: Ads starts on, Stats starts off. No
    // answer is stored until the dialog closes.
    ConsentDialog d;
    d.AddSectionWithToggle("Ads", "Ads Personalization", "Tailored ads.", true)
        .AddSectionWithToggle("Stats", "Statistics", "Usage numbers.", false)
        .AddPrivacyPolicies({"https://policies.example.com/a", "https://policies.example.com/b"});
    int closed = 0;
    kit.ShowDialog(d, [&] { ++closed; });
    EXPECT_TRUE(kit.IsDialogVisible());
    auto& dialog = engine->System<ConsentDialogPresenter>();
    // Sections count from 0, so this flips Stats from off to on. Ads is left alone, and its
    // starting position is what gets stored.
    dialog.PressToggle(1);
    dialog.PressClose();
    EXPECT_FALSE(kit.IsDialogVisible());
    EXPECT_EQ(closed, 0) << "the closed handler comes later, on the main thread";
    EXPECT_EQ(kit.GetConsentState("Ads"), ConsentState::Yes) << "stored when the user closes the dialog";
    // The answer is already stored at this point; this frame delivers just the handler, once.
    Step();
    EXPECT_EQ(closed, 1);
    Restart();
    EXPECT_EQ(Services().Consent().GetConsentState("Ads"), ConsentState::Yes);
    EXPECT_EQ(Services().Consent().GetConsentState("Stats"), ConsentState::Yes);
    // A section that was not in the dialog stays Unknown and is not taken as a No.
    EXPECT_EQ(Services().Consent().GetConsentState("Other"), ConsentState::Unknown);
}

TEST_F(LocalServicesTest, DamagedConsentFileIsSetAsideAndTheQuestionIsAskedAgain) {
    // Planted before Start, so the store meets the damaged file when it first opens it.
    WriteFile(data->Path() + "/consent.db", std::string(4096, 'x'));
    Start(Empty());
    EXPECT_EQ(Services().Consent().GetConsentState("Ads"), ConsentState::Unknown);
    EXPECT_TRUE(Logged("[error] consent store"));
    bool setAside = false;
    for (auto& f : std::filesystem::directory_iterator(data->Path()))
        setAside |= f.path().filename().string().rfind("consent.db.damaged-", 0) == 0;
    EXPECT_TRUE(setAside);
    auto* kit = dynamic_cast<LocalConsentKit*>(&Services().Consent());
    ASSERT_NE(kit, nullptr);
    // Written directly to the store, without a dialog: the replacement file must accept an answer
    // and still have it after a restart.
    kit->Store().Set("Ads", ConsentState::No);
    Restart();
    EXPECT_EQ(Services().Consent().GetConsentState("Ads"), ConsentState::No);
}

TEST_F(LocalServicesTest, DialogPartsStackInsideThePanelOnEveryScreenShape) {
    // Widths of 9:16, 3:4 and 9:20, from the squat tablet shape to the tall phone, since text
    // wraps differently in each.
    for (glm::ivec2 size : {glm::ivec2{1080, 1920}, glm::ivec2{960, 1280}, glm::ivec2{864, 1920}}) {
        backend.SetScreenSize(size);
        Start(Empty());
        ConsentDialog d;
        d.AddSectionWithToggle("Ads", "Ads Personalization",
                               "When enabled, you'll see ads that are more relevant to you. Otherwise, you will "
                               "still receive ads, but they will no longer be tailored toward you.", true)
            .AddPrivacyPolicies({"https://policies.example.com/analytics/privacy", "https://policies.example.com/ads/privacy"});
        Services().Consent().ShowDialog(d, {});
        Step();
        Entity* root = engine->System<ConsentDialogPresenter>().Root();
        ASSERT_NE(root, nullptr);
        // The lambda returns a value, so it cannot use ASSERT. A missing element is reported with
        // its path and yields an empty box, and the remaining checks go on.
        auto box = [&](std::string_view path) {
            Entity* e = root->FindDescendant(path);
            EXPECT_NE(e, nullptr) << path;
            return e ? e->Get<UiRect>()->ScreenRect() : UiBox{};
        };
        const UiBox panel = box("Panel");
        // Half a unit of slack on each side absorbs rounding in the layout.
        auto inside = [&](const UiBox& r) {
            return r.x >= panel.x - 0.5f && r.x + r.width <= panel.x + panel.width + 0.5f && r.y >= panel.y - 0.5f &&
                   r.y + r.height <= panel.y + panel.height + 0.5f;
        };
        EXPECT_TRUE(panel.x >= 0 && panel.y >= 0 && panel.x + panel.width <= size.x && panel.y + panel.height <= size.y);
        // Top to bottom: the title ribbon, title and toggle, description, links, close; nothing
        // overlaps.
        const UiBox heading = box("Panel/Ribbon/Heading");
        // The heading is checked sideways only; its height against the panel is left open.
        EXPECT_TRUE(heading.x >= panel.x && heading.x + heading.width <= panel.x + panel.width);
        const std::vector<std::string> order{"Section0/Title", "Section0/Description", "Link0", "Close"};
        // Holds the lower edge of the part above. Since y grows upward, a part's top is y +
        // height: if the title ends at 800, the description's top may be at most 800.5.
        float above = heading.y;
        for (const auto& path : order) {
            const UiBox r = box("Panel/" + path);
            EXPECT_TRUE(inside(r)) << path << " at " << size.x << "x" << size.y;
            EXPECT_LE(r.y + r.height, above + 0.5f) << path;
            above = r.y;
        }
        // The links share a row, the second right of the first.
        const UiBox first = box("Panel/Link0"), second = box("Panel/Link1");
        EXPECT_TRUE(inside(second));
        EXPECT_FLOAT_EQ(second.y, first.y);
        EXPECT_GE(second.x, first.x + first.width - 0.5f);
        const UiBox toggle = box("Panel/Section0/Toggle");
        const UiBox title = box("Panel/Section0/Title");
        EXPECT_TRUE(inside(toggle));
        EXPECT_GT(toggle.x, title.x + title.width) << "the toggle sits right of the title";
        const std::string description = root->FindDescendant("Panel/Section0/Description")->Get<Label>()->text;
        // The text passed in has no line break, so one found in the label was put there by the
        // wrapping.
        EXPECT_NE(description.find('\n'), std::string::npos) << "the description wraps";
    }
}

TEST_F(LocalServicesTest, HostReadsTheTestLabSettingAndOpensLinksThroughTheBackend) {
    options.testLab = true;
    Start(Empty());
    AndroidHost& host = Services().Host();
    ContentResolver* resolver = host.CurrentActivityContentResolver();
    ASSERT_NE(resolver, nullptr);
    // `ok` says that the read itself worked, while the optional value says whether the setting
    // exists.
    SystemSettingRead read = host.SystemSettingsGetString(*resolver, kDefaultTestLabSettingKey);
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.value, std::optional<std::string>("true"));
    EXPECT_FALSE(host.SystemSettingsGetString(*resolver, "other.key").value.has_value());
    EXPECT_TRUE(host.OpenUrl("market://details?id=com.brintago.pelmorix"));
    // The test backend records the address instead of opening it, so the exact string can be
    // compared.
    EXPECT_EQ(backend.openedUrls, std::vector<std::string>{"market://details?id=com.brintago.pelmorix"});

    options.testLab = false;
    Start(Empty());
    AndroidHost& plain = Services().Host();
    // With the option off the key is absent; it does not read as "false".
    EXPECT_FALSE(plain.SystemSettingsGetString(*plain.CurrentActivityContentResolver(), kDefaultTestLabSettingKey)
                     .value.has_value());
}

}  // namespace
}  // namespace pel::test
