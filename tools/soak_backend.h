#pragma once
// The device side of a reliability run: the real (headless) backend underneath, with the
// harness's input events added to each poll, as a device would deliver them, and store links
// counted and logged instead of opened (a soak presses "rate us" hundreds of times).

#include <vector>

#include "platform/core/backend.h"
#include "platform/core/escape.h"
#include "platform/core/log.h"

namespace pel {

class SoakBackend : public Backend {
public:
    explicit SoakBackend(Backend& inner) : inner_(inner) {}

    void PollEvents(std::vector<AppEvent>& out) override {
        inner_.PollEvents(out);
        out.insert(out.end(), queued_.begin(), queued_.end());
        queued_.clear();
    }
    glm::ivec2 ScreenSize() const override { return inner_.ScreenSize(); }
    int DisplayRefreshRate() const override { return inner_.DisplayRefreshRate(); }
    bool OpenUrl(const std::string& url) override {
        ++urlsOpened;
        Log::Info("would open {}", EscapeControls(url));
        return true;
    }
    double Seconds() const override { return inner_.Seconds(); }
    void SleepUntil(double seconds) override { inner_.SleepUntil(seconds); }
    void WaitUntil(double seconds) override { inner_.WaitUntil(seconds); }
    bool Headless() const override { return inner_.Headless(); }
    RenderDevice* Renderer() override { return inner_.Renderer(); }
    AudioDevice* Audio() override { return inner_.Audio(); }

    // Delivered with the next poll, after the device's own events.
    void Queue(const AppEvent& e) { queued_.push_back(e); }

    int64_t urlsOpened = 0;

private:
    Backend& inner_;
    std::vector<AppEvent> queued_;
};

}  // namespace pel
