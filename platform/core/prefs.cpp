/*
 * Keeps 32-bit integers by key in an SQLite table and holds back writes that the database refuses.
 * A write first flushes the waiting ones, then tries its own statement; if either fails, Keep
 * folds it into pending_, at most one entry per key. Reads lay pending_ over the stored row, so
 * callers see their own writes at once. RetryPending and later writes try the waiting entries
 * again, and Close makes the last attempt before it drops them.
 */
#include "platform/core/prefs.h"

#include <algorithm>
#include <limits>

#include <sqlite3.h>

#include "platform/core/data_sync.h"
#include "platform/core/escape.h"
#include "platform/core/log.h"

namespace pel {

namespace {

// These values pick a statement from the SQL list in Schema(), so both must keep the same order.
enum Statement : size_t { kGet, kSet, kRaise, kDelete };

const StoreSchema& Schema() {
    static const StoreSchema schema{
        "preference store",
        "prefs.db",
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);",
        "prefs",
        {
            "SELECT value FROM prefs WHERE key = ?1;",
            "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value;",
            // The larger value wins inside the database, whoever wrote last; a stored value that
            // does not read as a 32-bit integer (and so reads as the default) is replaced.
            "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
            "CASE WHEN typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647 "
            "THEN max(value, excluded.value) ELSE excluded.value END;",
            "DELETE FROM prefs WHERE key = ?1;",
        }};
    return schema;
}

// Spaces out the attempts of RetryPending only; a new write flushes the waiting ones without
// regard to it.
constexpr auto kRetryEvery = std::chrono::milliseconds(250);

void BindKey(sqlite3_stmt* st, std::string_view key) {
    // The view need not end in a null byte or outlive the call, so the length is passed and SQLite
    // takes its own copy.
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

}  // namespace

Prefs::~Prefs() { Close(); }

void Prefs::OpenAhead(const std::string& dir) { StoreFile::OpenAhead(dir, Schema()); }

bool Prefs::Open(const std::string& dir) {
    // Writes still waiting belong to the old file, so they are flushed there before another one is
    // opened.
    Close();
    file_.Open(dir, Schema());
    return IsOpen();
}

void Prefs::Close() {
    if (!pending_.empty()) {
        const std::string path = EscapeControls(file_.Path());
        if (file_.ReadOnly()) {
            std::string values;
            for (auto& [key, p] : pending_)
                values += (values.empty() ? "" : ", ") + EscapeControls(key) +
                          (p.kind == Kind::Delete ? " (deleted)" : " = " + std::to_string(p.value));
            Log::Error("preference store {} is read-only: {} of this run not stored", path, values);
        } else {
            // The lock wait for closing is set before the flush, as this is the last attempt.
            // FlushPending stops at the first failure, so what it leaves in pending_ is what gets
            // reported as lost.
            file_.SetLockWait(StoreFile::kExitWaitMs);
            FlushPending();
            for (auto& [key, p] : pending_)
                Log::Error("preference store {}: {} = {} could not be written before closing; it is lost", path,
                           EscapeControls(key), p.value);
        }
        pending_.clear();
    }
    file_.Close();
}

// Gives no value for a missing row, a failed read or a number outside 32 bits: 3000000000 is not
// cut down to fit, and GetInt then falls back to its default.
std::optional<int32_t> Prefs::ReadStored(std::string_view key) const {
    sqlite3_stmt* st = file_.Statement(kGet);
    if (!st) return std::nullopt;
    sqlite3_reset(st);
    BindKey(st, key);
    std::optional<int32_t> result;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const sqlite3_int64 v = sqlite3_column_int64(st, 0);
        if (sqlite3_column_type(st, 0) == SQLITE_INTEGER && v >= INT32_MIN && v <= INT32_MAX)
            result = static_cast<int32_t>(v);
    } else if (rc != SQLITE_DONE) {
        Log::Error("preference store read of {} failed: {}", EscapeControls(key), sqlite3_errmsg(file_.Db()));
    }
    // Ends the SELECT, which would otherwise keep its read lock on the database.
    sqlite3_reset(st);
    return result;
}

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) const {
    const std::optional<int32_t> stored = ReadStored(key);
    if (auto it = pending_.find(key); it != pending_.end()) {
        switch (it->second.kind) {
            case Kind::Set: return it->second.value;
            // A waiting raise has not met the stored value yet, so the maximum is taken here:
            // stored 50 with a raise to 30 reads 50, with a raise to 80 it reads 80.
            case Kind::Raise: return stored ? std::max(*stored, it->second.value) : it->second.value;
            case Kind::Delete: return defaultValue;
        }
    }
    return stored.value_or(defaultValue);
}

