#pragma once
// The SDL backend: a desktop or phone window, or a headless software renderer drawing into
// memory (no display needed), with the app's events turned into pel::AppEvent.
//
// Headless runs never open SDL's video subsystem: the software renderer draws into a surface,
// so they work under any SDL_VIDEODRIVER (offscreen, dummy) and without a display.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace pel {

class SdlRenderDevice;

struct SdlBackendOptions {
    bool headless = false;
    // 0: 540x960 for a window, 1080x1920 headless.
    int width = 0, height = 0;
    std::string title = "Pelmorix";
    // Whether OpenUrl starts the system's handler (another program). Off, or headless, a link
    // is only logged ("would open ..."): tests and scripted runs never start programs.
    bool openLinks = true;
};

class SdlBackend final : public Backend {
public:
    // Null (with `error` set) when SDL, the window or the renderer cannot be set up.
    static std::unique_ptr<SdlBackend> Create(const SdlBackendOptions& options, std::string& error);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void PollEvents(std::vector<AppEvent>& out) override;
    glm::ivec2 ScreenSize() const override;
    int DisplayRefreshRate() const override;
    bool OpenUrl(const std::string& url) override;
    double Seconds() const override;
    void SleepUntil(double seconds) override;
    void WaitUntil(double seconds) override;
    bool Headless() const override { return headless_; }
    RenderDevice* Renderer() override;

    SdlRenderDevice& Device() { return *device_; }
    // Window size in screen points (differs from ScreenSize on high-density screens).
    glm::ivec2 WindowSize() const;
    // Asks for a new window size in points, as a player dragging the window's edge would
    // (the size change arrives as events, later on some platforms). No-op headless.
    void ResizeWindow(int width, int height);
    // Hides or shows the window again, as a desktop does with a window put out of sight
    // (nothing is drawn while hidden). No-op headless.
    void SetWindowHidden(bool hidden);

    // A mouse position in window points (y down) as drawable pixels from the bottom-left: on a
    // high-density screen every point covers several pixels.
    static glm::vec2 WindowPointToPixels(int x, int y, glm::ivec2 window, glm::ivec2 pixels);

    // Turns one SDL event into app events (exposed for tests that feed synthetic events).
    void Translate(const SDL_Event& event, std::vector<AppEvent>& out);

private:
    SdlBackend() = default;
    bool SetUpWindowed(const SdlBackendOptions& o, std::string& error);
    bool SetUpHeadless(const SdlBackendOptions& o, std::string& error);
    glm::vec2 MousePixels(int x, int y) const;
    int FingerSlot(int64_t sdlFinger, bool create);
    // A Resized event with the drawable's size: always, or when it differs from the last one.
    void ReportSize(std::vector<AppEvent>& out, bool always);

    bool headless_ = true;
    bool openLinks_ = false;
    uint32_t subsystems_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<SdlRenderDevice> device_;
    uint64_t counterStart_ = 0;
    double counterPeriod_ = 0.0;
    std::vector<int64_t> fingers_;  // slot -> SDL finger id; -1 when free
    glm::ivec2 reportedSize_{0};
};

}  // namespace pel
