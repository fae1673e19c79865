#pragma once
// How the local stand-ins of the platform services behave (command line: --consent-region,
// --ads-primary, --ads-secondary, --ads-latency, --test-lab, --analytics).

#include <string>
#include <string_view>

#include "platform/services/android_host.h"

namespace pel {

// What an ads network stand-in does: serve adverts, have none to serve, or fail at
// initialisation, at loading or at showing.
enum class AdNetworkMode { Fill, NoFill, FailInit, FailLoad, FailShow };
bool ParseAdNetworkMode(std::string_view text, AdNetworkMode& out);
const char* ModeName(AdNetworkMode m);

struct ServiceSettings {
    bool consentLawApplies = false;        // --consent-region eea
    AdNetworkMode primary = AdNetworkMode::Fill;
    AdNetworkMode secondary = AdNetworkMode::Fill;
    double adsLatency = 1.0;               // real seconds a load takes
    double adsInitSeconds = 0.2;           // real seconds a network takes to initialise
    bool testLab = false;                  // the device is a test-lab device
    std::string testLabSettingKey = kDefaultTestLabSettingKey;
    bool analyticsAvailable = true;
    double analyticsCheckSeconds = 0.3;    // the dependency check answers after this long
    // How long an advert runs before it can be closed (interstitial) or earns its reward.
    double interstitialSeconds = 5.0;
    double rewardedSeconds = 10.0;
};

}  // namespace pel
