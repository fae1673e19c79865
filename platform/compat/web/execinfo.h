// <execinfo.h> for the browser build: a page has no way to walk its own stack from C, so no
// frames are reported (the soak watchdog then prints only its message).
#pragma once

static inline int backtrace(void** /*frames*/, int /*size*/) { return 0; }
static inline char** backtrace_symbols(void* const* /*frames*/, int /*size*/) { return 0; }
static inline void backtrace_symbols_fd(void* const* /*frames*/, int /*size*/, int /*fd*/) {}
