#pragma once
// The ad, consent and analytics services as the menu scene carries them. The menu builder
// calls these through its service hooks (shell/shell_services.h) on every load of the menu.

namespace pel {

class Entity;
class SceneBuilder;

// The persistent services, in start-up order: AnalyticsController (starts the dependency
// check), the AdsManager on an entity that starts inactive, and the ConsentController that
// settles the consent and then switches the ad manager on. On later loads of the menu the
// copies remove themselves (the ad manager's copy simply stays off).
void AddMenuServices(SceneBuilder& menu);

// The privacy button (ButtonGdpr) in the top-left corner of the menu canvas, opposite the
// settings gear. It hides itself where the consent law does not apply and on the Amazon build.
void AddPrivacyButton(SceneBuilder& menu, Entity& canvas);

}  // namespace pel
