/*
 * Stands in for a window, display and clock whose answers come from members that a test sets or
 * reads. Time stands still until AdvanceClock is called, and events wait in queued_ until the next
 * PollEvents. The screen size is held both here and in the render device, and SetScreenSize keeps
 * the two equal.
 */
#pragma once
// A backend with no devices: virtual clock, queued events, recorded URLs. For unit tests and
// for logic-only runs.

#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/render/null_render_device.h"

namespace pel {

class NullBackend : public Backend {
public:
    explicit NullBackend(glm::ivec2 size = {1080, 1920}) : size_(size), device_(size) {}

    // Appends to out without clearing it, then empties the queue so that no event is delivered
    // twice.
    void PollEvents(std::vector<AppEvent>& out) override {
        out.insert(out.end(), queued_.begin(), queued_.end());
        queued_.clear();
    }
    glm::ivec2 ScreenSize() const override { return size_; }
    int DisplayRefreshRate() const override { return refreshRate_; }
    bool OpenUrl(const std::string& url) override {
        openedUrls.push_back(url);
        return true;
    }
    double Seconds() const override { return seconds_; }
    RenderDevice* Renderer() override { return &device_; }
    NullRenderDevice& Device() { return device_; }

    // Test side.
    void Queue(const AppEvent& e) { queued_.push_back(e); }
    // Queues no Resized event; a test that needs one must Queue it.
    void SetScreenSize(glm::ivec2 s) {
        size_ = s;
        device_.SetOutputSize(s);
    }
    void SetRefreshRate(int hz) { refreshRate_ = hz; }
    void AdvanceClock(double s) { seconds_ += s; }

    std::vector<std::string> openedUrls;

private:
    glm::ivec2 size_;
    int refreshRate_ = 60;
    double seconds_ = 0.0;
    std::vector<AppEvent> queued_;
    NullRenderDevice device_;
};

}  // namespace pel
