#pragma once
// The player of tests/support/player.h on the engine in the test: the product's build list on
// the null backend, a virtual clock (1/60 s a frame), mouse and key events fed as the backend
// would feed them.

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/null_backend.h"
#include "platform/core/engine.h"
#include "tests/support/headless.h"
#include "tests/support/player.h"

namespace pel::test {

class HeadlessPlayer : public Player {
public:
    // Starts as the program would with `args` (its command line, without the data directory),
    // on a 540 x 960 screen like the desktop window's.
    explicit HeadlessPlayer(const std::vector<std::string>& args);
    ~HeadlessPlayer() override;

    nlohmann::json Scene() override;
    void Click(glm::vec2 at) override;
    void QuickClicks(glm::vec2 at, int count) override;
    void Drag(glm::vec2 from, glm::vec2 to, double holdSeconds) override;
    void Tap(Key key) override;
    void Wait(double seconds) override;
    double Now() override;
    std::string DataDir() override { return dir_.Path(); }
    glm::vec2 Screen() override { return glm::vec2(backend_.ScreenSize()); }
    std::string LogText() override;

    Engine& GetEngine() { return *engine_; }

private:
    void Queue(AppEvent::Type type, glm::vec2 at, Key key = Key::Space);
    void Frames(int n);

    TempDir dir_;
    NullBackend backend_{{540, 960}};
    std::unique_ptr<Engine> engine_;
};

}  // namespace pel::test
