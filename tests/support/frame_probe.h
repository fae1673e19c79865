#pragma once
// Reading a drawn frame back in tests: pixels by screen position (bottom-left origin) and
// where an entity's local point lands on screen through the main camera.

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace pel {
class Entity;
class RenderDevice;
}  // namespace pel

namespace pel::test {

struct Frame {
    std::vector<uint8_t> rgba;  // rows from the top
    int width = 0, height = 0;

    bool Read(RenderDevice& device);
    // RGBA at a screen point in pixels from the bottom-left.
    glm::ivec4 At(glm::vec2 screen) const;
    int DistinctColors() const;
    // Pixels within `radius` of `centre` for which `test` holds.
    template <class F>
    int Count(glm::vec2 centre, float radius, F test) const {
        int n = 0;
        for (int y = int(centre.y - radius); y <= int(centre.y + radius); ++y)
            for (int x = int(centre.x - radius); x <= int(centre.x + radius); ++x)
                if (x >= 0 && y >= 0 && x < width && y < height && glm::length(glm::vec2(x, y) - centre) <= radius &&
                    test(At({x + 0.5f, y + 0.5f})))
                    ++n;
        return n;
    }
};

// Screen position of a point given in the entity's local space.
glm::vec2 OnScreen(const Entity& entity, glm::vec3 local = glm::vec3(0.f));
// Every channel within `tolerance` of the colour (alpha ignored).
bool Near(glm::ivec4 pixel, uint32_t rgb, int tolerance);
std::string Describe(glm::ivec4 pixel);

}  // namespace pel::test
