#pragma once
// The consent kit's stored answers: consent.db in the data directory, table
// consent(section TEXT PRIMARY KEY, state TEXT NOT NULL) with state 'yes' or 'no'; a section
// without a row is unanswered. Writes are committed before the call returns (WAL,
// synchronous=FULL). A damaged file is set aside with an error line and every section reads
// as unanswered, so the dialog asks again.

#include <string>

#include "platform/services/consent_kit.h"

struct sqlite3;

namespace pel {

class ConsentStore {
public:
    ConsentStore() = default;
    ~ConsentStore();
    ConsentStore(const ConsentStore&) = delete;
    ConsentStore& operator=(const ConsentStore&) = delete;

    // Opens (or creates) `dir`/consent.db; an empty dir keeps answers in memory.
    void Open(const std::string& dir);
    ConsentState Get(const std::string& section) const;
    void Set(const std::string& section, ConsentState state);
    const std::string& Path() const { return path_; }

private:
    bool OpenFile(const std::string& file);
    void Close();
    sqlite3* db_ = nullptr;
    std::string path_;
    int lastError_ = 0;  // SQLite result code of the last failed OpenFile
};

}  // namespace pel
