#include "platform/backend/web_urls.h"

#include <string_view>

namespace pel {

namespace {
struct StorePrefix {
    std::string_view app;  // the store app's link up to its query
    std::string_view web;  // the store's web page for the same query
};
constexpr StorePrefix kStores[] = {
    {"market://details?", "https://play.google.com/store/apps/details?"},
    {"market://search?", "https://play.google.com/store/search?"},
    {"amzn://apps/android?", "https://www.amazon.com/gp/mas/dl/android?"},
};
}  // namespace

std::string WebUrlOf(const std::string& url) {
    for (const StorePrefix& s : kStores)
        if (std::string_view(url).substr(0, s.app.size()) == s.app)
            return std::string(s.web) + url.substr(s.app.size());
    return url;
}

}  // namespace pel
