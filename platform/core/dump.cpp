/*
 * Turns the live scene into indented JSON text and can write it to a file. The walk starts at the
 * engine's root entities and recurses through living children, building one JSON object per
 * entity. Each living component describes itself to a sink that writes straight into its entity's
 * object, so component values and entity-level properties land there without a merge step.
 */
#include "platform/core/dump.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/escape.h"
#include "platform/core/log.h"
#include "platform/core/output_file.h"

namespace pel {

namespace {
using json = nlohmann::json;

// JSON has no NaN or infinity, so non-finite numbers are written as 0.
double Clean(double v) { return std::isfinite(v) ? v : 0.0; }
json Vec(glm::vec3 v) { return json::array({Clean(v.x), Clean(v.y), Clean(v.z)}); }

class JsonSink final : public FieldSink {
public:
    JsonSink(json& entity) : entity_(entity) {}
    // Indexing creates a null entry for the type, which turns into an object at the first field.
    // Components of the same type on one entity share that entry, so a later one overwrites fields
    // of the same name.
    void Begin(const std::string& type) { current_ = &entity_["fields"][type]; }
    void Field(std::string_view n, bool v) override { Put(n, v); }
    void Field(std::string_view n, int64_t v) override { Put(n, v); }
    void Field(std::string_view n, double v) override { Put(n, Clean(v)); }
    void Field(std::string_view n, std::string_view v) override { Put(n, std::string(v)); }
    void Field(std::string_view n, glm::vec2 v) override { Put(n, json::array({Clean(v.x), Clean(v.y)})); }
    void Field(std::string_view n, glm::vec3 v) override { Put(n, Vec(v)); }
    void Text(std::string_view t) override { entity_["text"] = std::string(t); }
    // An entity with two drawn parts (two renderers) reports the box round both.
    void ScreenRect(float x, float y, float w, float h) override {
        // Edges are merged, not sizes: a stored x 10, width 20 and a new x 25, width 15 give x 10,
        // width 30 (from 10 to 40).
        if (auto it = entity_.find("screenRect"); it != entity_.end()) {
            const json& r = *it;
            const double x0 = std::min<double>(x, r["x"]), y0 = std::min<double>(y, r["y"]);
            const double x1 = std::max<double>(x + w, r["x"].get<double>() + r["width"].get<double>());
            const double y1 = std::max<double>(y + h, r["y"].get<double>() + r["height"].get<double>());
            x = static_cast<float>(x0), y = static_cast<float>(y0);
            w = static_cast<float>(x1 - x0), h = static_cast<float>(y1 - y0);
        }
        entity_["screenRect"] = {{"x", Clean(x)}, {"y", Clean(y)}, {"width", Clean(w)}, {"height", Clean(h)}};
    }
    void Color(glm::vec4 c) override {
        entity_["color"] = json::array({Clean(c.r), Clean(c.g), Clean(c.b), Clean(c.a)});
    }

private:
    void Put(std::string_view n, json v) {
        if (current_) (*current_)[std::string(n)] = std::move(v);
    }
    json& entity_;
    // Points into the entity's own JSON, so Begin must run before each component's DumpFields.
    json* current_ = nullptr;
};

json DumpEntity(const Entity& e) {
    json j;
    j["name"] = e.Name();
    j["active"] = e.ActiveSelf();
    j["activeInHierarchy"] = e.ActiveInHierarchy();
    j["position"] = Vec(e.Transform().WorldPosition());
    // Scale is relative to the parent, while position is in world space.
    j["scale"] = Vec(e.Transform().LocalScale());
    j["components"] = json::array();
    JsonSink sink(j);
    for (auto& c : e.Components()) {
        if (!c->Alive()) continue;
        j["components"].push_back(c->TypeName());
        sink.Begin(c->TypeName());
        c->DumpFields(sink);
        // Still null means the component reported no fields; it stays listed under "components"
        // only.
        if (j["fields"][c->TypeName()].is_null()) j["fields"].erase(c->TypeName());
    }
    if (j.contains("fields") && j["fields"].empty()) j.erase("fields");
    json children = json::array();
    for (Entity* ch : e.Children())
        if (ch->Alive()) children.push_back(DumpEntity(*ch));
    if (!children.empty()) j["children"] = std::move(children);
    return j;
}
}  // namespace

std::string DumpSceneJson(Engine& engine) {
    json root;
    root["scene"] = {{"index", engine.ActiveSceneIndex()}, {"name", engine.ActiveSceneName()}};
    root["frame"] = engine.FrameIndex();
    root["timeScale"] = engine.GetTime().TimeScale();
    json list = json::array();
    for (Entity* e : engine.RootEntities()) list.push_back(DumpEntity(*e));
    root["entities"] = std::move(list);
    return root.dump(1);
}

// A failed write is logged and returned as false, with control characters in the path escaped for
// the log.
bool WriteSceneDump(Engine& engine, const std::string& path) {
    std::string error;
    if (!WriteWholeFile(path, DumpSceneJson(engine) + "\n", error)) {
        Log::Error("scene dump {} not written: {}", EscapeControls(path), error);
        return false;
    }
    return true;
}

}  // namespace pel
