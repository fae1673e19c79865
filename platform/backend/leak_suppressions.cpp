// LeakSanitizer builds only. SDL opens a D-Bus connection when it starts (for the screen
// saver and input methods) and libdbus keeps global allocations for the life of the process
// on purpose; they are not ours to free. Everything else stays leak-checked.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
