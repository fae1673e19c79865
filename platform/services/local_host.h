#pragma once
// The host stand-in: system settings from the settings (the test-lab flag), links opened
// through the engine backend (SDL_OpenURL; the null backend records them).

#include <map>
#include <string>

#include "platform/services/android_host.h"
#include "platform/services/service_settings.h"

namespace pel {

class Engine;

class LocalHost : public AndroidHost {
public:
    LocalHost(Engine& engine, const ServiceSettings& settings);

    ContentResolver* CurrentActivityContentResolver() override { return &resolver_; }
    SystemSettingRead SystemSettingsGetString(ContentResolver& resolver, const std::string& key) override;
    bool OpenUrl(const std::string& url) override;

    // The device's system settings.
    std::map<std::string, std::string> systemSettings;

private:
    Engine& engine_;
    ContentResolver resolver_;
};

}  // namespace pel
