#pragma once
#include "app/app_options.h"

namespace pel {
// Runs the program with parsed options; returns the exit status.
int RunApp(const AppOptions& options);
}  // namespace pel
