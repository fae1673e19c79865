#pragma once
// Starting over: every best score and level of every game, cleared from the preference store
// in one transaction. The player's sound and music switches, a chosen ball
// look and the consent answers (kept by the consent kit, not here) stay as they are.

#include <string>
#include <vector>

namespace pel {

class Prefs;
struct GameRecord;

// The keys a reset clears: every game's progressKeys (its bests, levels and a game in
// progress), in the records' order.
std::vector<std::string> ProgressKeys(const std::vector<GameRecord>& games);
// Clears them all or, when the store refuses, none (false, with an error line).
bool ResetProgress(Prefs& prefs, const std::vector<std::string>& keys);

}  // namespace pel