// Asks whether a row exists, not whether its value is usable, so a key can be present while GetInt
// returns the default for it.
bool Prefs::HasKey(std::string_view key) const {
    if (auto it = pending_.find(key); it != pending_.end()) return it->second.kind != Kind::Delete;
    sqlite3_stmt* st = file_.Statement(kGet);
    if (!st) return false;
    sqlite3_reset(st);
    BindKey(st, key);
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_reset(st);
    return found;
}

// Makes one attempt and leaves pending_ alone; `why` is changed only on failure, and callers rely
// on that for their preset reason.
bool Prefs::Write(std::string_view key, const Pending& write, std::string& why) {
    if (file_.ReadOnly()) {
        why = "the store is read-only";
        return false;
    }
    sqlite3_stmt* st = file_.Statement(write.kind == Kind::Set ? kSet : write.kind == Kind::Raise ? kRaise : kDelete);
    if (!st) {
        why = "the store is not open";
        return false;
    }
    sqlite3_reset(st);
    BindKey(st, key);
    // The DELETE statement has no second parameter.
    if (write.kind != Kind::Delete) sqlite3_bind_int64(st, 2, write.value);
    const bool done = sqlite3_step(st) == SQLITE_DONE;
    // Read before a later SQLite call can replace the message.
    if (!done) why = sqlite3_errmsg(file_.Db());
    sqlite3_reset(st);
    if (done) DataFolderWritten();
    return done;
}

// Only the first waiting write of a key is logged and moves the retry time; later ones are folded
// in silently. In a read-only store nothing is logged here, since Close lists the values.
void Prefs::Keep(std::string_view key, const Pending& write, const std::string& why) {
    auto it = pending_.find(key);
    if (it == pending_.end()) {
        pending_.emplace(std::string(key), write);
        if (!file_.ReadOnly()) {
            const std::string what = write.kind == Kind::Delete ? "the deletion of " + EscapeControls(key)
                                                                : EscapeControls(key) + " = " + std::to_string(write.value);
            Log::Error("preference store {}: {} not written ({}); kept in memory and written again later",
                       EscapeControls(file_.Path()), what, why);
        }
        nextRetry_ = std::chrono::steady_clock::now() + kRetryEvery;
        return;
    }
    // Two writes of one key folded into one that leaves the store as both in turn would.
    Pending& kept = it->second;
    if (write.kind != Kind::Raise) kept = write;
    else if (kept.kind == Kind::Delete) kept = {Kind::Set, write.value};
    else kept.value = std::max(kept.value, write.value);
}

// True means nothing is left waiting. It stops at the first failure, and entries written before
// that are already gone from pending_.
bool Prefs::FlushPending() {
    if (file_.ReadOnly()) return pending_.empty();
    while (!pending_.empty()) {
        auto it = pending_.begin();
        std::string why;
        if (!Write(it->first, it->second, why)) return false;
        Log::Info("preference store {}: {} written after all", EscapeControls(file_.Path()), EscapeControls(it->first));
        pending_.erase(it);
    }
    return true;
}

