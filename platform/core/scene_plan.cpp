/*
 * Keeps, per scene index, the sounds and art to prepare before a scene is shown, from a shipped
 * text file and from what earlier entries of the run recorded. Find merges the two, choosing
 * sounds and art separately and preferring the recorded ones; shipped art is rescaled when the
 * output has another size but the same shape. Parse and Format share one line format.
 */
#include "platform/core/scene_plan.h"

#include <cmath>
#include <sstream>

#include "platform/files/asset_files.h"

namespace pel {

namespace {

// The tolerance is relative: 540x960 against 1080x1920 gives a quotient of 1, while 540x960
// against 600x960 gives 0.9 and is refused. Refusing sides of zero or less also spares ScaledTo a
// division by zero.
bool SameShape(glm::ivec2 a, glm::ivec2 b) {
    if (a.x <= 0 || a.y <= 0 || b.x <= 0 || b.y <= 0) return false;
    const double ra = static_cast<double>(a.x) / a.y, rb = static_cast<double>(b.x) / b.y;
    return std::abs(ra / rb - 1.0) <= 0.02;
}

// stoi stops at the first character it cannot use, so the used counts are compared with the
// lengths to refuse trailing characters, as in 805x10b. It throws on missing digits or overflow,
// which also ends as false. On failure `size` may already be partly changed.
bool ReadSize(const std::string& word, glm::ivec2& size) {
    const size_t x = word.find('x');
    if (x == std::string::npos) return false;
    try {
        size_t used = 0;
        size.x = std::stoi(word.substr(0, x), &used);
        if (used != x) return false;
        size.y = std::stoi(word.substr(x + 1), &used);
        if (used != word.size() - x - 1) return false;
    } catch (...) {
        return false;
    }
    return size.x > 0 && size.y > 0;
}

void FormatPlan(std::ostringstream& out, int scene, const std::string& name, glm::ivec2 output,
                const std::vector<std::string>& sounds, const std::vector<PlannedArt>& art) {
    out << "scene " << scene << ' ' << name << ' ' << output.x << 'x' << output.y << '\n';
    for (const std::string& s : sounds) out << "sound " << s << '\n';
    for (const PlannedArt& a : art)
        out << "art " << (a.exact ? "exact " : "step ") << (a.exact ? 0 : a.step) << ' ' << a.size.x << 'x'
            << a.size.y << ' ' << a.pixelsPerUnit << ' ' << (a.repeat ? 1 : 0) << ' ' << a.path << '\n';
}

}  // namespace

// When it rescales, `out.name` is left alone and the caller sets it; on false `out` is untouched,
// which Find relies on.
bool ScenePlan::ScaledTo(glm::ivec2 to, ScenePlan& out) const {
    if (to == output) {
        out = *this;
        return true;
    }
    if (!SameShape(output, to)) return false;
    // From 540x960 to 1080x1920, f is 2 and its log2 is 1, so steps is 2: step 12 becomes 14 and
    // an 805x1024 raster 1610x2048.
    const double f = static_cast<double>(to.y) / output.y;
    // Size steps are 2^(1/2) apart.
    const int steps = static_cast<int>(std::lround(2.0 * std::log2(f)));
    out.output = to;
    out.sounds = sounds;
    out.art.clear();
    for (PlannedArt a : art) {
        // The lower bound of 1 keeps a tiny picture from rounding to an empty raster.
        a.size = glm::max(glm::ivec2(1), glm::ivec2(glm::round(glm::dvec2(a.size) * f)));
        if (!a.exact) a.step = std::max(0, a.step + steps);
        out.art.push_back(std::move(a));
    }
    return true;
}

const ScenePlan* ScenePlans::Find(int scene, std::string_view name, glm::ivec2 output) {
    ReadShipped();
    ScenePlan plan;
    bool any = false;
    if (auto it = shipped_.find(scene); it != shipped_.end() && it->second.name == name) {
        // In another shape the art sizes do not carry over, but sounds do not depend on the output
        // and are still used.
        if (it->second.ScaledTo(output, plan)) any = true;
        else plan.sounds = it->second.sounds, any = !plan.sounds.empty();
    }
    if (auto it = learnedSounds_.find(scene); it != learnedSounds_.end()) {
        plan.sounds = it->second.sounds;
        any = true;
    }
    // Learned art is not rescaled: at another output size the shipped art, if any, stays in the
    // plan.
    if (auto it = learnedArt_.find(scene); it != learnedArt_.end() && it->second.output == output) {
        plan.art = it->second.art;
        any = true;
    }
    if (!any) return nullptr;
    plan.name = std::string(name);
    plan.output = output;
    // The pointer stays valid across calls for other scenes, as map entries do not move, but the
    // next successful Find for this scene overwrites the plan.
    return &(scratch_[scene] = std::move(plan));
}

void ScenePlans::LearnSounds(int scene, std::string_view name, std::vector<std::string> sounds) {
    ScenePlan& p = learnedSounds_[scene];
    p.name = std::string(name);
    p.sounds = std::move(sounds);
}

void ScenePlans::LearnArt(int scene, std::string_view name, glm::ivec2 output, std::vector<PlannedArt> art) {
    ScenePlan& p = learnedArt_[scene];
    p.name = std::string(name);
    p.output = output;
    p.art = std::move(art);
}

bool ScenePlans::Parse(std::string_view text, std::string* error) {
    shipped_.clear();
    // Set here too, so that a later Find does not replace plans parsed from a given text with the
    // shipped file.
    readShipped_ = true;
    std::istringstream in{std::string(text)};
    std::string line;
    ScenePlan* current = nullptr;
    int number = 0;
    auto fail = [&](const char* why) {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "scene") {
            int index = -1;
            std::string name, size;
            glm::ivec2 output{0};
            if (!(words >> index >> name >> size) || index < 0 || !ReadSize(size, output))
                return fail("not 'scene INDEX NAME WxH'");
            // A second line for the same index starts its plan afresh instead of adding to it.
            current = &shipped_[index];
            *current = {};
            current->name = name;
            current->output = output;
        } else if (kind == "sound") {
            std::string name;
            if (!current || !(words >> name)) return fail("a sound outside a scene");
            current->sounds.push_back(name);
        } else if (kind == "art") {
            PlannedArt a;
            std::string how, size;
            int repeat = 0;
            if (!current || !(words >> how >> a.step >> size >> a.pixelsPerUnit >> repeat) ||
                (how != "step" && how != "exact") || !ReadSize(size, a.size) || !(a.pixelsPerUnit > 0.f))
                return fail("not 'art step|exact STEP WxH PPU REPEAT PATH'");
            // The path is the rest of the line, so it may contain spaces.
            std::getline(words >> std::ws, a.path);
            if (a.path.empty()) return fail("art without a path");
            a.exact = how == "exact";
            a.repeat = repeat != 0;
            current->art.push_back(std::move(a));
        } else {
            return fail("unknown line");
        }
    }
    return true;
}

