#pragma once
// The consent kit's stored answers: consent.db in the data directory, table
// consent(section TEXT PRIMARY KEY, state TEXT NOT NULL) with state 'yes' or 'no'; a section
// without a row is unanswered. It opens by the same rules as the preference store
// (platform/core/store_file.h): a damaged file or a consent table of another shape is set aside
// with an error line and every section reads as unanswered, so the dialog asks again; a file that
// can only be read is read. Writes are committed before the call returns (WAL,
// synchronous=FULL) when they can be; an answer that cannot be written now is kept in memory
// for the run (an error line names the section) and written with the next answer or at exit.

#include <map>
#include <string>

#include "platform/core/store_file.h"
#include "platform/services/consent_kit.h"

namespace pel {

class ConsentStore {
public:
    ConsentStore() = default;
    ~ConsentStore();
    ConsentStore(const ConsentStore&) = delete;
    ConsentStore& operator=(const ConsentStore&) = delete;

    // Opens (or creates) `dir`/consent.db; an empty dir keeps answers in memory.
    void Open(const std::string& dir);
    // Starts opening `dir`/consent.db on the worker pool; the next Open of it takes that over
    // (StoreFile::OpenAhead).
    static void OpenAhead(const std::string& dir);
    ConsentState Get(const std::string& section) const;
    void Set(const std::string& section, ConsentState state);
    const std::string& Path() const { return file_.Path(); }
    bool ReadOnly() const { return file_.ReadOnly(); }
    // Answers kept in memory, not yet on disk.
    size_t PendingWrites() const { return pending_.size(); }

private:
    bool Write(const std::string& section, ConsentState state, std::string& why);
    bool FlushPending();
    void Close();

    StoreFile file_;
    std::map<std::string, ConsentState> pending_;
};

}  // namespace pel
