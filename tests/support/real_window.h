#pragma once
// The program in a real window, driven by real X input events from xdotool, as a player's
// mouse and keyboard would drive it. Each RealWindow has an X server of its own (Xvfb), so
// tests running at the same time never click into each other's windows. Positions are given
// as the program's --dump-scene reports them: pixels from the window's bottom-left.

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace pel::test {

class RealWindow {
public:
    // Xvfb and xdotool are there.
    static bool Available();

    RealWindow() = default;
    ~RealWindow();
    RealWindow(const RealWindow&) = delete;
    RealWindow& operator=(const RealWindow&) = delete;

    // Starts the built program windowed with `args` (give it --size, --frames and --dump-scene)
    // and waits until its window is up and stderr holds `readyLine`; started again when the X
    // server turned its connection away. False, with Error(), when that does not happen in time.
    bool Start(const std::vector<std::string>& args, const std::string& cwd, const std::string& readyLine);
    // A left click, or a key ("Escape"), on the window.
    void Click(glm::vec2 fromBottomLeft);
    void Key(const std::string& key);
    // The left button put down at a point (and held there), and let go.
    void Press(glm::vec2 fromBottomLeft);
    void Release();
    void KeyDown(const std::string& key);
    void KeyUp(const std::string& key);
    // Polls the program's log until `line` has been written `times` times.
    bool Logged(const std::string& line, int times = 1, double timeoutSeconds = 30.0) const;
    // Waits for the program to end by itself (its --frames); its exit status, or -1 after the
    // timeout (the program is then stopped).
    int Wait(double timeoutSeconds = 120.0);
    const std::string& Error() const { return error_; }
    std::string Stderr() const;

private:
    bool StartServer();
    // One start of the program on our server.
    bool Launch(const std::vector<std::string>& args, const std::string& cwd, const std::string& readyLine);
    std::string X(const std::string& command) const;  // an xdotool command line on our display

    int serverPid_ = -1;
    std::string display_;
    int pid_ = -1;
    std::string window_;
    int height_ = 0;
    std::string errPath_;
    std::string error_;
};

}  // namespace pel::test
