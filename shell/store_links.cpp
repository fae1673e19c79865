/*
 * Chooses each link by testing for Amazon alone, so any other StoreBuild value, including one
 * added later, gets the market links.
 */
#include "shell/store_links.h"

namespace pel {

const char* RateUsLink(StoreBuild build) {
    return build == StoreBuild::Amazon ? "amzn://apps/android?p=com.brintago.pelmorix"
                                       : "market://details?id=com.brintago.pelmorix";
}

const char* MoreGamesLink(StoreBuild build) {
    return build == StoreBuild::Amazon ? "amzn://apps/android?p=com.brintago.pelmorix&showAll=1"
                                       : "market://search?q=pub:Brintago";
}

}  // namespace pel
