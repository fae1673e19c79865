#pragma once
// The persistent reporter of usage events. It checks once, at start-up, that the analytics
// service can run on this device, switches collection on, sets the sign-up user property and
// from then on forwards named events. Events sent before the service is ready are dropped
// with a log line.

#include <cstdint>
#include <string>

#include "platform/core/engine.h"
#include "platform/services/analytics_service.h"

namespace pel {

class AnalyticsController : public Component {
public:
    static inline Ref<AnalyticsController> Instance;

    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    bool analyticsInitialized = false;

    void CustomEvent(const std::string& eventName);
    void CustomEvent(const std::string& eventName, const std::string& parameterName, int32_t parameterValue);

    void OnCreate() override;
    void OnStart() override;
    void DumpFields(FieldSink& out) const override;

private:
    void InitializeAnalytics();
    AnalyticsService& Service();
};

}  // namespace pel
