/*
 * Looks entities up in a scene dump by a slash-separated path and builds the player's polling
 * waits on top of that. A wait reads the scene or the log, tests it, and lets the program run on
 * for 0.1 s before it reads again. Time comes from the player's own clock, so the same loops serve
 * real and virtual time. A wait that runs out records a non-fatal failure and returns, so callers
 * may get a scene without what they waited for.
 */
#include "tests/support/player.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace pel::test {

using json = nlohmann::json;

namespace {
// Empty parts are dropped: "/A//B/" gives {"A", "B"}, while "" and "/" give an empty vector, which
// must not reach Walk because it reads parts[i] unchecked.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream ss(path);
    for (std::string part; std::getline(ss, part, '/');)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// The first active entity named parts[i] in `list` (depth first), the rest of the path inside it.
const json* Walk(const json& list, const std::vector<std::string>& parts, size_t i) {
    if (!list.is_array()) return nullptr;
    for (const json& e : list) {
        // An inactive entity hides its whole subtree, and a missing flag counts as inactive.
        if (!e.value("activeInHierarchy", false)) continue;
        if (e.value("name", "") == parts[i]) {
            if (i + 1 == parts.size()) return &e;
            if (e.contains("children"))
                if (const json* found = Walk(e["children"], parts, i + 1)) return found;
        }
        // The index stays the same here, which is what lets a name match at any depth: for "B" in
        // A > B, A does not match and its children are searched for parts[0] again.
        if (e.contains("children"))
            if (const json* found = Walk(e["children"], parts, i)) return found;
    }
    return nullptr;
}

std::string Describe(const json& scene) {
    std::string name = scene.contains("scene") ? scene["scene"].value("name", "?") : "?";
    return "scene " + name + ", frame " + std::to_string(scene.value("frame", -1));
}
}  // namespace

// The result points into `scene`, so it is valid only as long as the caller keeps that scene
// unchanged.
const json* ActiveEntity(const json& scene, const std::string& path) {
    const std::vector<std::string> parts = Split(path);
    if (parts.empty() || !scene.contains("entities")) return nullptr;
    return Walk(scene["entities"], parts, 0);
}

json FieldAt(const json& scene, const std::string& path, const std::string& component, const std::string& field) {
    const json* e = ActiveEntity(scene, path);
    if (!e || !e->contains("fields") || !(*e)["fields"].contains(component)) return json();
    const json& c = (*e)["fields"][component];
    return c.contains(field) ? c[field] : json();
}

json Player::WaitFor(const std::function<bool(const json&)>& until, const std::string& what, double timeout) {
    const double end = Now() + timeout;
    json scene = Scene();
    while (!until(scene)) {
        // Checked only after `until` has failed, so even a zero timeout tests the scene once.
        if (Now() > end) {
            ADD_FAILURE() << "waited " << timeout << " s for " << what << "; " << Describe(scene);
            return scene;
        }
        Wait(0.1);
        scene = Scene();
    }
    return scene;
}

json Player::WaitForActive(const std::string& path, double timeout) {
    return WaitFor([&](const json& s) { return ActiveEntity(s, path) != nullptr; }, path + " to show", timeout);
}

json Player::WaitForGone(const std::string& path, double timeout) {
    // An entity that is still listed but inactive counts as gone.
    return WaitFor([&](const json& s) { return ActiveEntity(s, path) == nullptr; }, path + " to go", timeout);
}

json Player::WaitForScene(const std::string& name, double timeout) {
    return WaitFor([&](const json& s) { return s.contains("scene") && s["scene"].value("name", "") == name; },
                   "scene " + name, timeout);
}

json Player::ClickOn(const std::string& path, double timeout) {
    json scene = WaitForActive(path, timeout);
    // Looked up again in the returned scene, as the wait may have timed out.
    const json* e = ActiveEntity(scene, path);
    if (!e || !e->contains("screenRect")) {
        ADD_FAILURE() << "nothing to click at " << path << "; " << Describe(scene);
        return scene;
    }
    const json& r = (*e)["screenRect"];
    Click({static_cast<float>(r["x"].get<double>() + r["width"].get<double>() / 2),
           static_cast<float>(r["y"].get<double>() + r["height"].get<double>() / 2)});
    return scene;
}

std::vector<std::string> Player::AnalyticsEvents() {
    std::vector<std::string> events;
    std::ifstream f(DataDir() + "/analytics.jsonl");
    for (std::string line; std::getline(f, line);) {
        if (line.empty()) continue;
        // With exceptions off, a half-written last line comes back as discarded and is skipped.
        json j = json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.contains("event")) events.push_back(j["event"].get<std::string>());
    }
    return events;
}

int Player::LogLines(const std::string& fragment) {
    std::stringstream f(LogText());
    int n = 0;
    // Adds 0 or 1 a line, however often the fragment occurs in it.
    for (std::string line; std::getline(f, line);) n += line.find(fragment) != std::string::npos;
    return n;
}

void Player::WaitForLog(const std::string& fragment, double timeout) {
    const double end = Now() + timeout;
    while (LogLines(fragment) == 0) {
        if (Now() > end) {
            ADD_FAILURE() << "waited " << timeout << " s for the log line '" << fragment << "'";
            return;
        }
        Wait(0.1);
    }
}

}  // namespace pel::test
