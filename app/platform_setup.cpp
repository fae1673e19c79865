#include "app/platform_setup.h"

#include <cstdlib>

#include "platform/audio/audio_system.h"
#include "platform/backend/null_backend.h"
#include "platform/backend/sdl_audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/service_registry.h"
#include "platform/ui/ui_system.h"

namespace pel {

std::unique_ptr<Backend> MakeBackend(const AppOptions& o) {
    glm::ivec2 size{o.width > 0 ? o.width : 1080, o.height > 0 ? o.height : 1920};
    return std::make_unique<NullBackend>(size);
}

namespace {
ServiceSettings ServiceSettingsFrom(const AppOptions& o) {
    ServiceSettings s;
    s.consentLawApplies = o.consentRegion == "eea";
    ParseAdNetworkMode(o.adsPrimary, s.primary);
    ParseAdNetworkMode(o.adsSecondary, s.secondary);
    s.adsLatency = o.adsLatency;
    s.testLab = o.testLab;
    s.analyticsAvailable = o.analytics != "unavailable";
    return s;
}
}  // namespace

void InstallSystems(Engine& engine, const AppOptions& options) {
    engine.System<AudioSystem>().SetDevice(options.headless ? nullptr : OpenSdlAudio());
    engine.System<UiSystem>();
    // Platform services: the local stand-ins, behaving as the command line says.
    InstallServices(engine, ServiceSettingsFrom(options));
}

bool SaveScreenshot(Engine&, const std::string& path) {
    Log::Error("screenshots need a renderer; {} not written", path);
    return false;
}

std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/Pelmorix";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/Pelmorix";
    return "pelmorix-data";
}

}  // namespace pel
