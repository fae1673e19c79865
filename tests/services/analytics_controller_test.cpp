// The usage-event reporter and its start-up dependency check.
#include <string>
#include <vector>

#include "services/analytics_controller.h"
#include "tests/services/services_fixture.h"

namespace pel::test {
namespace {

BuildList AnalyticsScenes() {
    BuildList l;
    l.Add({0, "Boot", "scenes/Boot", [](SceneBuilder&) {}});
    l.Add({1, "Menu", "scenes/Menu", [](SceneBuilder& s) { s.Create("AnalyticsController").Add<AnalyticsController>(); }});
    l.Add({2, "Game", "scenes/Game", [](SceneBuilder& s) { s.Create("Game"); }});
    return l;
}

class AnalyticsTest : public ServicesTest {
protected:
    AnalyticsController& Reporter() { return *AnalyticsController::Instance; }
    void Answer(DependencyStatus status) {
        // A fatal assertion leaves just this helper, not the test that called it.
        ASSERT_TRUE(analytics->pendingCheck);
        // The callback is moved out before it runs, so a check requested from inside it could not
        // overwrite the function being executed.
        auto done = std::move(analytics->pendingCheck);
        done(status);
    }
    int Lines(std::string_view fragment) {
        int n = 0;
        // The comparison adds 0 or 1 per log line, so a line holding the fragment twice still
        // counts once.
        for (const auto& l : Log::Captured()) n += l.find(fragment) != std::string::npos;
        return n;
    }
};

TEST_F(AnalyticsTest, EventBeforeTheCheckAnswersIsDroppedWithAnInfoLine) {
    Boot(AnalyticsScenes());
    Step();
    ASSERT_TRUE(log.Has("analytics.CheckAndFixDependencies"));
    Reporter().CustomEvent("Selected_scenes/Lumberman");
    EXPECT_TRUE(Logged("[info] Analytics is not initialized, the event Selected_scenes/Lumberman cannot be reported"));
    Answer(DependencyStatus::Available);
    EXPECT_TRUE(log.Starting("analytics.LogEvent").empty()) << "dropped, not queued";
    Reporter().CustomEvent("Play_Lumberman");
    EXPECT_EQ(log.Starting("analytics.LogEvent"), std::vector<std::string>{"analytics.LogEvent Play_Lumberman"});
}

TEST_F(AnalyticsTest, AvailableServiceIsSwitchedOnAndGetsTheUserPropertyInOrder) {
    Boot(AnalyticsScenes());
    Step();
    Answer(DependencyStatus::Available);
    // The whole list is compared, so an extra call or a changed order fails as well as a missing
    // one.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"analytics.CheckAndFixDependencies",
                                                   "analytics.SetAnalyticsCollectionEnabled true",
                                                   "analytics.SetUserProperty sign_up_method Google"}));
    EXPECT_TRUE(Reporter().analyticsInitialized);
    EXPECT_EQ(Reporter().dependencyStatus, DependencyStatus::Available);
    Reporter().CustomEvent("Level", "index", -7);
    EXPECT_TRUE(log.Has("analytics.LogEvent Level index=-7"));
}

TEST_F(AnalyticsTest, FailedCheckLogsOneErrorNamingTheStatusAndDropsEveryLaterEvent) {
    Boot(AnalyticsScenes());
    Step();
    Answer(DependencyStatus::UnavailableUpdaterequired);
    EXPECT_EQ(Lines("[error]"), 1);
    EXPECT_TRUE(Logged("[error] Could not resolve all analytics dependencies: UnavailableUpdaterequired"));
    EXPECT_FALSE(Reporter().analyticsInitialized);
    EXPECT_EQ(Reporter().dependencyStatus, DependencyStatus::UnavailableUpdaterequired);
    Reporter().CustomEvent("RateUsPressed");
    Reporter().CustomEvent("Level", "index", 3);
    EXPECT_TRUE(log.Starting("analytics.LogEvent").empty());
    // One event without a parameter and one with it give one info line each, hence 2.
    EXPECT_EQ(Lines("[info] Analytics is not initialized"), 2);
    // Five seconds of steps give a delayed retry time to show itself.
    StepSeconds(5);
    EXPECT_EQ(log.Count("analytics.CheckAndFixDependencies"), 1) << "no retry";
    EXPECT_EQ(Lines("[error]"), 1);
}

TEST_F(AnalyticsTest, OneReporterSurvivesAndLaterMenuCopiesRemoveThemselves) {
    Boot(AnalyticsScenes());
    Step();
    const Ref<AnalyticsController> first = AnalyticsController::Instance;
    engine->LoadScene(2);
    Step(2);
    // The menu is built a second time here, which adds another reporter next to the survivor; the
    // count of 1 below shows that the newcomer went.
    engine->LoadScene(1);
    Step(2);
    EXPECT_TRUE(first) << "the first reporter lives on";
    EXPECT_EQ(AnalyticsController::Instance.Get(), first.Get());
    EXPECT_EQ(engine->FindComponents<AnalyticsController>().size(), 1u);
    EXPECT_EQ(log.Count("analytics.CheckAndFixDependencies"), 1);
}

TEST_F(AnalyticsTest, AnswerForAReporterThatIsGoneIsIgnored) {
    Boot(AnalyticsScenes());
    Step();
    engine->Destroy(Reporter().GetEntity());
    Step();
    Answer(DependencyStatus::Available);
    EXPECT_EQ(log.calls, std::vector<std::string>{"analytics.CheckAndFixDependencies"});
}

}  // namespace
}  // namespace pel::test