void Prefs::RetryPending() {
    if (pending_.empty()) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextRetry_) return;
    // Set before the attempt, so a failed flush also waits the full interval.
    nextRetry_ = now + kRetryEvery;
    FlushPending();
}

// Infinity means no retry is needed, and 0 that one is due now.
double Prefs::SecondsUntilRetry() const {
    if (pending_.empty()) return std::numeric_limits<double>::infinity();
    const auto left = nextRetry_ - std::chrono::steady_clock::now();
    return std::max(0.0, std::chrono::duration<double>(left).count());
}

void Prefs::SetInt(std::string_view key, int32_t value) {
    if (!IsOpen()) return;
    const Pending write{Kind::Set, value};
    std::string why = "earlier writes are still waiting";
    // Waiting writes go first: an older one for this key, flushed later, would overwrite the new
    // value. If the flush fails, Write is not called and `why` keeps its preset text.
    if (FlushPending() && Write(key, write, why)) return;
    Keep(key, write, why);
}

int32_t Prefs::RaiseInt(std::string_view key, int32_t value) {
    if (!IsOpen()) return value;
    const Pending write{Kind::Raise, value};
    std::string why = "earlier writes are still waiting";
    if (!(FlushPending() && Write(key, write, why))) Keep(key, write, why);
    // Returns the value that won, which may be larger than the one passed: raising a stored 50 to
    // 30 gives 50.
    return GetInt(key, value);
}

void Prefs::DeleteKey(std::string_view key) {
    if (!IsOpen()) return;
    const Pending write{Kind::Delete, 0};
    std::string why = "earlier writes are still waiting";
    if (FlushPending() && Write(key, write, why)) return;
    Keep(key, write, why);
}

// Deletes all the keys in one transaction or none of them. A key without a row still counts as
// deleted, and a failure is not queued for retry but returned to the caller.
bool Prefs::DeleteKeys(const std::vector<std::string>& keys) {
    if (!IsOpen()) return false;
    sqlite3* db = file_.Db();
    const std::string path = EscapeControls(file_.Path());
    // IMMEDIATE takes the write lock at once, so a busy database shows up before any key is
    // deleted.
    if (file_.ReadOnly() || sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error("preference store: cannot start clearing {} keys of {}: {}", keys.size(), path,
                   file_.ReadOnly() ? "the store is read-only" : sqlite3_errmsg(db));
        return false;
    }
    sqlite3_stmt* st = file_.Statement(kDelete);
    bool ok = st != nullptr;
    for (size_t i = 0; ok && i < keys.size(); ++i) {
        sqlite3_reset(st);
        BindKey(st, keys[i]);
        ok = sqlite3_step(st) == SQLITE_DONE;
        // Called with the number of keys handled so far, while the transaction is still open.
        if (ok && stepHook_) stepHook_(i + 1);
    }
    if (st) sqlite3_reset(st);
    if (ok && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK) {
        // Only after the commit, so a failed clear leaves the waiting writes in place; left here
        // after success, they would bring the keys back.
        for (const std::string& key : keys) pending_.erase(key);
        DataFolderWritten();
        return true;
    }
    // Logged before the rollback, which would replace the error message.
    Log::Error("preference store: clearing {} keys of {} failed, none cleared: {}", keys.size(), path, sqlite3_errmsg(db));
    sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
    return false;
}

void Prefs::DeleteAll() {
    // Dropped even when the store is closed or read-only; otherwise a later flush could write
    // cleared keys again.
    pending_.clear();
    if (!IsOpen() || file_.ReadOnly()) return;
    if (sqlite3_exec(file_.Db(), "DELETE FROM prefs;", nullptr, nullptr, nullptr) != SQLITE_OK)
        Log::Error("preference store {}: clearing it failed ({})", EscapeControls(file_.Path()),
                   sqlite3_errmsg(file_.Db()));
    else
        DataFolderWritten();
}

bool Prefs::Check() const { return file_.Check(); }

}  // namespace pel
