#pragma once
// The store links of each store build. Only the Amazon build differs; the Google Play and
// China builds share the Google Play links.

#include "shell/shell_services.h"

namespace pel {

const char* RateUsLink(StoreBuild build);
const char* MoreGamesLink(StoreBuild build);

}  // namespace pel
