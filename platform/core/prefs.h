#pragma once
// The preference store: string key -> 32-bit integer, in SQLite (prefs.db in the data
// directory), opened by the rules of store_file.h (damaged or foreign files set aside, a file
// that can only be read is read).
//
// A write is committed before the call returns when it can be. One that cannot be made now
// (another program holds the write lock, the disk is full, the store is read-only) is kept in
// memory: reads see it at once, an error line names the key, and it is written again on the next
// write, every quarter second from the frame loop (`RetryPending`), and at exit. No call waits
// more than a few milliseconds for a lock, so a frame never stalls on the store.
//
// Best scores and "highest level" records go through `RaiseInt`: the larger of the stored and
// the new value is kept, in one statement, so two copies of the game on one data directory
// never lower each other's record. Values a game lowers on purpose use `SetInt`.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/store_file.h"

namespace pel {

class Prefs {
public:
    Prefs() = default;
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Opens (or creates) `dir`/prefs.db. An empty dir keeps values in memory only. True when a
    // store (a file or, failing that, memory) is open.
    bool Open(const std::string& dir);
    // Starts opening `dir`/prefs.db on the worker pool; the next Open of it takes that over
    // (StoreFile::OpenAhead).
    static void OpenAhead(const std::string& dir);
    // Tries the writes still kept in memory once more (waiting up to a second for a lock), names
    // any that are lost, and closes.
    void Close();
    bool IsOpen() const { return file_.Db() != nullptr; }
    bool ReadOnly() const { return file_.ReadOnly(); }
    const std::string& Path() const { return file_.Path(); }

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, int32_t value);
    // Stores `value` unless the store (or a write kept in memory) holds a larger one; returns the
    // value the key holds now.
    int32_t RaiseInt(std::string_view key, int32_t value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    // Deletes every key of `keys` in one transaction: after a crash or a kill either all of
    // them are gone or none is (and writes of them kept in memory go too). False (nothing
    // deleted) when the store refused: locked by another program, read-only.
    bool DeleteKeys(const std::vector<std::string>& keys);
    void DeleteAll();
    // Called inside DeleteKeys after each key's delete, with the number deleted so far, before
    // the transaction commits (tests stop the process there).
    void SetTransactionStepHook(std::function<void(size_t deleted)> hook) { stepHook_ = std::move(hook); }
    // Reopens the file and reads the table: true when the store is healthy on disk.
    bool Check() const;

    // Writes kept in memory, not yet on disk.
    size_t PendingWrites() const { return pending_.size(); }
    // Writes them again if a quarter second has passed since the last try (cheap otherwise).
    void RetryPending();
    // Real seconds until RetryPending writes again (0: at the next call; infinity: nothing kept).
    double SecondsUntilRetry() const;

private:
    enum class Kind { Set, Raise, Delete };
    struct Pending {
        Kind kind = Kind::Set;
        int32_t value = 0;
    };
    // The stored value, if the key has one that fits 32 bits.
    std::optional<int32_t> ReadStored(std::string_view key) const;
    // Runs one write; false (with `why`) when it could not be made now.
    bool Write(std::string_view key, const Pending& write, std::string& why);
    void Keep(std::string_view key, const Pending& write, const std::string& why);
    // Writes everything kept; stops at the first that fails. False when some are left.
    bool FlushPending();

    StoreFile file_;
    std::map<std::string, Pending, std::less<>> pending_;
    std::chrono::steady_clock::time_point nextRetry_{};
    std::function<void(size_t)> stepHook_;
};

}  // namespace pel
