#pragma once
// Gathers triangles that share a texture into one device call. The buffers are kept from
// frame to frame, so a steady frame allocates nothing.

#include <vector>

#include "platform/render/render_device.h"

namespace pel {

class DrawBatch {
public:
    void Begin(RenderDevice& device) { device_ = &device; }
    // Corners in order around the quad (pixels, bottom-left origin) with their texture
    // coordinates.
    void Quad(TextureHandle texture, const glm::vec2 corners[4], const glm::vec2 uvs[4], glm::vec4 color);
    void Triangle(TextureHandle texture, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color);
    void Flush();
    // Triangles handed to the device since Begin (for tests and benchmarks).
    size_t TrianglesSubmitted() const { return submitted_; }
    void ResetCount() { submitted_ = 0; }

private:
    void Switch(TextureHandle texture);
    RenderDevice* device_ = nullptr;
    TextureHandle texture_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    size_t submitted_ = 0;
};

}  // namespace pel
