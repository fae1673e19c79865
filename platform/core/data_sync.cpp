#include "platform/core/data_sync.h"

#ifdef __EMSCRIPTEN__
extern "C" void pelmorix_sync_data();  // web/pelmorix-library.js: the folder back to IndexedDB
#endif

namespace pel {

void DataFolderWritten() {
#ifdef __EMSCRIPTEN__
    pelmorix_sync_data();
#endif
}

}  // namespace pel