void ScenePlans::ReadShipped() {
    if (readShipped_) return;
    // Set before the lookup, so a missing file is not searched for again on each Find.
    readShipped_ = true;
    const std::string file = ResolveAssetPath(kShippedFile);
    std::string text;
    if (!file.empty() && ReadFileBytes(file, text)) Parse(text);
}

std::string ScenePlans::Format() const {
    std::ostringstream out;
    // Serves as a sorted set: each index is written once, in ascending order.
    std::map<int, bool> scenes;
    for (const auto& [s, p] : shipped_) scenes[s] = true;
    for (const auto& [s, p] : learnedSounds_) scenes[s] = true;
    for (const auto& [s, p] : learnedArt_) scenes[s] = true;
    for (const auto& [scene, unused] : scenes) {
        const ScenePlan* shipped = shipped_.count(scene) ? &shipped_.at(scene) : nullptr;
        const ScenePlan* sounds = learnedSounds_.count(scene) ? &learnedSounds_.at(scene) : shipped;
        const ScenePlan* art = learnedArt_.count(scene) ? &learnedArt_.at(scene) : shipped;
        // Each index comes from one of the three maps, so if `art` is null the sounds were learned
        // and `sounds` is not null.
        const std::string& name = art ? art->name : sounds->name;
        // A plan learned with sounds only has no output size: it is written for no output.
        FormatPlan(out, scene, name, art ? art->output : glm::ivec2(1), sounds ? sounds->sounds : std::vector<std::string>{},
                   art ? art->art : std::vector<PlannedArt>{});
    }
    return out.str();
}

}  // namespace pel
