#pragma once
// The ad, consent and analytics services as the menu scene carries them. The menu builder
// calls this through its service hooks (shell/shell_services.h, set by app/service_hooks.cpp)
// on every load of the menu.

namespace pel {

class SceneBuilder;

// The persistent services, in start-up order: AnalyticsController (starts the dependency
// check), the AdsManager on an entity that starts inactive, and the ConsentController that
// settles the consent and then switches the ad manager on. On later loads of the menu the
// copies remove themselves (the ad manager's copy simply stays off).
void AddMenuServices(SceneBuilder& menu);

}  // namespace pel
