/*
 * Parses a text of timed pointer and key events into a map keyed by frame number, and plays them
 * into an Input. Load refuses unsuitable files and passes the text to Parse, which stops at the
 * first malformed line and leaves no events behind. Apply looks up exactly the frame it is given
 * and keeps no position, so events of a frame the caller skips are not fed.
 */
#include "platform/input/input_script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/escape.h"
#include "platform/core/number_text.h"

namespace pel {

namespace {
// The percent sign is only noted here; the screen size comes in at Apply. "50%" is stored as 50
// with percent set, and a lone "%" is refused.
bool ParseCoord(const std::string& tok, ScriptCoord& out) {
    std::string s = tok;
    out.percent = false;
    if (!s.empty() && s.back() == '%') {
        out.percent = true;
        s.pop_back();
    }
    if (s.empty()) return false;
    return ParseDecimal(s, out.value);
}

bool ParseFrame(const std::string& tok, int64_t& out) {
    const char* b = tok.data();
    const char* e = tok.data() + tok.size();
    auto r = std::from_chars(b, e, out);
    // The whole token must be used up, so "12x" fails, and a number too large for the type fails
    // through the error code. `out` may have been written even when the result is false.
    return r.ec == std::errc() && r.ptr == e && out >= 0 && out <= InputScript::kMaxFrame;
}
}  // namespace

bool InputScript::Parse(const std::string& text, std::string& error) {
    events_.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // The comment is cut before splitting, so a line holding only a comment counts as empty,
        // and error messages show the line without it.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::istringstream ls(raw);
        std::vector<std::string> tok;
        for (std::string t; ls >> t;) tok.push_back(t);
        if (tok.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = "input script line " + std::to_string(lineNo) + ": " + EscapeControls(why) + ": " + EscapeControls(raw);
            events_.clear();
            return false;
        };
        int64_t frame = 0;
        if (!ParseFrame(tok[0], frame))
            return fail("frame must be a whole number from 0 to " + std::to_string(kMaxFrame));
        if (tok.size() < 2) return fail("missing action");
        const std::string& act = tok[1];
        if (act == "press" || act == "move" || act == "release" || act == "tap") {
            if (tok.size() != 4) return fail("'" + act + "' takes X Y");
            ScriptEvent ev;
            ev.line = lineNo;
            if (!ParseCoord(tok[2], ev.x) || !ParseCoord(tok[3], ev.y)) return fail("bad coordinate");
            // "10 tap 50% 20%" stores a press under frame 10 and a release under 11. Events of one
            // frame keep the order of the script's lines, so a "11 press" written above that tap
            // reaches Input while the finger is still down and acts as a move.
            if (act == "tap") {
                ev.action = ScriptEvent::Action::Press;
                events_[frame].push_back(ev);
                ev.action = ScriptEvent::Action::Release;
                events_[frame + 1].push_back(ev);
                continue;
            }
            ev.action = act == "press" ? ScriptEvent::Action::Press
                        : act == "move" ? ScriptEvent::Action::Move
                                        : ScriptEvent::Action::Release;
            events_[frame].push_back(ev);
        } else if (act == "keydown" || act == "keyup" || act == "key") {
            if (tok.size() != 3) return fail("'" + act + "' takes KEY");
            ScriptEvent ev;
            ev.line = lineNo;
            // Names must match exactly, including case: "Space" is known, "space" is not.
            if (!ParseKey(tok[2], ev.key)) return fail("unknown key '" + tok[2] + "'");
            if (act == "key") {
                ev.action = ScriptEvent::Action::KeyDown;
                events_[frame].push_back(ev);
                ev.action = ScriptEvent::Action::KeyUp;
                events_[frame + 1].push_back(ev);
                continue;
            }
            ev.action = act == "keydown" ? ScriptEvent::Action::KeyDown : ScriptEvent::Action::KeyUp;
            events_[frame].push_back(ev);
        } else {
            return fail("unknown action '" + act + "'");
        }
    }
    return true;
}

bool InputScript::Load(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    const std::string shown = EscapeControls(path);
    std::error_code ec;
    // With an error code this does not throw. A missing file passes the checks below and is
    // refused when opening fails.
    const fs::file_status st = fs::status(path, ec);
    auto refuse = [&](const std::string& why) {
        error = "input script " + shown + ": " + why;
        events_.clear();
        return false;
    };
    if (fs::is_directory(st)) return refuse("is a directory, not a file");
    if (fs::is_character_file(st) || fs::is_block_file(st)) return refuse("is a device, not a file");
    // Only a regular file has a size to check up front. If asking for it fails, the bounded read
    // below still applies the limit.
    if (fs::is_regular_file(st)) {
        const auto size = fs::file_size(path, ec);
        if (!ec && size > static_cast<uintmax_t>(kMaxFileBytes))
            return refuse("is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB");
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) return refuse("cannot be read");
    // Read with a bound: a pipe may never end.
    std::string text;
    char buffer[1 << 16];
    // The last block is usually short, which makes read fail though bytes arrived, hence the
    // gcount test. A file of 100,000 bytes comes as 65,536 and then 34,464.
    while (f.read(buffer, sizeof buffer) || f.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(f.gcount()));
        if (static_cast<int64_t>(text.size()) > kMaxFileBytes)
            return refuse("is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB");
    }
    // Reaching the end sets other flags than bad, so this catches only a real read error.
    if (f.bad()) return refuse("cannot be read");
    return Parse(text, error);
}

void InputScript::Apply(int64_t frame, Input& input, glm::ivec2 screen) const {
    auto it = events_.find(frame);
    if (it == events_.end()) return;
    for (const ScriptEvent& ev : it->second) {
        // Percentages follow the size passed for this frame: 50% of a width of 1280 is 640.
        glm::vec2 p{ev.x.Resolve(screen.x), ev.y.Resolve(screen.y)};
        switch (ev.action) {
            case ScriptEvent::Action::Press: input.TouchDown(0, p); break;
            case ScriptEvent::Action::Move: input.TouchMove(0, p); break;
            case ScriptEvent::Action::Release: input.TouchUp(0, p); break;
            case ScriptEvent::Action::KeyDown: input.KeyDown(ev.key); break;
            case ScriptEvent::Action::KeyUp: input.KeyUp(ev.key); break;
        }
    }
}

size_t InputScript::EventCount() const {
    size_t n = 0;
    // Counts stored events, not script lines, so a tap or key line adds two.
    for (auto& [f, v] : events_) n += v.size();
    return n;
}

}  // namespace pel
