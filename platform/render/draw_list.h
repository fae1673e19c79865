#pragma once
// One frame's drawing as a list of commands with copies of their geometry: what a device was
// asked to draw between BeginFrame and Present. Two lists compare equal when they would draw
// the same picture (same clear colour and output size, the same commands in the same order,
// each with its texture and that texture's content version, vertices, indices, colour, width
// and clip), so a device can keep the last shown frame and skip drawing an identical one.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/render/render_device.h"

namespace pel {

struct DrawCommand {
    enum class Kind : uint8_t { Triangles, Lines, Clip, NoClip };
    Kind kind = Kind::Triangles;
    TextureHandle texture = 0;
    uint64_t textureVersion = 0;  // the texture's content version (changes with its pixels)
    uint32_t first = 0;           // first vertex (Triangles) or point (Lines)
    uint32_t count = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;      // 0: plain triples of vertices
    glm::vec4 color{0.f};         // Lines
    float width = 0.f;            // Lines
    ClipRect clip{0, 0, 0, 0};    // Clip

    bool operator==(const DrawCommand&) const = default;
};

class DrawList {
public:
    void Begin(glm::vec4 clearColor, glm::ivec2 outputSize);
    void AddTriangles(TextureHandle texture, uint64_t textureVersion, const Vertex* vertices, int vertexCount,
                      const int* indices, int indexCount);
    void AddLines(const glm::vec2* points, int count, glm::vec4 color, float width);
    void AddClip(std::optional<ClipRect> clip);

    // Same picture: every command, its geometry and the frame's clear colour and size equal.
    bool operator==(const DrawList& other) const;
    // Whether any command draws `texture`.
    bool Uses(TextureHandle texture) const;
    // Where this frame differs from `before` when the two draw alike (the same clear colour,
    // output size and clips): the pixels, from the bottom-left and a pixel wider on each side,
    // that any command differing between the two covers in either; empty (0 x 0) when nothing
    // differs. With as many commands in both, command by command; when commands came or went,
    // everything between the longest run of equal commands at the start and the one at the end,
    // in either frame (with the same clips among them in both). Nothing when they do not draw
    // alike, so only a whole redraw will do.
    std::optional<ClipRect> ChangedArea(const DrawList& before) const;
    // The same as up to `most` boxes (empty when nothing on the screen differs): boxes that
    // touch are joined, then those whose joining adds the least. False when the frames do not
    // draw alike.
    bool ChangedAreas(const DrawList& before, std::vector<ClipRect>& areas, size_t most) const;

    // Bounding box of what a drawing command covers in pixels: min x, min y, max x, max y
    // (empty, max < min, for clips and empty geometry).
    glm::vec4 Bounds(const DrawCommand& c) const;

    glm::vec4 ClearColor() const { return clearColor_; }
    glm::ivec2 OutputSize() const { return outputSize_; }
    const std::vector<DrawCommand>& Commands() const { return commands_; }
    const Vertex* Vertices(const DrawCommand& c) const { return vertices_.data() + c.first; }
    const int* Indices(const DrawCommand& c) const { return c.indexCount ? indices_.data() + c.firstIndex : nullptr; }
    const glm::vec2* Points(const DrawCommand& c) const { return points_.data() + c.first; }

private:
    bool SameCommand(const DrawCommand& mine, const DrawList& other, const DrawCommand& theirs) const;

    glm::vec4 clearColor_{0.f};
    glm::ivec2 outputSize_{0};
    std::vector<DrawCommand> commands_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<glm::vec2> points_;
};

}  // namespace pel
