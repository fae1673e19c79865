/*
 * Collects vertices and indices until the texture changes, the buffer is full or the caller
 * flushes. The last batch stays in the buffers until Flush is called, so a frame must end with it.
 */
#include "platform/render/draw_batch.h"

namespace pel {

namespace {
constexpr size_t kMaxVertices = 16384;
}

void DrawBatch::Switch(TextureHandle texture) {
    // Tested before appending, so a batch can pass the limit by a few vertices: 16383 plus a quad
    // makes 16387.
    if (texture != texture_ || vertices_.size() >= kMaxVertices) {
        Flush();
        texture_ = texture;
    }
}

void DrawBatch::Quad(TextureHandle texture, const glm::vec2 corners[4], const glm::vec2 uvs[4], glm::vec4 color) {
    Switch(texture);
    // Taken after Switch, because a flush there empties the buffer and restarts the indices at 0.
    int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], color, uvs[i]});
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
}

void DrawBatch::Triangle(TextureHandle texture, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color) {
    Switch(texture);
    int base = static_cast<int>(vertices_.size());
    vertices_.push_back({a, color, {0.f, 0.f}});
    vertices_.push_back({b, color, {0.f, 0.f}});
    vertices_.push_back({c, color, {0.f, 0.f}});
    for (int k : {0, 1, 2}) indices_.push_back(base + k);
}

void DrawBatch::Flush() {
    if (device_ && !vertices_.empty())
        device_->DrawTriangles(texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                               static_cast<int>(indices_.size()));
    submitted_ += indices_.size() / 3;
    vertices_.clear();
    indices_.clear();
}

}  // namespace pel
