/*
 * Runs the real program as a child process on an X server of its own and plays it from outside:
 * input goes in as xdotool commands, state comes back as a JSON dump asked for with SIGUSR1. Start
 * brings up the server, launches the program until a window id turns up, then reads scenes until
 * frame 2 is reached. The input methods depend on that window id, the scene readers on the process
 * id. A pid_ above 0 means a child that still has to be waited for; whoever reaps it resets pid_
 * to -1, so a stale number is not signalled later.
 */
#include "test_paths.h"
#include "tests/support/window_player.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/run_program.h"

extern char** environ;

namespace pel::test {

namespace {
using Clock = std::chrono::steady_clock;

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// The shell that system() starts does the PATH lookup. The name goes in unquoted, so it has to be
// a plain word.
bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Waits up to `timeout` seconds for the child to end; its exit status, or -1 (still running or
// killed by a signal: `ended` tells).
int WaitChild(pid_t pid, double timeout, bool& ended) {
    const auto end = Clock::now() + std::chrono::duration<double>(timeout);
    for (;;) {
        int raw = 0;
        // With WNOHANG this gives 0 while the child runs, its pid once it has been reaped, and -1
        // on error. It comes before the clock is looked at, so a timeout of 0 still asks once and
        // works as a plain poll.
        const pid_t r = waitpid(pid, &raw, WNOHANG);
        if (r == pid) {
            ended = true;
            // An exit with 3 gives 3; a child killed by a signal gives -1 with `ended` true.
            return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        }
        // No such child, for instance one reaped earlier: counted as ended, so callers stop
        // waiting.
        if (r < 0) {
            ended = true;
            return -1;
        }
        if (Clock::now() > end) {
            ended = false;
            return -1;
        }
        Sleep(0.02);
    }
}

// The test run's environment with these names dropped and these entries added.
std::vector<std::string> Environment(const std::vector<std::string>& drop, const std::vector<std::string>& add) {
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool dropped = false;
        for (const auto& d : drop) dropped |= d == name;
        // An added entry pushes out the inherited one of the same name: with DISPLAY=:5 in `add`,
        // an inherited DISPLAY=:0 is left out.
        for (const auto& a : add) dropped |= a.substr(0, a.find('=')) == name;
        if (!dropped) out.push_back(entry);
    }
    out.insert(out.end(), add.begin(), add.end());
    return out;
}

// Starts a program without a shell, its two output streams going to files; the child's pid, or -1
// when it could not be started. The caller has to wait for the child.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& out,
            const std::string& err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC empties both files on every launch, so Stderr() shows the latest run and not an
    // earlier attempt.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> a, e;
    // These pointers lead into the caller's strings, which outlive the call. Both arrays must end
    // in a null pointer.
    for (auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    for (auto& s : env) e.push_back(const_cast<char*>(s.c_str()));
    e.push_back(nullptr);
    pid_t pid = -1;
    // The error comes back as the return value; errno is not the place to look.
    const int rc = posix_spawnp(&pid, a[0], &actions, nullptr, a.data(), e.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// What a shell command printed, and whether it succeeded.
bool Capture(const std::string& cmd, std::string& out) {
    out.clear();
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p) return false;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    // pclose gives the shell's wait status, 0 only for a normal exit with 0. Whatever was printed
    // stays in `out` even on failure.
    return pclose(p) == 0;
}
}  // namespace

bool WindowTestsPossible(std::string& why) {
    // The first missing program ends the search, so `why` names just one; it is left untouched
    // when both are there.
    for (const char* program : {"Xvfb", "xdotool"})
        if (!OnPath(program)) {
            why = std::string(program) + " is not installed (scripts/install-deps installs it)";
            return false;
        }
    return true;
}

// The X server ---------------------------------------------------------------------------------

XServer::~XServer() { Stop(); }

void XServer::Stop() {
    // Makes a second Stop harmless, such as the destructor's after an explicit one.
    if (pid_ <= 0) return;
    // SIGTERM first, so the server can remove its lock file and socket; SIGKILL follows only after
    // ten seconds without an exit.
    kill(pid_, SIGTERM);
    bool ended = false;
    WaitChild(pid_, 10.0, ended);
    if (!ended) {
        kill(pid_, SIGKILL);
        WaitChild(pid_, 10.0, ended);
    }
    pid_ = -1;
}

bool XServer::Start(std::string& error) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fds[2];
        // Plain pipe() sets no close-on-exec flag, so the write end survives execlp and Xvfb can
        // use it under the same number.
        if (pipe(fds) != 0) {
            error = "pipe failed";
            return false;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            // Reached only when execlp failed. _exit skips the exit handlers and stdio buffers
            // copied from the test process, which would otherwise run or be flushed twice.
            _exit(127);
        }
        // The parent has to drop its write end: while it is open, read() would not report end of
        // file if Xvfb died, and the loop below would run its full minute.
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            error = "fork failed";
            return false;
        }
        // Xvfb writes its display number once it takes connections; a loaded machine may take a
        // while.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        const auto end = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < end && number.find('\n') == std::string::npos) {
            // The 200 ms limit brings control back to the deadline check even when nothing
            // arrives.
            if (poll(&p, 1, 200) > 0) {
                char c[16];
                const ssize_t n = read(fds[0], c, sizeof c);
                // End of file or an error: Xvfb closed its end without finishing the line, so this
                // attempt has failed.
                if (n <= 0) break;
                number.append(c, static_cast<size_t>(n));
            }
        }
        close(fds[0]);
        // The number may arrive in pieces; only the newline proves it complete. "12\n" becomes
        // display ":12".
        if (number.find('\n') != std::string::npos) {
            pid_ = pid;
            display_ = ":" + number.substr(0, number.find('\n'));
            return true;
        }
        // A server that gave no number is killed and reaped here, before the next attempt, because
        // pid_ does not hold it and Stop would not find it.
        kill(pid, SIGKILL);
        bool ended = false;
        WaitChild(pid, 10.0, ended);
        error = "Xvfb did not come up";
    }
    return false;
}

