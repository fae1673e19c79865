#pragma once
// The data folder's files (preference and consent stores, analytics) are written by SQLite and
// plain appends, each write committed before the call returns. Where the folder is only a copy
// held by the platform, a committed write must also reach the platform's own store: in a
// browser the folder is mounted from IndexedDB and is written back to it after each write. On
// the desktop the files are the store and this does nothing.

namespace pel {

// Call after every committed write to a file of the data folder.
void DataFolderWritten();

}  // namespace pel
