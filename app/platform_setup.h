#pragma once
// Where a program run chooses its devices and plugs the engine's systems in.

#include <memory>
#include <string>

#include "app/app_options.h"
#include "platform/core/backend.h"

namespace pel {

class Engine;

// Windowed, headless or null, from the options.
std::unique_ptr<Backend> MakeBackend(const AppOptions& options);
// Systems and platform services every run has (rendering, interface, audio, services).
void InstallSystems(Engine& engine, const AppOptions& options);
// PNG of the last drawn frame; false (with an error line) when it cannot be written.
bool SaveScreenshot(Engine& engine, const std::string& path);

}  // namespace pel
