/*
 * Runs WebUrlOf over a table of links, each paired with the exact string it must return.
 */
#include "platform/backend/web_urls.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

TEST(WebUrls, StoreAppLinksBecomeTheStoresWebPagesForTheSameItem) {
    // The query must survive whole, as with "&showAll=1". The one-slash "market:/" row fails if
    // the scheme name alone is matched.
    struct Case {
        std::string app, web;
    } cases[] = {
        {"market://details?id=com.brintago.pelmorix", "https://play.google.com/store/apps/details?id=com.brintago.pelmorix"},
        {"market://search?q=pub:Brintago", "https://play.google.com/store/search?q=pub:Brintago"},
        {"amzn://apps/android?p=com.brintago.pelmorix&showAll=1",
         "https://www.amazon.com/gp/mas/dl/android?p=com.brintago.pelmorix&showAll=1"},
        // Web links and anything unknown pass unchanged.
        {"https://example.org/privacy", "https://example.org/privacy"},
        {"market:/details?id=x", "market:/details?id=x"},
        {"", ""},
    };
    // EXPECT lets later rows run after a mismatch; the streamed link tells which row failed.
    for (const Case& c : cases) EXPECT_EQ(WebUrlOf(c.app), c.web) << c.app;
}

}  // namespace
}  // namespace pel