// The program -------------------------------------------------------------------------------------

WindowPlayer::~WindowPlayer() {
    // This body runs before the members are destroyed, so the program ends while x_ and dir_ still
    // exist.
    if (pid_ > 0) Quit(30.0);
}

bool WindowPlayer::Launch(const std::vector<std::string>& args, const std::vector<std::string>& env,
                          std::string& error) {
    std::vector<std::string> argv{PELMORIX_BINARY, "--size", "540x960", "--data-dir", dir_.Path(), "--dump-scene",
                                  DumpPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    // X11 and its libraries keep allocations past shutdown that LeakSanitizer would report; the
    // same code runs leak-checked headless. Everything else the sanitizers find still ends the run.
    std::string asan = "detect_leaks=0";
    // For a flag given twice the sanitizer takes the later value, so the caller's options go first
    // and detect_leaks=0 wins: "verbosity=1" becomes "verbosity=1:detect_leaks=0".
    if (const char* a = std::getenv("ASAN_OPTIONS"); a && *a) asan = std::string(a) + ":" + asan;
    std::vector<std::string> add{"DISPLAY=" + x_.Display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                 "ASAN_OPTIONS=" + asan,
                                 // Store and policy links go nowhere.
                                 "BROWSER=true"};
    // The caller's entries replace the defaults above: BROWSER=false removes BROWSER=true. When
    // `env` repeats a name, its last entry counts.
    for (const auto& e : env) {
        const std::string name = e.substr(0, e.find('='));
        std::erase_if(add, [&](const std::string& a) { return a.substr(0, a.find('=')) == name; });
        add.push_back(e);
    }
    // The dropped names concern inherited entries only; `env` can still set them.
    pid_ = Spawn(argv, Environment({"WAYLAND_DISPLAY", "XAUTHORITY"}, add), dir_.Path() + "/out.txt",
                 dir_.Path() + "/err.txt");
    if (pid_ < 0) {
        error = "cannot start " + std::string(PELMORIX_BINARY);
        return false;
    }
    // Its window, found by its title on a server that has no other.
    const auto end = Clock::now() + std::chrono::seconds(90);
    while (Clock::now() < end) {
        bool ended = false;
        // Looked at on each round, so a program that dies at startup is reported at once and not
        // after 90 seconds.
        status_ = WaitChild(pid_, 0.0, ended);
        if (ended) {
            pid_ = -1;
            error = "the program ended (status " + std::to_string(status_) + "): " + Stderr();
            return false;
        }
        std::string out;
        if (Capture("DISPLAY=" + x_.Display() + " xdotool search --name '^Pelmorix$' 2>/dev/null", out) &&
            !out.empty()) {
            // xdotool prints one window id a line; the first is taken.
            window_ = out.substr(0, out.find('\n'));
            break;
        }
        Sleep(0.1);
    }
    // Relies on Start clearing window_ before each launch. The child is still running here and
    // pid_ still names it, so Quit or the destructor ends it.
    if (window_.empty()) {
        error = "no window came up";
        return false;
    }
    // Keys go to it whatever the pointer does (no window manager gives it the focus).
    Xdotool("windowfocus --sync " + window_);
    return true;
}

bool WindowPlayer::Start(const std::vector<std::string>& args, std::string& error, const std::vector<std::string>& env) {
    // A display name from an earlier Start means the server is kept for this run too.
    if (x_.Display().empty() && !x_.Start(error)) return false;
    for (int attempt = 0; attempt < 5; ++attempt) {
        window_.clear();
        if (Launch(args, env, error)) break;
        // A busy X server turns a connection away now and then: the program says it cannot
        // open a window and stops. Anything else is a real failure.
        if (error.find("cannot open a window") == std::string::npos) return false;
        Sleep(0.5);
    }
    if (window_.empty()) return false;
    // Zero for Now(): the moment the window was found, not the moment the program was launched.
    start_ = Clock::now();
    // The first frames drawn (the dump answers from the frame loop).
    nlohmann::json first = WaitFor([](const nlohmann::json& s) { return s.value("frame", -1) >= 2; },
                                   "the first frames", 90.0);
    // A scene without "frame", such as the empty object returned for an ended program, counts as
    // -1 and fails here.
    if (first.value("frame", -1) < 2) {
        error = "the program never answered: " + Stderr();
        return false;
    }
    return true;
}

// More than a query: it reaps an ended child, and then keeps the exit status for Quit and for
// failure messages.
bool WindowPlayer::Running() {
    if (pid_ <= 0) return false;
    bool ended = false;
    const int s = WaitChild(pid_, 0.0, ended);
    if (ended) {
        status_ = s;
        pid_ = -1;
    }
    return !ended;
}

int WindowPlayer::Quit(double timeout) {
    // Already reaped, by Running for example: the status stored then is the answer.
    if (pid_ <= 0) return status_;
    kill(pid_, SIGTERM);
    bool ended = false;
    status_ = WaitChild(pid_, timeout, ended);
    if (!ended) {
        kill(pid_, SIGKILL);
        WaitChild(pid_, 10.0, ended);
        status_ = -1;
    }
    pid_ = -1;
    return status_;
}

std::string WindowPlayer::Stderr() { return ReadFile(dir_.Path() + "/err.txt"); }

nlohmann::json WindowPlayer::FinalScene() {
    // The last argument turns exceptions off; text that is not JSON gives a value whose
    // is_discarded() is true.
    return nlohmann::json::parse(ReadFile(DumpPath()), nullptr, false);
}

bool WindowPlayer::Xdotool(const std::string& words) {
    const std::string cmd = "DISPLAY=" + x_.Display() + " xdotool " + words + " >/dev/null 2>&1";
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Each retry runs the whole command again from its first word. After the fifth failure the
        // test is marked failed but carries on.
        if (std::system(cmd.c_str()) == 0) return true;
        Sleep(0.2);
    }
    ADD_FAILURE() << "xdotool " << words << " kept failing";
    return false;
}

