/*
 * Keeps one yes or no per consent section in an SQLite table, and holds answers that could not be
 * written in pending_. Set writes the waiting answers before its own, and Get looks in pending_
 * before the table, so a newer answer hides the stored one. Close tries the waiting answers a last
 * time and logs those it has to drop.
 */
#include "platform/services/consent_store.h"

#include <sqlite3.h>

#include "platform/core/data_sync.h"
#include "platform/core/escape.h"
#include "platform/core/log.h"

namespace pel {

namespace {

// Positions in the statement list of Schema(); keep both in the same order.
enum Statement : size_t { kGet, kSet, kDelete };

const StoreSchema& Schema() {
    static const StoreSchema schema{
        "consent store",
        "consent.db",
        "CREATE TABLE IF NOT EXISTS consent(section TEXT PRIMARY KEY, state TEXT NOT NULL);",
        "consent",
        {
            "SELECT state FROM consent WHERE section = ?1;",
            "INSERT INTO consent(section, state) VALUES(?1, ?2) ON CONFLICT(section) DO UPDATE SET state = "
            "excluded.state;",
            "DELETE FROM consent WHERE section = ?1;",
        }};
    return schema;
}

const char* StateText(ConsentState s) { return s == ConsentState::Yes ? "yes" : "no"; }

}  // namespace

ConsentStore::~ConsentStore() { Close(); }

void ConsentStore::OpenAhead(const std::string& dir) { StoreFile::OpenAhead(dir, Schema()); }

void ConsentStore::Open(const std::string& dir) {
    // Closing first sends waiting answers to the old file, not to the one about to open.
    Close();
    file_.Open(dir, Schema());
}

void ConsentStore::Close() {
    if (!pending_.empty() && !file_.ReadOnly()) {
        // The last attempt uses the exit lock wait, as nothing retries after it.
        file_.SetLockWait(StoreFile::kExitWaitMs);
        FlushPending();
    }
    for (auto& [section, state] : pending_)
        Log::Error("consent store {}: the answer for {} could not be written; it is lost",
                   EscapeControls(file_.Path()), EscapeControls(section));
    pending_.clear();
    file_.Close();
}

ConsentState ConsentStore::Get(const std::string& section) const {
    if (auto it = pending_.find(section); it != pending_.end()) return it->second;
    sqlite3_stmt* st = file_.Statement(kGet);
    if (!st) return ConsentState::Unknown;
    // SQLite refuses to bind to a statement that was stepped and not reset.
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, section.c_str(), static_cast<int>(section.size()), SQLITE_TRANSIENT);
    ConsentState result = ConsentState::Unknown;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const std::string state = text ? text : "";
        // Other text leaves the result at Unknown, as a missing row does.
        if (state == "yes") result = ConsentState::Yes;
        else if (state == "no") result = ConsentState::No;
    } else if (rc != SQLITE_DONE) {
        Log::Error("consent store read of {} failed: {}", EscapeControls(section), sqlite3_errmsg(file_.Db()));
    }
    // Ends the read, so the cached statement does not keep its lock on the database.
    sqlite3_reset(st);
    return result;
}

bool ConsentStore::Write(const std::string& section, ConsentState state, std::string& why) {
    if (file_.ReadOnly()) {
        why = "the store is read-only";
        return false;
    }
    // Unknown is stored as the absence of a row; the delete has no second parameter to bind.
    sqlite3_stmt* st = file_.Statement(state == ConsentState::Unknown ? kDelete : kSet);
    if (!st) {
        why = "the store is not open";
        return false;
    }
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, section.c_str(), static_cast<int>(section.size()), SQLITE_TRANSIENT);
    if (state != ConsentState::Unknown) sqlite3_bind_text(st, 2, StateText(state), -1, SQLITE_STATIC);
    const bool done = sqlite3_step(st) == SQLITE_DONE;
    // Read before the reset and any further SQLite call can replace the message.
    if (!done) why = sqlite3_errmsg(file_.Db());
    sqlite3_reset(st);
    if (done) DataFolderWritten();
    return done;
}

bool ConsentStore::FlushPending() {
    if (file_.ReadOnly()) return pending_.empty();
    while (!pending_.empty()) {
        auto it = pending_.begin();
        std::string why;
        // Stops at the first failure; this answer and the rest stay waiting, since an entry is
        // erased only once written.
        if (!Write(it->first, it->second, why)) return false;
        pending_.erase(it);
    }
    return true;
}

void ConsentStore::Set(const std::string& section, ConsentState state) {
    if (!file_.Db()) return;
    std::string why = "earlier answers are still waiting";
    // The order matters: with an old "no" waiting and "yes" set now, "no" is written first and
    // "yes" over it. If the flush fails, Write is not tried and `why` keeps its first text.
    if (FlushPending() && Write(section, state, why)) return;
    const bool first = pending_.emplace(section, state).second;
    // emplace leaves an existing entry alone, so the newer answer is put in by hand.
    if (!first) pending_[section] = state;
    // Logged when a section starts waiting, not again for each later change while it waits.
    if (first && !file_.ReadOnly())
        Log::Error("consent store {}: the answer for {} not written ({}); kept in memory and written again later",
                   EscapeControls(file_.Path()), EscapeControls(section), why);
}

}  // namespace pel
