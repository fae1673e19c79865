/*
 * Reports a hang, a fatal signal or a sanitizer death as a failure line followed by the replay
 * command. The constructor fills one global state, installs the handlers and starts a polling
 * thread; the main thread then marks its frames in that state, which the handlers and the thread
 * read. When a frame overruns, the thread signals the main thread, whose handler prints its own
 * stack and exits. The frames have to run on the thread that built the watch, since that is the
 * one signalled.
 */
#include "tools/soak_watch.h"

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define PELMORIX_BACKTRACE 1
#endif
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

// Weak, so both addresses are null in a build without a sanitizer runtime; test them before
// calling.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

namespace pel {

namespace {

constexpr int kHangSignal = SIGUSR2;
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// Everything the handlers read, in fixed buffers (signal handlers may not allocate).
struct WatchState {
    char prefix[256] = {};
    char replay[2048] = {};
    char scene[128] = {};
    char reason[160] = {};
    std::atomic<int64_t> frame{-1};
    std::atomic<int64_t> frameStartNs{0};
    std::atomic<bool> inFrame{false};
    // Set by the first report; later ones print nothing.
    std::atomic<bool> printed{false};
    std::atomic<bool> active{false};
    double timeoutSeconds = 30.0;
    pthread_t mainThread{};
};
WatchState gState;

// strncpy leaves no terminator when the text fills the buffer, so the last byte is set by hand and
// longer text is cut.
void Copy(char* out, size_t size, const char* text) {
    std::strncpy(out, text, size - 1);
    out[size - 1] = '\0';
}

// write may take part of the text, so the loop goes on from where it stopped and gives up on an
// error.
void Put(const char* text) {
    size_t n = std::strlen(text);
    while (n > 0) {
        ssize_t w = ::write(STDERR_FILENO, text, n);
        if (w <= 0) return;
        text += w;
        n -= static_cast<size_t>(w);
    }
}

void PutNumber(int64_t v) {
    char buf[24];
    int i = 0;
    bool negative = v < 0;
    // Negating the smallest int64_t would overflow, so one is added before the negation and again
    // after it, unsigned: -1 gives 0, then 1.
    uint64_t u = negative ? static_cast<uint64_t>(-(v + 1)) + 1 : static_cast<uint64_t>(v);
    do {
        // Digits come out lowest first, with the sign last; the copy below reverses them.
        buf[i++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u > 0 && i < 22);
    if (negative) buf[i++] = '-';
    char out[24];
    for (int k = 0; k < i; ++k) out[k] = buf[i - 1 - k];
    out[i] = '\0';
    Put(out);
}

// Async-signal-safe: fixed buffers and write(2) only.
void PrintFailure(const char* reason) {
    if (gState.printed.exchange(true)) return;
    Put(gState.prefix);
    Put(" frame ");
    PutNumber(gState.frame.load());
    Put(" (scene ");
    Put(gState.scene);
    Put("): ");
    Put(reason);
    Put("\n");
    Put(gState.replay);
    Put("\n");
}

void PrintStack() {
    if (__sanitizer_print_stack_trace) {
        __sanitizer_print_stack_trace();
        return;
    }
#ifdef PELMORIX_BACKTRACE
    void* frames[64];
    int n = backtrace(frames, 64);
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
#else
    Put("(no stack: this C library cannot print one)\n");
#endif
}

void OnCrash(int sig) {
    const char* name = sig == SIGSEGV ? "crashed (SIGSEGV)"
                       : sig == SIGBUS ? "crashed (SIGBUS)"
                       : sig == SIGFPE ? "crashed (SIGFPE)"
                       : sig == SIGILL ? "crashed (SIGILL)"
                       : sig == SIGABRT ? "aborted (SIGABRT)"
                                        : "crashed";
    PrintFailure(name);
    PrintStack();
    // SA_RESETHAND put the default action back: dying by the same signal keeps the status honest.
    ::raise(sig);
}

void OnHang(int) {
    PrintFailure(gState.reason);
    PrintStack();
    ::_exit(1);
}

void OnSanitizerDeath() { PrintFailure("sanitizer report above"); }

// OnCrash needs SA_RESETHAND and SA_NODEFER together: the first restores the default action, the
// second leaves the signal unblocked, so the raise inside the handler ends the process at once.
void Install(int sig, void (*handler)(int), int flags) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    sigaction(sig, &sa, nullptr);
}

int64_t NowNs() {
    // The steady clock does not jump when the system time is changed, so a frame's age stays
    // right.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The watchdog thread: its own thread, not a job of the worker pool, as it must run when the
// main thread and every worker are stuck, and would hold a worker for the whole run.
std::mutex gMutex;
std::condition_variable gWake;
bool gStop = false;
std::thread gThread;

void Watchdog() {
    std::unique_lock lock(gMutex);
    while (!gStop) {
        // Waiting releases the lock and wakes at least about every 100 ms, so an overrun is
        // noticed roughly that long after the limit. An early wake does no harm, as all conditions
        // are checked again.
        gWake.wait_for(lock, std::chrono::milliseconds(100));
        if (gStop || !gState.inFrame.load()) continue;
        const double took = static_cast<double>(NowNs() - gState.frameStartNs.load()) * 1e-9;
        if (took < gState.timeoutSeconds) continue;
        // Filled in before the signal is sent, because OnHang prints it.
        std::snprintf(gState.reason, sizeof gState.reason, "the frame did not finish within %g s",
                      gState.timeoutSeconds);
        // The stack of the stuck frame is the main thread's: let it print it and exit.
        pthread_kill(gState.mainThread, kHangSignal);
        // Gives the main thread ten seconds to print and exit the process. If it has not by then,
        // this thread reports without a stack and exits itself.
        gWake.wait_for(lock, std::chrono::seconds(10));
        PrintFailure(gState.reason);
        ::_exit(1);
    }
}

}  // namespace

SoakWatch::SoakWatch(const std::string& prefix, const std::string& replay, double frameTimeoutSeconds) {
    Copy(gState.prefix, sizeof gState.prefix, prefix.c_str());
    Copy(gState.replay, sizeof gState.replay, replay.c_str());
    Copy(gState.scene, sizeof gState.scene, "?");
    gState.frame = -1;
    gState.inFrame = false;
    gState.printed = false;
    gState.timeoutSeconds = frameTimeoutSeconds;
    gState.mainThread = pthread_self();
    gState.active = true;
    const bool sanitized = __sanitizer_set_death_callback != nullptr;
    if (sanitized) {
        __sanitizer_set_death_callback(&OnSanitizerDeath);
    } else {
        // Sanitizer builds report these themselves (and the death callback names the frame).
        for (int sig : kCrashSignals) Install(sig, &OnCrash, SA_RESETHAND | SA_NODEFER);
    }
    Install(SIGABRT, &OnCrash, SA_RESETHAND | SA_NODEFER);
    Install(kHangSignal, &OnHang, 0);
    // Cleared before the thread exists, so a second watch after an earlier one does not stop at
    // once.
    gStop = false;
    gThread = std::thread(Watchdog);
}

SoakWatch::~SoakWatch() {
    {
        // The lock is dropped at the end of this block; holding it through the join would
        // deadlock, as the watchdog needs it to return from its wait.
        std::lock_guard lock(gMutex);
        gStop = true;
    }
    gWake.notify_all();
    if (gThread.joinable()) gThread.join();
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
    else
        for (int sig : kCrashSignals) Install(sig, SIG_DFL, 0);
    Install(SIGABRT, SIG_DFL, 0);
    Install(kHangSignal, SIG_DFL, 0);
    gState.active = false;
}

void SoakWatch::BeginFrame(int64_t frame) {
    gState.frame = frame;
    // Stored before inFrame is raised: a watchdog that sees the flag then reads this frame's start
    // and not the previous one's.
    gState.frameStartNs = NowNs();
    gState.inFrame = true;
}

void SoakWatch::EndFrame() { gState.inFrame = false; }

void SoakWatch::SetScene(const std::string& name) { Copy(gState.scene, sizeof gState.scene, name.c_str()); }

}  // namespace pel
