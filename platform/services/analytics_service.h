#pragma once
// The analytics service: a dependency check at start-up, then events and user properties.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pel {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* StatusName(DependencyStatus s);

struct AnalyticsParameter {
    std::string name;
    int64_t value;
};

// The service's predefined user property for how the user signed up.
inline constexpr const char* kUserPropertySignUpMethod = "sign_up_method";

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // Checks (and where it can, fixes) what the service needs on this device; the answer
    // arrives later on the main thread.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace pel
