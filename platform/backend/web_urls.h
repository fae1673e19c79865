#pragma once
// Store links name the phone's store app (market://, amzn://). A browser has no such app, so the
// browser build opens the store's web page for the same item instead; other links pass as they are.

#include <string>

namespace pel {

std::string WebUrlOf(const std::string& url);

}  // namespace pel
