#pragma once
// Scripted input (--input FILE): one event a line, "FRAME ACTION ARGS", '#' starts a comment.
//   press X Y | move X Y | release X Y | tap X Y (press on FRAME, release on the next)
//   keydown KEY | keyup KEY | key KEY (down on FRAME, up on the next)
// X and Y are pixels from the bottom-left or percentages of the screen ("50% 20%").
// Pointer events are touches with finger id 0, so they also drive the primary pointer.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/input.h"

namespace pel {

struct ScriptCoord {
    float value = 0.f;
    bool percent = false;
    float Resolve(int screen) const { return percent ? value / 100.f * static_cast<float>(screen) : value; }
};

struct ScriptEvent {
    enum class Action { Press, Move, Release, KeyDown, KeyUp };
    Action action = Action::Press;
    ScriptCoord x, y;
    Key key = Key::Space;
    int line = 0;
};

class InputScript {
public:
    // The last frame a script may name (and a run may be asked to reach): a million million
    // frames, over five centuries at 60 a second; a tap or key on it ends one frame later.
    static constexpr int64_t kMaxFrame = 1'000'000'000'000;
    // A script file larger than this is refused: no real script comes near it.
    static constexpr int64_t kMaxFileBytes = 64 << 20;

    // Parses the whole text; on a malformed line returns false and sets `error` to a message
    // naming the line (control bytes of the line escaped).
    bool Parse(const std::string& text, std::string& error);
    // Reads and parses a file. A directory, a device or a file over kMaxFileBytes is refused
    // (pipes are read, up to the same bound).
    bool Load(const std::string& path, std::string& error);
    // Feeds the events of `frame` into `input`.
    void Apply(int64_t frame, Input& input, glm::ivec2 screen) const;
    int64_t LastFrame() const { return events_.empty() ? -1 : events_.rbegin()->first; }
    size_t EventCount() const;

private:
    std::map<int64_t, std::vector<ScriptEvent>> events_;
};

}  // namespace pel
