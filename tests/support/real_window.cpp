/*
 * Runs the program on a virtual X server of its own and sends it input through xdotool commands.
 * Start brings up the server, then launches the program and polls until both its window id and the
 * ready line are there. The input methods rely on the display, window id and height stored on the
 * way, so they need a successful Start first. The program's stderr goes to a file, which the log
 * checks and error messages read back.
 */
#include "tests/support/real_window.h"

#include "test_paths.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <fmt/format.h>

#include "tests/support/run_program.h"

namespace pel::test {

namespace {
using Clock = std::chrono::steady_clock;

// Runs a command and returns its standard output.
std::string Output(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// For "--size 800x600" the text after the 'x' is "600", giving 600. A "--size" with no value after
// it is passed over by the loop's bound.
int HeightFromSize(const std::vector<std::string>& args) {
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--size") return std::atoi(args[i + 1].substr(args[i + 1].find('x') + 1).c_str());
    return 960;  // the default window
}
}  // namespace

bool RealWindow::Available() {
    return std::system("command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") == 0;
}

RealWindow::~RealWindow() {
    // The program goes first, then the server it is connected to. The test for a positive pid
    // matters: kill with -1 would signal every process the user may signal. Waiting afterwards
    // leaves no zombie behind.
    for (int* pid : {&pid_, &serverPid_})
        if (*pid > 0) {
            kill(*pid, SIGKILL);
            waitpid(*pid, nullptr, 0);
        }
    if (!errPath_.empty()) std::remove(errPath_.c_str());
}

bool RealWindow::StartServer() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    serverPid_ = fork();
    if (serverPid_ == 0) {
        close(fds[0]);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        // This end of the pipe stays open across exec, and Xvfb is told its number so that it can
        // write the display there.
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent must close its copy of the write end: otherwise the read below would block for
    // good, instead of seeing end of file, when Xvfb dies without writing.
    close(fds[1]);
    // The server writes its display number once it takes connections.
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return false;
    display_ = ":" + number;
    return true;
}

std::string RealWindow::X(const std::string& command) const {
    return fmt::format("DISPLAY={} xdotool {}", display_, command);
}

std::string RealWindow::Stderr() const { return errPath_.empty() ? "" : ReadFile(errPath_); }

bool RealWindow::Start(const std::vector<std::string>& args, const std::string& cwd, const std::string& readyLine) {
    height_ = HeightFromSize(args);
    if (!StartServer()) {
        error_ = "Xvfb did not start";
        return false;
    }
    errPath_ = fmt::format("{}/.window-{}.err", cwd, ::getpid());
    // Up to five launches on the same server. Launch puts the program's stderr into error_ when it
    // ends early, and that text decides whether another try is made.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (Launch(args, cwd, readyLine)) return true;
        // A busy X server turns a connection away now and then: the program says it cannot
        // open a window and stops. Anything else is a real failure.
        if (error_.find("cannot open a window") == std::string::npos) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return false;
}

bool RealWindow::Launch(const std::vector<std::string>& args, const std::string& cwd, const std::string& readyLine) {
    // An id left from an earlier attempt would pass for the new program's window.
    window_.clear();
    pid_ = fork();
    if (pid_ == 0) {
        if (chdir(cwd.c_str()) != 0) _exit(126);
        // Truncated on each launch, so a ready line from an earlier attempt cannot count.
        int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(err, 2);
        // A real window: not the dummy driver the rest of the tests ask for.
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // X11 keeps allocations past shutdown that LeakSanitizer would report (as in the
        // in-process window tests); the same code runs leak-checked headless.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        std::vector<char*> argv{const_cast<char*>(PELMORIX_BINARY)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(PELMORIX_BINARY, argv.data());
        _exit(127);
    }
    // Polls: a loaded machine may take a while to bring the window up.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
        // This call also reaps the program, after which its pid may be reused; -1 keeps the
        // destructor and Wait from touching it.
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            error_ = "the program ended before its window was up: " + Stderr();
            return false;
        }
        if (window_.empty()) {
            // xdotool prints one id per line, and the first is kept. Until a window shows, the
            // result is empty and the search is repeated.
            std::string ids = Output(X(fmt::format("search --onlyvisible --pid {} 2>/dev/null", pid_)));
            if (!ids.empty()) window_ = ids.substr(0, ids.find('\n'));
        }
        if (!window_.empty() && Stderr().find(readyLine) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // After a timeout pid_ stays set, so the destructor still ends the program.
    error_ = window_.empty() ? "no window appeared" : "never logged: " + readyLine;
    return false;
}

void RealWindow::Click(glm::vec2 p) {
    // X counts rows from the top: with a height of 600, y = 0 becomes row 599 and y = 599 becomes
    // row 0.
    const int x = static_cast<int>(p.x), y = height_ - 1 - static_cast<int>(p.y);
    std::system(X(fmt::format("mousemove --window {} {} {} click 1", window_, x, y)).c_str());
}

void RealWindow::Key(const std::string& key) {
    std::system(X(fmt::format("key --window {} {}", window_, key)).c_str());
}

void RealWindow::Press(glm::vec2 p) {
    const int x = static_cast<int>(p.x), y = height_ - 1 - static_cast<int>(p.y);
    std::system(X(fmt::format("mousemove --window {} {} {} mousedown 1", window_, x, y)).c_str());
}

// Names no window: the button is let go wherever the pointer is.
void RealWindow::Release() { std::system(X("mouseup 1").c_str()); }

void RealWindow::KeyDown(const std::string& key) {
    std::system(X(fmt::format("keydown --window {} {}", window_, key)).c_str());
}

void RealWindow::KeyUp(const std::string& key) {
    std::system(X(fmt::format("keyup --window {} {}", window_, key)).c_str());
}

bool RealWindow::Logged(const std::string& line, int times, double timeoutSeconds) const {
    const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<int64_t>(timeoutSeconds * 1000));
    while (Clock::now() < deadline) {
        const std::string err = Stderr();
        int n = 0;
        // Counts from the start of the current launch's log, so `times` is a total and includes
        // lines written before this call.
        for (size_t at = err.find(line); at != std::string::npos; at = err.find(line, at + 1)) ++n;
        if (n >= times) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

int RealWindow::Wait(double timeoutSeconds) {
    if (pid_ <= 0) return -1;
    const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<int64_t>(timeoutSeconds * 1000));
    int status = 0;
    while (Clock::now() < deadline) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The status can be collected only once, so a second Wait returns -1.
            pid_ = -1;
            // Death by a signal also gives -1, the same as a timeout.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return -1;
}

}  // namespace pel::test
