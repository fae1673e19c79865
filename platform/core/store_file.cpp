/*
 * Sorts a failed SQLite open into damage or a passing fault, and moves a damaged file out of the
 * way by renaming it.
 */
#include "platform/core/store_file.h"

#include <filesystem>
#include <system_error>

#include <sqlite3.h>

#include "platform/core/clock.h"

namespace pel {

namespace fs = std::filesystem;

bool IsDamagedStore(const std::string& path, int sqliteError) {
    // These say nothing about the bytes in the file: it could not be reached this time.
    switch (sqliteError & 0xff) {
    // The mask leaves the primary code of an extended one: 266 (SQLITE_IOERR_READ) becomes 10,
    // SQLITE_IOERR.
    case SQLITE_BUSY: case SQLITE_LOCKED: case SQLITE_READONLY: case SQLITE_CANTOPEN: case SQLITE_PERM:
    case SQLITE_IOERR: case SQLITE_FULL: case SQLITE_NOMEM: case SQLITE_AUTH: case SQLITE_OK:
        return false;
    default:
        break;
    }
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<std::string> SetStoreAside(const std::string& path) {
    std::error_code ec;
    std::string stamp = std::to_string(static_cast<long long>(UtcTime::SystemNow().ToUnixSeconds()));
    std::string aside = path + ".damaged-" + stamp;
    fs::rename(path, aside, ec);
    if (ec) return std::nullopt;
    // A leftover -wal could be taken for the log of a new database at this path. Errors here do
    // not change the result.
    for (const char* ext : {"-wal", "-shm"}) fs::remove(path + ext, ec);
    return aside;
}

}  // namespace pel
