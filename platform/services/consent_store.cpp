/*
 * Keeps consent answers in an SQLite table, one row per answered section. Open tries the file in
 * the data directory and falls back to an in-memory database when the file cannot be used; Get and
 * Set then work the same way on whichever connection is open. OpenFile leaves either a usable
 * connection or a null db_, and with a null db_ Get answers Unknown and Set does nothing.
 */
#include "platform/services/consent_store.h"

#include <filesystem>

#include <sqlite3.h>

#include "platform/core/log.h"
#include "platform/core/store_file.h"

namespace pel {

namespace fs = std::filesystem;

namespace {
bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
}  // namespace

ConsentStore::~ConsentStore() { Close(); }

void ConsentStore::Close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// Also serves as the retry: it drops any earlier connection first. On failure the handle is closed
// before returning, so Open can move the file aside without this connection holding it.
bool ConsentStore::OpenFile(const std::string& file) {
    Close();
    lastError_ = SQLITE_OK;
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails, and that handle carries the
        // detailed code. It is null only when memory ran out.
        lastError_ = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
        Close();
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    bool ok = file == ":memory:" || (Exec(db_, "PRAGMA journal_mode=WAL;") && Exec(db_, "PRAGMA synchronous=FULL;"));
    ok = ok && Exec(db_, "CREATE TABLE IF NOT EXISTS consent(section TEXT PRIMARY KEY, state TEXT NOT NULL);");
    // CREATE TABLE IF NOT EXISTS passes on an existing table without reading its rows; the count
    // makes SQLite read the table, so damage there shows up now.
    ok = ok && Exec(db_, "SELECT count(*) FROM consent;");
    if (!ok) {
        // Must be read before Close, which discards the handle and its error.
        lastError_ = sqlite3_extended_errcode(db_);
        if (lastError_ == SQLITE_OK) lastError_ = SQLITE_ERROR;
        Close();
    }
    return ok;
}

void ConsentStore::Open(const std::string& dir) {
    if (dir.empty()) {
        path_ = ":memory:";
        OpenFile(path_);
        return;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    path_ = (fs::path(dir) / "consent.db").string();
    if (OpenFile(path_)) return;
    const std::string why = sqlite3_errstr(lastError_);
    // Only a damaged file may be moved. One that is merely locked or unreadable for now still
    // holds valid answers.
    if (!IsDamagedStore(path_, lastError_)) {
        // Out of reach rather than damaged: the stored answers stay for the next run.
        Log::Error("cannot open consent store {} ({}); answers are kept in memory only", path_, why);
        OpenFile(":memory:");
        return;
    }
    auto aside = SetStoreAside(path_);
    if (!aside) {
        Log::Error("consent store {} is unreadable ({}) and cannot be moved aside; answers are kept in memory only",
                   path_, why);
        OpenFile(":memory:");
        return;
    }
    Log::Error("consent store {} is unreadable ({}); moved aside to {}, consent will be asked again", path_, why,
               *aside);
    if (!OpenFile(path_)) {
        Log::Error("cannot create consent store {}; answers are kept in memory only", path_);
        OpenFile(":memory:");
    }
}

// Gives Unknown for a missing row, a failed query or a state text other than "yes" and "no".
ConsentState ConsentStore::Get(const std::string& section) const {
    if (!db_) return ConsentState::Unknown;
    sqlite3_stmt* st = nullptr;
    ConsentState result = ConsentState::Unknown;
    if (sqlite3_prepare_v2(db_, "SELECT state FROM consent WHERE section = ?1;", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, section.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            std::string state = text ? text : "";
            if (state == "yes") result = ConsentState::Yes;
            else if (state == "no") result = ConsentState::No;
        }
    }
    sqlite3_finalize(st);
    return result;
}

void ConsentStore::Set(const std::string& section, ConsentState state) {
    if (!db_) return;
    // Unknown is stored as the absence of a row, so setting it deletes. Its statement has no
    // second parameter, which is why the state is bound only for the other two.
    const char* sql = state == ConsentState::Unknown
        ? "DELETE FROM consent WHERE section = ?1;"
        : "INSERT INTO consent(section, state) VALUES(?1, ?2) ON CONFLICT(section) DO UPDATE SET state = excluded.state;";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, section.c_str(), -1, SQLITE_TRANSIENT);
        if (state != ConsentState::Unknown)
            sqlite3_bind_text(st, 2, state == ConsentState::Yes ? "yes" : "no", -1, SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_DONE)
            Log::Error("consent store write of {} failed: {}", section, sqlite3_errmsg(db_));
    }
    sqlite3_finalize(st);
}

}  // namespace pel
