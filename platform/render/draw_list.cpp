#include "platform/render/draw_list.h"

#include <algorithm>
#include <cstring>

namespace pel {

namespace {
// Geometry is compared byte for byte: the vertex holds floats only, with no padding between.
static_assert(sizeof(Vertex) == 8 * sizeof(float));
static_assert(sizeof(glm::vec2) == 2 * sizeof(float));

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}
}  // namespace

void DrawList::Begin(glm::vec4 clearColor, glm::ivec2 outputSize) {
    clearColor_ = clearColor;
    outputSize_ = outputSize;
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    points_.clear();
}

void DrawList::AddTriangles(TextureHandle texture, uint64_t textureVersion, const Vertex* vertices, int vertexCount,
                            const int* indices, int indexCount) {
    if (!vertices || vertexCount <= 0) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Triangles;
    c.texture = texture;
    c.textureVersion = textureVersion;
    c.first = static_cast<uint32_t>(vertices_.size());
    c.count = static_cast<uint32_t>(vertexCount);
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    if (indices && indexCount > 0) {
        c.firstIndex = static_cast<uint32_t>(indices_.size());
        c.indexCount = static_cast<uint32_t>(indexCount);
        indices_.insert(indices_.end(), indices, indices + indexCount);
    }
    commands_.push_back(c);
}

void DrawList::AddLines(const glm::vec2* points, int count, glm::vec4 color, float width) {
    if (!points || count <= 0) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Lines;
    c.first = static_cast<uint32_t>(points_.size());
    c.count = static_cast<uint32_t>(count);
    c.color = color;
    c.width = width;
    points_.insert(points_.end(), points, points + count);
    commands_.push_back(c);
}

void DrawList::AddClip(std::optional<ClipRect> clip) {
    DrawCommand c;
    c.kind = clip ? DrawCommand::Kind::Clip : DrawCommand::Kind::NoClip;
    if (clip) c.clip = *clip;
    commands_.push_back(c);
}

bool DrawList::operator==(const DrawList& o) const {
    return clearColor_ == o.clearColor_ && outputSize_ == o.outputSize_ && commands_ == o.commands_ &&
           SameBytes(indices_, o.indices_) && SameBytes(vertices_, o.vertices_) && SameBytes(points_, o.points_);
}

bool DrawList::Uses(TextureHandle texture) const {
    return texture != 0 && std::any_of(commands_.begin(), commands_.end(), [&](const DrawCommand& c) {
               return c.kind == DrawCommand::Kind::Triangles && c.texture == texture;
           });
}

}  // namespace pel
