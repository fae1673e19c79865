#pragma once
// Stand-ins for the ad manager and analytics controller as the shell sees them: offers are
// counted, the finish callback kept, events recorded, the store build chosen by the test.

#include <functional>
#include <string>
#include <vector>

#include "shell/shell_services.h"

namespace pel::test {

struct FakeServices {
    FakeServices() : scope_(Hooks()) {}

    void FinishInterstitial() {
        if (onFinish) onFinish();
    }

    bool adsPresent = true;
    bool analyticsPresent = true;
    size_t offers = 0;
    std::function<void()> onFinish;
    std::vector<std::string> events;
    StoreBuild build = StoreBuild::GooglePlay;

private:
    ShellServiceHooks Hooks() {
        ShellServiceHooks h;
        h.offerInterstitial = [this](std::function<void()> finish) {
            if (!adsPresent) return false;
            onFinish = std::move(finish);
            ++offers;
            return true;
        };
        h.showInterstitial = [this](std::function<void()> finish) {
            onFinish = std::move(finish);
            if (!adsPresent) return false;
            ++offers;
            return true;
        };
        h.customEvent = [this](const std::string& name) {
            if (!analyticsPresent) return false;
            events.push_back(name);
            return true;
        };
        h.storeBuild = [this] { return build; };
        return h;
    }
    ScopedShellServices scope_;
};

}  // namespace pel::test
