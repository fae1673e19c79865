#pragma once
// A headless engine whose platform services are fakes: scene 0 is empty, the fakes go in,
// the test sets the statics it needs, then the scene under test (1) loads.

#include <functional>

#include "platform/services/service_registry.h"
#include "tests/services/fake_services.h"
#include "tests/support/headless.h"

namespace pel::test {

class ServicesTest : public Headless {
protected:
    // Starts on `scenes` (scene 0 must be empty), installs fakes, runs `prepare`, loads scene 1.
    void Boot(BuildList scenes, const std::function<void()>& prepare = {}) {
        Start(std::move(scenes), 0);
        InstallFakes();
        if (prepare) prepare();
        engine->LoadSceneNow(1);
    }
    void InstallFakes() {
        auto& registry = ServiceRegistry::Of(*engine);
        auto p = std::make_unique<FakePrimaryAds>(log);
        auto s = std::make_unique<FakeSecondaryAds>(log);
        auto h = std::make_unique<FakeHost>(log);
        auto a = std::make_unique<FakeAnalytics>(log);
        auto c = std::make_unique<FakeConsentKit>(log);
        primary = p.get();
        secondary = s.get();
        host = h.get();
        analytics = a.get();
        consent = c.get();
        registry.SetPrimaryAds(std::move(p));
        registry.SetSecondaryAds(std::move(s));
        registry.SetHost(std::move(h));
        registry.SetAnalytics(std::move(a));
        registry.SetConsent(std::move(c));
    }

    CallLog log;
    FakePrimaryAds* primary = nullptr;
    FakeSecondaryAds* secondary = nullptr;
    FakeHost* host = nullptr;
    FakeAnalytics* analytics = nullptr;
    FakeConsentKit* consent = nullptr;
};

}  // namespace pel::test
