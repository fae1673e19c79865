/*
 * Builds origin-centred shapes as plain triangle lists. Faces do not share vertices: each one
 * appends its own corners and indexes them from the vertex count before the append. Box and Quad
 * get their winding from the order of the corners, while Cylinder and Sphere leave it to
 * OrientOutward, which has to run after the last triangle is added.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>

namespace pel {

namespace {
constexpr float kPi = 3.14159265358979f;

// Splits the quad along the a-c diagonal. The corners must go round its edge, since both triangles
// inherit that winding. With 8 vertices already present the new indices are 8, 9, 10 and 8, 10,
// 11.
void AddQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    int base = static_cast<int>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c, d});
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Convex shapes around the origin: turn every triangle to face away from the centre.
void OrientOutward(Mesh& m) {
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        glm::vec3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]], c = m.vertices[m.triangles[t + 2]];
        // The sum a + b + c points from the origin toward the triangle's centre, so a negative dot
        // product means the normal faces inward. Swapping two indices reverses it. Only the sign
        // matters, so nothing is normalised.
        if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0.f) std::swap(m.triangles[t + 1], m.triangles[t + 2]);
    }
}
}  // namespace

Mesh Mesh::Box(glm::vec3 size) {
    Mesh m;
    m.closed = true;
    const glm::vec3 h = size * 0.5f;
    // Each face from its normal n and two edge directions u, v with cross(u, v) = n.
    struct Face {
        glm::vec3 n, u, v;
    };
    static const Face faces[6] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Face& f : faces) {
        // The product with h picks the half extent of the matching axis. For size {2, 4, 6} the +x
        // face has c = {1, 0, 0}, u = {0, 2, 0} and v = {0, 0, 3}.
        glm::vec3 c = f.n * h, u = f.u * h, v = f.v * h;
        AddQuad(m, c - u - v, c + u - v, c + u + v, c - u + v);
    }
    return m;
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
    Mesh m;
    m.closed = true;
    segments = std::max(3, segments);
    const float hy = height * 0.5f;
    auto rim = [&](int i, float y) {
        // The modulo brings the last rim point back to angle 0, so the seam closes on exactly the
        // same position as the first.
        float a = 2.f * kPi * static_cast<float>(i % segments) / static_cast<float>(segments);
        return glm::vec3(radius * std::cos(a), y, radius * std::sin(a));
    };
    // Each slice adds a side quad and one triangle per cap, 4 triangles in all, so 24 segments
    // give 96.
    for (int i = 0; i < segments; ++i) {
        AddQuad(m, rim(i, -hy), rim(i, hy), rim(i + 1, hy), rim(i + 1, -hy));
        int base = static_cast<int>(m.vertices.size());
        m.vertices.insert(m.vertices.end(), {glm::vec3(0, hy, 0), rim(i, hy), rim(i + 1, hy)});
        m.vertices.insert(m.vertices.end(), {glm::vec3(0, -hy, 0), rim(i, -hy), rim(i + 1, -hy)});
        for (int k = 0; k < 6; ++k) m.triangles.push_back(base + k);
    }
    OrientOutward(m);
    return m;
}

Mesh Mesh::Sphere(float radius, int segments) {
    Mesh m;
    m.closed = true;
    segments = std::max(4, segments);
    // Rings run from pole to pole. 16 segments give 8 rings and 16 * (1 + 6 * 2 + 1) = 224
    // triangles, as a cap cell needs one triangle where a full quad would add one without area.
    const int rings = std::max(2, segments / 2);
    auto at = [&](int i, int j) {
        float lon = 2.f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float lat = kPi * static_cast<float>(j) / static_cast<float>(rings) - kPi * 0.5f;
        return glm::vec3(radius * std::cos(lat) * std::cos(lon), radius * std::sin(lat), radius * std::cos(lat) * std::sin(lon));
    };
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < segments; ++i) {
            glm::vec3 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            int base = static_cast<int>(m.vertices.size());
            if (j == 0) {  // the bottom cap: a and b meet at the pole
                m.vertices.insert(m.vertices.end(), {a, c, d});
                m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2});
            } else if (j == rings - 1) {  // the top: c and d meet
                m.vertices.insert(m.vertices.end(), {a, b, c});
                m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2});
            } else {
                AddQuad(m, a, b, c, d);
            }
        }
    OrientOutward(m);
    return m;
}

Mesh Mesh::Quad(glm::vec2 size) {
    Mesh m;
    glm::vec2 h = size * 0.5f;
    // Facing -z: cross(b - a, c - a) = -z.
    AddQuad(m, {-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0});
    return m;
}

}  // namespace pel
