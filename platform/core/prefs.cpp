#include "platform/core/prefs.h"

#include <filesystem>
#include <system_error>

#include <sqlite3.h>

#include "platform/core/log.h"
#include "platform/core/store_file.h"

namespace pel {

namespace fs = std::filesystem;

Prefs::~Prefs() { Close(); }

void Prefs::Close() {
    if (get_) sqlite3_finalize(get_);
    if (set_) sqlite3_finalize(set_);
    get_ = set_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool Prefs::Exec(const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (err) sqlite3_free(err);
    return rc == SQLITE_OK;
}

bool Prefs::OpenFile(const std::string& file) {
    Close();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    lastError_ = SQLITE_OK;
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        lastError_ = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
        Close();
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    bool ok = true;
    if (file != ":memory:") {
        ok = Exec("PRAGMA journal_mode=WAL;") && Exec("PRAGMA synchronous=FULL;");
    }
    ok = ok && Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);");
    // Reading the table proves the file is a database and not garbage.
    ok = ok && Exec("SELECT count(*) FROM prefs;");
    ok = ok && sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1;", -1, &get_, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(db_,
        "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value;",
        -1, &set_, nullptr) == SQLITE_OK;
    if (!ok) {
        lastError_ = sqlite3_extended_errcode(db_);
        if (lastError_ == SQLITE_OK) lastError_ = SQLITE_ERROR;
        Close();
    }
    return ok;
}

bool Prefs::Open(const std::string& dir) {
    dir_ = dir;
    if (dir.empty()) {
        path_ = ":memory:";
        return OpenFile(path_);
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    path_ = (fs::path(dir) / "prefs.db").string();
    if (OpenFile(path_)) return true;
    const std::string why = sqlite3_errstr(lastError_);
    if (!IsDamagedStore(path_, lastError_)) {
        // Out of reach rather than damaged: the file, if any, stays as it is for the next run.
        Log::Error("cannot open preference store {} ({}); values are kept in memory only", path_, why);
        return OpenFile(":memory:");
    }
    auto aside = SetStoreAside(path_);
    if (!aside) {
        Log::Error("preference store {} is unreadable ({}) and cannot be moved aside; values are kept in memory only",
                   path_, why);
        return OpenFile(":memory:");
    }
    Log::Error("preference store {} is unreadable ({}); moved aside to {}, using defaults", path_, why, *aside);
    if (OpenFile(path_)) return true;
    Log::Error("cannot create preference store {}; values are kept in memory only", path_);
    return OpenFile(":memory:");
}

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) const {
    if (!get_) return defaultValue;
    sqlite3_reset(get_);
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int32_t result = defaultValue;
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) {
        sqlite3_int64 v = sqlite3_column_int64(get_, 0);
        if (v >= INT32_MIN && v <= INT32_MAX) result = static_cast<int32_t>(v);
    } else if (rc != SQLITE_DONE) {
        Log::Error("preference store read of {} failed: {}", key, sqlite3_errmsg(db_));
    }
    sqlite3_reset(get_);
    return result;
}

void Prefs::SetInt(std::string_view key, int32_t value) {
    if (!set_) return;
    sqlite3_reset(set_);
    sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(set_, 2, value);
    if (sqlite3_step(set_) != SQLITE_DONE)
        Log::Error("preference store write of {} failed: {}", key, sqlite3_errmsg(db_));
    sqlite3_reset(set_);
}

bool Prefs::HasKey(std::string_view key) const {
    if (!get_) return false;
    sqlite3_reset(get_);
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bool found = sqlite3_step(get_) == SQLITE_ROW;
    sqlite3_reset(get_);
    return found;
}

void Prefs::DeleteKey(std::string_view key) {
    if (!db_) return;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1;", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
    }
    sqlite3_finalize(st);
}

bool Prefs::DeleteKeys(const std::vector<std::string>& keys) {
    if (!db_) return false;
    if (!Exec("BEGIN IMMEDIATE;")) {
        Log::Error("preference store: cannot start clearing {} keys: {}", keys.size(), sqlite3_errmsg(db_));
        return false;
    }
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1;", -1, &st, nullptr) == SQLITE_OK;
    for (size_t i = 0; ok && i < keys.size(); ++i) {
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, keys[i].data(), static_cast<int>(keys[i].size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(st) == SQLITE_DONE;
        if (ok && stepHook_) stepHook_(i + 1);
    }
    sqlite3_finalize(st);
    if (ok && Exec("COMMIT;")) return true;
    Log::Error("preference store: clearing {} keys failed, none cleared: {}", keys.size(), sqlite3_errmsg(db_));
    Exec("ROLLBACK;");
    return false;
}

void Prefs::DeleteAll() {
    if (db_) Exec("DELETE FROM prefs;");
}

bool Prefs::Check() const {
    if (!db_) return false;
    if (path_ == ":memory:") return true;
    sqlite3* probe = nullptr;
    bool ok = sqlite3_open_v2(path_.c_str(), &probe, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_exec(probe, "SELECT count(*) FROM prefs;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(probe);
    return ok;
}

}  // namespace pel
