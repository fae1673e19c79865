#pragma once
// The player of tests/support/player.h on the real program in a real window: an X server of
// its own (Xvfb, so no other test's window lies over it), the program started with SDL's X11
// video driver whatever the test run's environment says, real X input events (XTest, through
// `xdotool`), and the scene read from the `--dump-scene` file the program writes when it gets
// SIGUSR1 (and at exit).

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/headless.h"
#include "tests/support/player.h"

namespace pel::test {

// Whether real-window tests can run here (Xvfb and xdotool found); the reason when not.
bool WindowTestsPossible(std::string& why);

class XServer {
public:
    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    // Starts Xvfb on a display number it picks itself; false, with the reason, when it did not
    // come up.
    bool Start(std::string& error);
    void Stop();
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

class WindowPlayer : public Player {
public:
    WindowPlayer() = default;
    ~WindowPlayer() override;

    // Starts the program with `args` (beyond the window size, the data directory and the dump
    // file, which it always gets) and `env` ("NAME=VALUE", over the test run's environment),
    // and waits for its window and its first frame. A busy X server that refuses the program
    // now and then is tried again. False, with the reason, when it never came up. After the
    // program ended it may be started again, on the same X server and data directory.
    bool Start(const std::vector<std::string>& args, std::string& error, const std::vector<std::string>& env = {});
    // Asks the program to quit (SIGTERM, as a window manager closing it would) and waits for
    // it: its exit status, or -1 when it had to be killed.
    int Quit(double timeout = 60.0);
    bool Running();
    // What the program wrote on standard error.
    std::string Stderr();
    // The dump the program wrote as it quit.
    nlohmann::json FinalScene();
    // Runs `xdotool` with these words on this program's display (tried again on a busy server);
    // false when it kept failing.
    bool Xdotool(const std::string& words);
    // The same, once, with no test failure when it fails (the window may be gone).
    bool XdotoolOnce(const std::string& words);
    const std::string& Window() const { return window_; }

    nlohmann::json Scene() override;
    // The scene now, or an empty object (and no test failure) when the program has ended.
    nlohmann::json SceneIfRunning();
    void Click(glm::vec2 at) override;
    void QuickClicks(glm::vec2 at, int count) override;
    void Drag(glm::vec2 from, glm::vec2 to, double holdSeconds) override;
    void Tap(Key key) override;
    void Wait(double seconds) override;
    double Now() override;
    std::string DataDir() override { return dir_.Path(); }
    glm::vec2 Screen() override { return {540.f, 960.f}; }
    std::string LogText() override;
    // The X key name of a key ("Escape", "space", "a").
    static std::string KeyName(Key key);

private:
    bool Launch(const std::vector<std::string>& args, const std::vector<std::string>& env, std::string& error);
    std::string DumpPath() const { return dir_.Path() + "/scene.json"; }
    // Window points (y down) of a point in pixels from the bottom-left.
    std::string Point(glm::vec2 at) const;

    XServer x_;
    TempDir dir_;
    pid_t pid_ = -1;
    int status_ = -1;
    std::string window_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace pel::test
