#pragma once
// Where a program run chooses its devices and plugs the engine's systems in.

#include <memory>
#include <string>

#include "app/app_options.h"
#include "platform/core/backend.h"

namespace pel {

class Engine;

// Windowed, headless or null, from the options. Null when a window was asked for and none
// could be opened (no display, or only SDL's invisible drivers): one error line says why.
std::unique_ptr<Backend> MakeBackend(const AppOptions& options);
// Systems and platform services every run has (rendering, interface, audio, services).
void InstallSystems(Engine& engine, const AppOptions& options);
// PNG of the last drawn frame; false (with an error line) when it cannot be written.
bool SaveScreenshot(Engine& engine, const std::string& path);

}  // namespace pel
