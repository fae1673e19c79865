#include "platform/core/store_file.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

#include <sqlite3.h>

#include "platform/core/clock.h"
#include "platform/core/escape.h"
#include "platform/core/log.h"
#include "platform/core/worker_pool.h"

namespace pel {

namespace fs = std::filesystem;

namespace {

// Opening may wait longer than a statement in play: it happens once, before the first frame.
constexpr int kOpenWaitMs = 2000;

// Files being opened ahead (StoreFile::OpenAhead), by path, until an Open takes them over.
struct Ahead {
    std::string file;
    std::unique_ptr<StoreFile> store = std::make_unique<StoreFile>();
    Job<void> opened;
};
std::mutex& AheadMutex() {
    static std::mutex m;
    return m;
}
// Never destroyed: a run that ends at once (process_end.h) leaves its files to the system.
std::vector<std::unique_ptr<Ahead>>& AheadList() {
    static auto* list = new std::vector<std::unique_ptr<Ahead>>;
    return *list;
}
std::unique_ptr<Ahead> TakeAhead(const std::string& file) {
    std::lock_guard<std::mutex> lock(AheadMutex());
    auto& list = AheadList();
    for (auto it = list.begin(); it != list.end(); ++it)
        if ((*it)->file == file) {
            std::unique_ptr<Ahead> a = std::move(*it);
            list.erase(it);
            return a;
        }
    return nullptr;
}
std::string StorePath(const std::string& dir, const StoreSchema& schema) {
    return (fs::path(dir) / schema.fileName).string();
}

bool Exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A path as an SQLite URI with `query`: the characters that URIs give a meaning escaped.
std::string FileUri(const std::string& path, const char* query) {
    std::error_code ec;
    fs::path abs = fs::absolute(path, ec);
    const std::string p = ec ? path : abs.lexically_normal().string();
    std::string uri = "file:";
    for (char c : p) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += kHex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + query;
}

// Failures that come from reaching a file that is there but cannot be written: reading it
// read-only may still work. A lock is not one of them (the holder may be writing).
bool CannotWrite(int sqliteError) {
    switch (sqliteError & 0xff) {
        case SQLITE_READONLY: case SQLITE_CANTOPEN: case SQLITE_PERM: case SQLITE_IOERR: case SQLITE_FULL:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

}  // namespace

StoreFile::~StoreFile() { Close(); }

void StoreFile::CloseDb() {
    for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
    statements_.clear();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void StoreFile::Close() {
    CloseDb();
    mode_ = Mode::Closed;
}

void StoreFile::SetLockWait(int ms) {
    if (db_) sqlite3_busy_timeout(db_, ms);
}

int StoreFile::TryOpen(const std::string& file, Access access, std::string& why) {
    CloseDb();
    const bool memory = file == ":memory:";
    uri_ = memory ? file
                  : FileUri(file, access == Access::Write      ? ""
                                  : access == Access::ReadOnly ? "?mode=ro"
                                                               // The folder allows no companion files: the
                                                               // main file alone, unlocked (a journal of a
                                                               // crashed writer is not read).
                                                               : "?mode=ro&immutable=1");
    int flags = SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    flags |= access == Access::Write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    auto fail = [&](int rc) {
        if (rc == SQLITE_OK) rc = SQLITE_ERROR;
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        CloseDb();
        return rc;
    };
    if (int rc = sqlite3_open_v2(uri_.c_str(), &db_, flags, nullptr); rc != SQLITE_OK)
        return fail(db_ ? sqlite3_extended_errcode(db_) : rc);
    sqlite3_busy_timeout(db_, kOpenWaitMs);
    // A file that the process may only read opens "read-write" as read-only without a word.
    if (access == Access::Write && sqlite3_db_readonly(db_, "main") == 1) {
        CloseDb();
        why = sqlite3_errstr(SQLITE_READONLY);
        return SQLITE_READONLY;
    }
    bool ok = true;
    if (access == Access::Write) {
        if (!memory) ok = Exec(db_, "PRAGMA journal_mode=WAL;") && Exec(db_, "PRAGMA synchronous=FULL;");
        ok = ok && Exec(db_, schema_.createTable);
    }
    // Reading the table proves the file is a database and not garbage; preparing the store's
    // statements proves the table has the shape they need.
    ok = ok && Exec(db_, "SELECT count(*) FROM " + schema_.table + ";");
    for (size_t i = 0; ok && i < schema_.statements.size(); ++i) {
        sqlite3_stmt* st = nullptr;
        ok = sqlite3_prepare_v3(db_, schema_.statements[i].c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) ==
             SQLITE_OK;
        if (ok) statements_.push_back(st);
    }
    if (!ok) return fail(sqlite3_extended_errcode(db_));
    sqlite3_busy_timeout(db_, kPlayWaitMs);
    return SQLITE_OK;
}

void StoreFile::OpenMemory() {
    std::string why;
    path_ = ":memory:";
    mode_ = TryOpen(path_, Access::Write, why) == SQLITE_OK ? Mode::Memory : Mode::Closed;
}

void StoreFile::OpenAhead(const std::string& dir, const StoreSchema& schema) {
#ifndef __EMSCRIPTEN__
    if (dir.empty()) return;
    auto a = std::make_unique<Ahead>();
    a->file = StorePath(dir, schema);
    std::lock_guard<std::mutex> lock(AheadMutex());
    for (const auto& other : AheadList())
        if (other->file == a->file) return;
    StoreFile* store = a->store.get();
    a->opened = WorkerPool::Shared().Submit([store, dir, schema] { store->OpenNow(dir, schema); });
    AheadList().push_back(std::move(a));
#else
    (void)dir;
    (void)schema;
#endif
}

void StoreFile::DropOpenedAhead() {
    std::vector<std::unique_ptr<Ahead>> dropped;
    {
        std::lock_guard<std::mutex> lock(AheadMutex());
        dropped.swap(AheadList());
    }
    for (auto& a : dropped) a->opened.Wait();  // then the store closes with it
}

size_t StoreFile::OpenedAhead() {
    std::lock_guard<std::mutex> lock(AheadMutex());
    return AheadList().size();
}

void StoreFile::TakeOver(StoreFile& other) {
    db_ = std::exchange(other.db_, nullptr);
    statements_ = std::move(other.statements_);
    other.statements_.clear();
    schema_ = other.schema_;
    mode_ = std::exchange(other.mode_, Mode::Closed);
    path_ = std::move(other.path_);
    uri_ = std::move(other.uri_);
}

void StoreFile::Open(const std::string& dir, const StoreSchema& schema) {
    if (!dir.empty())
        if (std::unique_ptr<Ahead> a = TakeAhead(StorePath(dir, schema))) {
            a->opened.Wait();
            Close();
            TakeOver(*a->store);
            return;
        }
    OpenNow(dir, schema);
}

void StoreFile::OpenNow(const std::string& dir, const StoreSchema& schema) {
    Close();
    schema_ = schema;
    if (dir.empty()) {
        OpenMemory();
        return;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    const std::string file = StorePath(dir, schema_);
    const std::string shown = EscapeControls(file);
    const std::string& what = schema_.what;
    std::string why;
    int rc = TryOpen(file, Access::Write, why);
    if (rc == SQLITE_OK) {
        path_ = file;
        mode_ = Mode::Writable;
        return;
    }
    if (IsDamagedStore(file, rc)) {
        auto aside = SetStoreAside(file);
        if (!aside) {
            Log::Error("{} {} is unreadable ({}) and cannot be moved aside; kept in memory only", what, shown, why);
            OpenMemory();
            return;
        }
        Log::Error("{} {} is unreadable ({}); moved aside to {}, starting afresh", what, shown, why,
                   EscapeControls(*aside));
        if (TryOpen(file, Access::Write, why) == SQLITE_OK) {
            path_ = file;
            mode_ = Mode::Writable;
            return;
        }
        Log::Error("{} {} cannot be made again ({}); kept in memory only", what, shown, why);
        OpenMemory();
        return;
    }
    if (CannotWrite(rc) && fs::is_regular_file(file, ec)) {
        std::string readWhy;
        int ro = TryOpen(file, Access::ReadOnly, readWhy);
        if (ro != SQLITE_OK && CannotWrite(ro)) ro = TryOpen(file, Access::Immutable, readWhy);
        if (ro == SQLITE_OK) {
            path_ = file;
            mode_ = Mode::ReadOnly;
            Log::Error("{} {} cannot be written ({}): its values are read, new ones are kept in memory for this run",
                       what, shown, why);
            return;
        }
    }
    // Out of reach rather than damaged: the file, if any, stays as it is for the next run.
    Log::Error("{} {} cannot be opened ({}); kept in memory only", what, shown, why);
    OpenMemory();
}

bool StoreFile::Check() const {
    if (!db_) return false;
    if (mode_ == Mode::Memory) return true;
    sqlite3* probe = nullptr;
    std::string uri = uri_;
    if (mode_ == Mode::Writable) uri = FileUri(path_, "?mode=ro");
    bool ok = sqlite3_open_v2(uri.c_str(), &probe, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK;
    ok = ok && Exec(probe, "SELECT count(*) FROM " + schema_.table + ";");
    sqlite3_close(probe);
    return ok;
}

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