bool WindowPlayer::XdotoolOnce(const std::string& words) {
    return std::system(("DISPLAY=" + x_.Display() + " xdotool " + words + " >/dev/null 2>&1").c_str()) == 0;
}

nlohmann::json WindowPlayer::Scene() {
    nlohmann::json s = SceneIfRunning();
    if (s.empty()) ADD_FAILURE() << "no scene: the program is gone (status " << status_ << "): " << Stderr();
    return s;
}

nlohmann::json WindowPlayer::SceneIfRunning() {
    const std::string path = DumpPath();
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The old dump has to go before the request, or the loop below would take it for the new
        // one.
        std::filesystem::remove(path);
        if (!Running()) return nlohmann::json::object();
        // Only after Running() has confirmed a child: with pid_ at -1, kill would signal every
        // process this user may signal.
        kill(pid_, SIGUSR1);
        // Written at the end of the frame the request arrives in; a loaded machine may be slow.
        const auto end = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < end) {
            if (std::filesystem::exists(path)) {
                nlohmann::json j = nlohmann::json::parse(ReadFile(path), nullptr, false);
                // The file can be seen half written; it then does not parse and is read again on
                // the next round.
                if (!j.is_discarded()) return j;
            }
            if (!Running()) return nlohmann::json::object();
            Sleep(0.02);
        }
    }
    ADD_FAILURE() << "no scene dump came: " << Stderr();
    return nlohmann::json::object();
}

