#pragma once
// Scene dumps (--dump-scene): components describe themselves through a FieldSink.
//
//     void DumpFields(FieldSink& out) const override {
//         out.Field("score", score);
//         out.Field("ChunkType", ChunkTypeName(ChunkType));   // enums by name
//     }
//
// Interface elements also report the entity-level `text`, `screenRect` and `color`; drawn
// world entities (renderers) report `screenRect` (their on-screen bounds through the main
// camera) and `color`.

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace pel {

class Engine;

class FieldSink {
public:
    virtual ~FieldSink() = default;
    virtual void Field(std::string_view name, bool value) = 0;
    virtual void Field(std::string_view name, int64_t value) = 0;
    virtual void Field(std::string_view name, double value) = 0;
    virtual void Field(std::string_view name, std::string_view value) = 0;
    virtual void Field(std::string_view name, glm::vec2 value) = 0;
    virtual void Field(std::string_view name, glm::vec3 value) = 0;
    void Field(std::string_view name, int value) { Field(name, static_cast<int64_t>(value)); }
    void Field(std::string_view name, unsigned value) { Field(name, static_cast<int64_t>(value)); }
    void Field(std::string_view name, float value) { Field(name, static_cast<double>(value)); }
    void Field(std::string_view name, const char* value) { Field(name, std::string_view(value)); }
    void Field(std::string_view name, const std::string& value) { Field(name, std::string_view(value)); }
    // Entity-level properties of interface elements and renderers.
    virtual void Text(std::string_view text) = 0;
    virtual void ScreenRect(float x, float y, float width, float height) = 0;
    virtual void Color(glm::vec4 rgba) = 0;
};

// The live scene as JSON: {"scene": {"index", "name"}, "frame", "timeScale", "entities": [...]}.
std::string DumpSceneJson(Engine& engine);
bool WriteSceneDump(Engine& engine, const std::string& path);

}  // namespace pel
