#pragma once
// The files of the SQLite stores (preferences, consent answers). A file that is there but is not
// a database, or is damaged, is moved aside so play starts afresh and the old bytes are kept for
// a look; a file that is only out of reach (read-only, locked, a directory that cannot be made)
// is left alone, so a player's records never vanish because of a passing fault.

#include <optional>
#include <string>

namespace pel {

// True when the file at `path` is there and `sqliteError` (the result code of the failed open)
// speaks of its contents (not a database, damaged, tables of another shape) rather than of
// reaching it (permissions, locks, a full disk, input/output errors).
bool IsDamagedStore(const std::string& path, int sqliteError);

// Renames `path` to `path.damaged-<unix seconds>` and removes its -wal and -shm companions.
// Returns the new name, or nothing when the file could not be renamed.
std::optional<std::string> SetStoreAside(const std::string& path);

}  // namespace pel