std::string WindowPlayer::Point(glm::vec2 at) const {
    const int x = static_cast<int>(std::floor(at.x));
    // Turns y over and keeps the point inside the window: y 100.5 gives 859, and y 0 gives 960,
    // clamped to the last row, 959.
    const int y = static_cast<int>(std::floor(960.f - at.y));
    return std::to_string(std::clamp(x, 0, 539)) + " " + std::to_string(std::clamp(y, 0, 959));
}

void WindowPlayer::Click(glm::vec2 at) {
    Xdotool("mousemove --window " + window_ + " " + Point(at) + " mousedown 1 sleep 0.06 mouseup 1");
}

void WindowPlayer::QuickClicks(glm::vec2 at, int count) {
    Xdotool("mousemove --window " + window_ + " " + Point(at) + " click --repeat " + std::to_string(count) +
            " --delay 120 1");
}

// The pointer moves in four equal steps, from x 100 to 300 by way of 150, 200 and 250. Everything
// is one xdotool command, so starting new processes does not stretch the gesture.
void WindowPlayer::Drag(glm::vec2 from, glm::vec2 to, double holdSeconds) {
    std::string words = "mousemove --window " + window_ + " " + Point(from) + " mousedown 1 sleep 0.04";
    for (int i = 1; i <= 4; ++i)
        words += " mousemove --window " + window_ + " " + Point(from + (to - from) * (static_cast<float>(i) / 4.f)) +
                 " sleep 0.02";
    char hold[32];
    std::snprintf(hold, sizeof hold, "%.3f", holdSeconds);
    Xdotool(words + " sleep " + hold + " mouseup 1");
}

std::string WindowPlayer::KeyName(Key key) {
    switch (key) {
        case Key::Space: return "space";
        case Key::Left: return "Left";
        case Key::Right: return "Right";
        case Key::Up: return "Up";
        case Key::Down: return "Down";
        case Key::A: return "a";
        case Key::D: return "d";
        case Key::W: return "w";
        case Key::S: return "s";
        case Key::Escape: return "Escape";
        case Key::Return: return "Return";
        // Not a key but the end of the list. With no default case, the compiler can warn when a
        // new key has no name here.
        case Key::Count: break;
    }
    return "space";
}

void WindowPlayer::Tap(Key key) {
    const std::string k = KeyName(key);
    // No window is named, so the key goes to whichever has the focus; Launch set it.
    Xdotool("keydown " + k + " sleep 0.06 keyup " + k);
}

void WindowPlayer::Wait(double seconds) { Sleep(seconds); }

double WindowPlayer::Now() { return std::chrono::duration<double>(Clock::now() - start_).count(); }

std::string WindowPlayer::LogText() { return ReadFile(dir_.Path() + "/pelmorix.log"); }

}  // namespace pel::test
