#pragma once
// The preference store: string key -> 32-bit integer, in SQLite (prefs.db in the data
// directory). Every write is committed before the call returns. A damaged file is set aside
// with an error line and play goes on with defaults; a file that cannot be reached (read-only,
// locked) is left untouched and values are kept in memory for the run.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace pel {

class Prefs {
public:
    Prefs() = default;
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Opens (or creates) `dir`/prefs.db. An empty dir keeps values in memory only.
    bool Open(const std::string& dir);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    const std::string& Path() const { return path_; }

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, int32_t value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    // Deletes every key of `keys` in one transaction: after a crash or a kill either all of
    // them are gone or none is. False (nothing deleted) when the store refused.
    bool DeleteKeys(const std::vector<std::string>& keys);
    void DeleteAll();
    // Called inside DeleteKeys after each key's delete, with the number deleted so far, before
    // the transaction commits (tests stop the process there).
    void SetTransactionStepHook(std::function<void(size_t deleted)> hook) { stepHook_ = std::move(hook); }
    // Reopens the file and reads one row: true when the store is healthy on disk.
    bool Check() const;

private:
    bool OpenFile(const std::string& file);
    bool Exec(const char* sql);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    std::string dir_;
    std::string path_;
    int lastError_ = 0;  // SQLite result code of the last failed OpenFile
    std::function<void(size_t)> stepHook_;
};

}  // namespace pel
