// Watches an X screen while a program starts: runs the command given, reads the whole screen
// (MIT-SHM) about every 2 ms and prints, in milliseconds from the fork,
//
//     first_change settled exit changes reads
//
// `first_change`: the first moment the screen differs from how it was before the start (a
// window mapped, even black); `settled`: the last change before the screen stayed the same
// for the quiet span (--quiet MS, default 1500), when the program is ended (SIGTERM to its
// process group); `exit`: when the program exited by itself (-1 when it was ended);
// `changes`: how many reads differed from the one before. -1 for a time that never came (a
// screen still changing at --timeout MS, default 10000, never settled). Once the program has
// exited, changes (its window going away) no longer count. `reads`: screens read in all (the
// resolution of the times is the span divided by it).
// Used by scripts/measure-window for start-up beside other programs, measured the same way
// whatever they are made with. Not part of the product.
//
// Usage: screen_watch [--quiet MS] [--timeout MS] -- COMMAND [ARGS...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

struct ScreenReader {
    Display* display = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    size_t bytes = 0;

    bool Open() {
        display = XOpenDisplay(nullptr);
        if (!display || !XShmQueryExtension(display)) return false;
        const int screen = DefaultScreen(display);
        const int w = DisplayWidth(display, screen), h = DisplayHeight(display, screen);
        image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                                nullptr, &shm, w, h);
        if (!image) return false;
        bytes = static_cast<size_t>(image->bytes_per_line) * image->height;
        shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (shm.shmid < 0) return false;
        shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
        shm.readOnly = False;
        if (!XShmAttach(display, &shm)) return false;
        XSync(display, False);
        shmctl(shm.shmid, IPC_RMID, nullptr);  // goes when both sides detach
        return true;
    }
    bool Read(std::vector<char>& into) {
        if (!XShmGetImage(display, DefaultRootWindow(display), image, 0, 0, AllPlanes)) return false;
        into.assign(image->data, image->data + bytes);
        return true;
    }
    bool Differs(const std::vector<char>& from) const { return std::memcmp(image->data, from.data(), bytes) != 0; }
    bool Read() { return XShmGetImage(display, DefaultRootWindow(display), image, 0, 0, AllPlanes); }
    void Keep(std::vector<char>& into) const { std::memcpy(into.data(), image->data, bytes); }
};

}  // namespace

int main(int argc, char** argv) {
    double quietMs = 1500, timeoutMs = 10000;
    int i = 1;
    for (; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--quiet") && i + 1 < argc) quietMs = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--timeout") && i + 1 < argc) timeoutMs = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--")) { ++i; break; }
        else break;
    }
    if (i >= argc) {
        std::fprintf(stderr, "usage: screen_watch [--quiet MS] [--timeout MS] -- COMMAND [ARGS...]\n");
        return 2;
    }
    ScreenReader screen;
    if (!screen.Open()) {
        std::fprintf(stderr, "screen_watch: no X display with MIT-SHM\n");
        return 1;
    }
    std::vector<char> before, last;
    if (!screen.Read(before)) return 1;
    last = before;

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        execvp(argv[i], argv + i);
        std::perror("screen_watch: exec");
        _exit(127);
    }
    if (child < 0) return 1;
    setpgid(child, child);

    double first = -1, settled = -1, exitMs = -1;
    long changes = 0, reads = 0;
    bool running = true;
    for (;;) {
        const double now = MsSince(start);
        if (!screen.Read()) break;
        ++reads;
        if (running && screen.Differs(last)) {
            if (first < 0 && screen.Differs(before)) first = now;
            settled = now;
            ++changes;
            screen.Keep(last);
        }
        if (running) {
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child) {
                running = false;
                exitMs = MsSince(start);
            }
        }
        const bool quiet = first >= 0 && now - settled >= quietMs;
        if ((quiet && running) || !running) break;
        if (now > timeoutMs) {
            settled = -1;  // still changing: never settled
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (running) {
        kill(-child, SIGTERM);
        for (int k = 0; k < 200; ++k) {
            if (waitpid(child, nullptr, WNOHANG) == child) { running = false; break; }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (running) {
            kill(-child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
    std::printf("%.1f %.1f %.1f %ld %ld\n", first, settled, exitMs, changes, reads);
    XShmDetach(screen.display, &screen.shm);
    shmdt(screen.shm.shmaddr);
    XCloseDisplay(screen.display);
    return 0;
}
