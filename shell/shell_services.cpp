/*
 * Keeps the program's one set of service hooks and passes the shell's calls on to it. Each wrapper
 * reads its slot at call time, so swapped hooks count from the next call.
 */
#include "shell/shell_services.h"

#include <utility>

namespace pel {

ShellServiceHooks& ShellServices() {
    // Built on first use, so code that runs during static initialization can already fill it.
    static ShellServiceHooks hooks;
    return hooks;
}

// Nested scopes must end in reverse order, or an older set of hooks is put back too early.
ScopedShellServices::ScopedShellServices(ShellServiceHooks hooks) : saved_(std::exchange(ShellServices(), std::move(hooks))) {}

ScopedShellServices::~ScopedShellServices() { ShellServices() = std::move(saved_); }

namespace shell {

bool OfferInterstitial(std::function<void()> onFinish) {
    auto& hook = ShellServices().offerInterstitial;
    // With an empty hook, onFinish is dropped without being called, so the caller must carry on
    // itself when this returns false.
    return hook && hook(std::move(onFinish));
}

bool ShowInterstitial(std::function<void()> onFinish) {
    auto& hook = ShellServices().showInterstitial;
    return hook && hook(std::move(onFinish));
}

bool ReportEvent(const std::string& name) {
    auto& hook = ShellServices().customEvent;
    return hook && hook(name);
}

StoreBuild CompiledStoreBuild() {
#if defined(PELMORIX_STORE_Amazon)
    return StoreBuild::Amazon;
#elif defined(PELMORIX_STORE_China)
    return StoreBuild::China;
#else
    return StoreBuild::GooglePlay;
#endif
}

StoreBuild CurrentStoreBuild() {
    auto& hook = ShellServices().storeBuild;
    return hook ? hook() : CompiledStoreBuild();
}

}  // namespace shell
}  // namespace pel
