#pragma once
// The program's shell service hooks (shell/shell_services.h): the shell's panels and menu
// reach the ad manager, the analytics controller and the consent services through them. They
// are put in when the program starts (a static initialiser in service_hooks.cpp, part of every
// program and test that links app/).

#include "shell/shell_services.h"

namespace pel {

class Entity;
class SceneBuilder;

// AdsManager and AnalyticsController through their static Instance; the menu's services
// (services/menu_services.h) and its privacy button.
ShellServiceHooks ProductServiceHooks();

// The privacy button (ButtonGdpr) in the top-left corner of the menu canvas, opposite the
// settings gear. It hides itself where the consent law does not apply and on the Amazon build.
void AddPrivacyButton(SceneBuilder& menu, Entity& canvas);

}  // namespace pel
