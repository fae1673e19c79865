/*
 * Keeps one analytics component alive across scene loads and holds back events until an
 * asynchronous check has passed. OnCreate decides which copy stays, OnStart asks the service for
 * its dependency status, and the callback stores that status and goes on to InitializeAnalytics
 * only when it is Available. Both CustomEvent forms test the flag set there.
 */
#include "services/analytics_controller.h"

#include "platform/core/dump.h"
#include "platform/core/log.h"
#include "platform/services/service_registry.h"

namespace pel {

namespace {
// The comma expression turns a call made for its side effect into an initialiser, so it runs
// during static initialisation.
const bool kStaticsReset = (Engine::ResetOnAppStart(AnalyticsController::Instance), true);

void LogNotReady(const std::string& eventName) {
    Log::Info("Analytics is not initialized, the event {} cannot be reported", eventName);
}
}  // namespace

AnalyticsService& AnalyticsController::Service() { return ServiceRegistry::Of(GetEngine()).Analytics(); }

void AnalyticsController::OnCreate() {
    (void)kStaticsReset;
    // When another copy already holds Instance, this one destroys its own entity and leaves
    // Instance untouched.
    if (Instance && Instance.Get() != this) {
        GetEngine().Destroy(GetEntity());
        return;
    }
    GetEntity().SurviveSceneLoads();
    Instance = this;
}

void AnalyticsController::OnStart() {
    // The answer may come after this component is gone, so the callback holds a Ref and tests it.
    Service().CheckAndFixDependencies([self = Ref<AnalyticsController>(this)](DependencyStatus status) {
        if (!self) return;
        self->dependencyStatus = status;
        if (status == DependencyStatus::Available) {
            self->InitializeAnalytics();
        } else {
            Log::Error("Could not resolve all analytics dependencies: {}", StatusName(status));
        }
    });
}

void AnalyticsController::InitializeAnalytics() {
    AnalyticsService& service = Service();
    service.SetAnalyticsCollectionEnabled(true);
    service.SetUserProperty(kUserPropertySignUpMethod, "Google");
    // Set last, so CustomEvent forwards nothing before collection is on and the property is set.
    analyticsInitialized = true;
}

void AnalyticsController::CustomEvent(const std::string& eventName) {
    if (!analyticsInitialized) return LogNotReady(eventName);
    Service().LogEvent(eventName);
}

void AnalyticsController::CustomEvent(const std::string& eventName, const std::string& parameterName,
                                      int32_t parameterValue) {
    if (!analyticsInitialized) return LogNotReady(eventName);
    Service().LogEvent(eventName, {{parameterName, parameterValue}});
}

void AnalyticsController::DumpFields(FieldSink& out) const {
    out.Field("dependencyStatus", StatusName(dependencyStatus));
    out.Field("analyticsInitialized", analyticsInitialized);
}

}  // namespace pel
