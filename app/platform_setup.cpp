#include "app/platform_setup.h"

#include "app/game_records.h"
#include "platform/audio/audio_system.h"
#include "platform/backend/null_backend.h"
#include "platform/backend/png_io.h"
#include "platform/backend/sdl_audio.h"
#include "platform/backend/sdl_backend.h"
#include "platform/core/engine.h"
#include "platform/core/escape.h"
#include "platform/core/log.h"
#include "platform/render/render_system.h"
#include "platform/services/ad_presenter.h"
#include "platform/services/service_registry.h"
#include "platform/ui/ui_system.h"
#include "shell/audio_settings.h"
#include "app/house_style.h"

namespace pel {

std::unique_ptr<Backend> MakeBackend(const AppOptions& o) {
    SdlBackendOptions so;
    so.headless = o.headless;
    so.width = o.width;
    so.height = o.height;
    // Only a player at a window opens links in another program; a scripted run logs them.
    so.openLinks = !o.headless && o.inputFile.empty();
    std::string error;
    if (!o.headless) {
        // Never an invisible run: without a window the program says so and stops.
        if (auto b = SdlBackend::Create(so, error)) return b;
        Log::Error("cannot open a window ({}); run with --headless to play without one", error);
        return nullptr;
    }
    if (auto b = SdlBackend::Create(so, error)) return b;
    Log::Error("cannot start the headless renderer ({}); nothing will be drawn", error);
    glm::ivec2 size{o.width > 0 ? o.width : 1080, o.height > 0 ? o.height : 1920};
    return std::make_unique<NullBackend>(size);
}

namespace {
ServiceSettings ServiceSettingsFrom(const AppOptions& o) {
    ServiceSettings s;
    s.consentLawApplies = o.consentRegion == "eea";
    // The command line has already limited both mode strings to the known words.
    ParseAdNetworkMode(o.adsPrimary, s.primary);
    ParseAdNetworkMode(o.adsSecondary, s.secondary);
    s.adsLatency = o.adsLatency;
    s.testLab = o.testLab;
    s.analyticsAvailable = o.analytics != "unavailable";
    return s;
}
}  // namespace

void InstallSystems(Engine& engine, const AppOptions& options) {
    engine.System<RenderSystem>();
    engine.System<PresentSystem>();
#ifdef __EMSCRIPTEN__
    // The page's sound starts with the program; a desktop window's after its first frame
    // (app/sound_start.h).
    engine.System<AudioSystem>().SetDevice(options.headless ? nullptr : OpenSdlAudio());
#endif
    engine.System<UiSystem>();
    // Platform services: the local stand-ins, behaving as the command line says.
    InstallServices(engine, ServiceSettingsFrom(options));
    // Their overlays in the product's look; the house adverts show its games.
    ServiceRegistry::Of(engine).SetOverlayTheme(HouseOverlayTheme());
    engine.System<AdPresenter>().SetCreatives(HouseAdverts(GameRecords(), engine.Scenes()));
    // The player's sound and music switches.
    AudioSettings::Apply(engine);
}

bool SaveScreenshot(Engine& engine, const std::string& path) {
    RenderDevice* device = engine.GetBackend().Renderer();
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    const std::string shown = EscapeControls(path);
    if (!device || !device->ReadPixels(pixels, w, h)) {
        Log::Error("screenshot {} not written: no drawn frame to save", shown);
        return false;
    }
    std::string error;
    if (!WritePng(path, pixels.data(), w, h, error)) {
        Log::Error("screenshot {} not written: {}", shown, error);
        return false;
    }
    Log::Info("screenshot {} written ({}x{})", shown, w, h);
    return true;
}

}  // namespace pel
