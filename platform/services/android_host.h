#pragma once
// The host the app runs in: the current activity's content resolver, the system settings
// provider, and opening links in other apps.

#include <optional>
#include <string>

namespace pel {

// The key that the analytics provider's device test lab sets to "true" on its test devices
// (a placeholder of this product's).
inline constexpr const char* kDefaultTestLabSettingKey = "analytics.testlab";

// An opaque handle to the activity's content resolver.
class ContentResolver {
public:
    virtual ~ContentResolver() = default;
};

struct SystemSettingRead {
    bool ok = false;                    // false: the query itself failed
    std::optional<std::string> value;   // empty: no such setting
};

class AndroidHost {
public:
    virtual ~AndroidHost() = default;
    // Null when there is no current activity.
    virtual ContentResolver* CurrentActivityContentResolver() = 0;
    // Settings.System.getString(resolver, key).
    virtual SystemSettingRead SystemSettingsGetString(ContentResolver& resolver, const std::string& key) = 0;
    // Hands a URI to another app (a store); false when the platform refused it.
    virtual bool OpenUrl(const std::string& url) = 0;
};

}  // namespace pel
