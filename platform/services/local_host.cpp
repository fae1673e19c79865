/*
 * Answers system setting reads from an in-memory map and passes links to the engine backend.
 */
#include "platform/services/local_host.h"

#include "platform/core/engine.h"

namespace pel {

LocalHost::LocalHost(Engine& engine, const ServiceSettings& settings) : engine_(engine) {
    if (settings.testLab) systemSettings[settings.testLabSettingKey] = "true";
}

SystemSettingRead LocalHost::SystemSettingsGetString(ContentResolver& resolver, const std::string& key) {
    SystemSettingRead read;
    // Compared by address, so only the resolver this host hands out is accepted.
    if (&resolver != &resolver_) return read;  // a resolver of another activity
    read.ok = true;
    // A missing key still reads as ok, with the value left as constructed.
    if (auto it = systemSettings.find(key); it != systemSettings.end()) read.value = it->second;
    return read;
}

bool LocalHost::OpenUrl(const std::string& url) { return engine_.GetBackend().OpenUrl(url); }

}  // namespace pel
