#pragma once
// The files of the SQLite stores (preferences, consent answers), opened by one set of rules:
//
// - Writable when it can be: WAL journal, synchronous=FULL, the table made when missing.
// - A file that can only be read (a read-only file or folder, a full disk) is opened read-only
//   and its values are used; the store says so in one error line and keeps new values in memory.
// - A file that is there but is not a database, is damaged, or holds the store's table in
//   another shape (the store's statements do not prepare on it) is moved aside with an error
//   line naming both files, so play starts afresh and the old bytes are kept for a look.
// - A file that is only out of reach (locked by another program, a folder that cannot be made)
//   is left alone and the store runs in memory, so a player's records never vanish because of a
//   passing fault.
//
// Once open, every statement waits at most a few milliseconds for a lock another program holds
// (a frame must not stall); the stores keep what they could not write and try again later.

#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace pel {

// What one store keeps and how it speaks of itself in log lines.
struct StoreSchema {
    std::string what;                     // "preference store", "consent store"
    std::string fileName;                 // "prefs.db"
    std::string createTable;              // CREATE TABLE IF NOT EXISTS ...
    std::string table;                    // the table's name, to prove it is readable
    std::vector<std::string> statements;  // prepared at open; one that does not prepare means a foreign table
};

class StoreFile {
public:
    enum class Mode { Closed, Memory, Writable, ReadOnly };

    // How long a statement waits for another program's lock in play, and at exit.
    static constexpr int kPlayWaitMs = 4;
    static constexpr int kExitWaitMs = 1000;

    StoreFile() = default;
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // Opens `dir`/schema.fileName by the rules above; an empty dir keeps everything in memory.
    // Always ends open (in memory at worst). A file opened ahead (below) is taken over.
    void Open(const std::string& dir, const StoreSchema& schema);
    void Close();

    // Starts opening `dir`/schema.fileName on the worker pool, by the same rules, while the
    // program does something else (its window comes up). The next Open of that file in this
    // process takes it over, waiting for it when it is not done, so the store finds and says
    // exactly what an Open at that moment would have; only the time moved. A no-op for an empty
    // dir, for a file already being opened ahead, and in the browser (its files are the page's
    // thread's).
    static void OpenAhead(const std::string& dir, const StoreSchema& schema);
    // Closes what was opened ahead and not taken over (a run that ended before its stores).
    static void DropOpenedAhead();
    // How many files are open or being opened ahead, not taken over yet.
    static size_t OpenedAhead();

    Mode GetMode() const { return mode_; }
    bool ReadOnly() const { return mode_ == Mode::ReadOnly; }
    // The file, or ":memory:".
    const std::string& Path() const { return path_; }
    sqlite3* Db() const { return db_; }
    // The prepared statement `index` of the schema's list (reset before use by the caller).
    sqlite3_stmt* Statement(size_t index) const { return index < statements_.size() ? statements_[index] : nullptr; }
    // Milliseconds a statement may wait for a lock.
    void SetLockWait(int ms);
    // Opens the file again on its own, read-only, and reads the table: true when it is healthy.
    bool Check() const;

private:
    enum class Access { Write, ReadOnly, Immutable };
    // The SQLite result code of the failure, or SQLITE_OK; `why` says what went wrong.
    int TryOpen(const std::string& file, Access access, std::string& why);
    void OpenNow(const std::string& dir, const StoreSchema& schema);
    void OpenMemory();
    void CloseDb();
    // Takes `other`'s open file (and leaves it closed).
    void TakeOver(StoreFile& other);

    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
    StoreSchema schema_;
    Mode mode_ = Mode::Closed;
    std::string path_;
    std::string uri_;  // what was opened, as an SQLite URI
};

// True when the file at `path` is there and `sqliteError` (the result code of the failed open)
// speaks of its contents (not a database, damaged, tables of another shape) rather than of
// reaching it (permissions, locks, a full disk, input/output errors).
bool IsDamagedStore(const std::string& path, int sqliteError);

// Renames `path` to `path.damaged-<unix seconds>` and removes its -wal and -shm companions.
// Returns the new name, or nothing when the file could not be renamed.
std::optional<std::string> SetStoreAside(const std::string& path);

}  // namespace pel
