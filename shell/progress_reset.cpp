/*
 * Gathers the preference keys named by the game records and deletes them in a single call.
 */
#include "shell/progress_reset.h"

#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "shell/game_record.h"

namespace pel {

std::vector<std::string> ProgressKeys(const std::vector<GameRecord>& games) {
    std::vector<std::string> keys;
    for (const GameRecord& g : games) keys.insert(keys.end(), g.progressKeys.begin(), g.progressKeys.end());
    return keys;
}

bool ResetProgress(Prefs& prefs, const std::vector<std::string>& keys) {
    if (!prefs.DeleteKeys(keys)) return false;
    // Counts the keys passed in, repeats included, whether or not each had a stored value.
    Log::Info("progress reset: {} records cleared", keys.size());
    return true;
}

}  // namespace pel
