/*
 * Reads a drawn frame into memory and answers questions about its pixels in screen coordinates. A
 * test can project an entity's point with OnScreen, look it up with At on a frame filled by Read,
 * and compare the colour with Near. Describe turns a pixel into text.
 */
#include "tests/support/frame_probe.h"

#include <cstdlib>
#include <set>

#include <fmt/format.h>

#include "platform/core/entity.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"

namespace pel::test {

bool Frame::Read(RenderDevice& device) { return device.ReadPixels(rgba, width, height); }

glm::ivec4 Frame::At(glm::vec2 s) const {
    // Rows are stored from the top while screen y runs from the bottom: with height 960, y 0 reads
    // row 959.
    int x = static_cast<int>(s.x), y = height - 1 - static_cast<int>(s.y);
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::ivec4(-1);
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

int Frame::DistinctColors() const {
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        colours.insert(uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
    return static_cast<int>(colours.size());
}

glm::vec2 OnScreen(const Entity& entity, glm::vec3 local) {
    glm::vec3 world = entity.Transform().TransformPoint(local);
    Camera* cam = Camera::Main(entity.GetEngine());
    // Without a main camera the point lies off screen, and At answers it with -1 in each channel.
    if (!cam) return glm::vec2(-1.f);
    return glm::vec2(cam->WorldToScreenPoint(world));
}

bool Near(glm::ivec4 p, uint32_t rgb, int tol) {
    return std::abs(p.r - int((rgb >> 16) & 0xFF)) <= tol && std::abs(p.g - int((rgb >> 8) & 0xFF)) <= tol &&
           std::abs(p.b - int(rgb & 0xFF)) <= tol;
}

std::string Describe(glm::ivec4 p) { return fmt::format("rgba({}, {}, {}, {})", p.r, p.g, p.b, p.a); }

}  // namespace pel::test
