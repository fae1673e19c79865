// LeakSanitizer builds only. SDL opens a D-Bus connection when it starts (for the screen
// saver and input methods) and libdbus keeps global allocations for the life of the process
// on purpose; they are not ours to free. Everything else stays leak-checked.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
// The sanitizer's own record of each thread's dynamically loaded thread-local blocks (kept by
// catching __tls_get_addr) guesses a block's bounds from a header it assumes before a block at
// a page offset of 16; a block of the GL driver's or the mixer's that lands there by chance
// gives a range that is not memory, and the leak check at exit dies scanning it ("Tracer
// caught signal 11") after the test has passed. Without that record the blocks are still
// scanned: they are heap blocks reached from each thread's own vector of them.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
