#pragma once
// Triangle meshes for the 3D scenes: vertex positions and a triangle index list, in the
// entity's local space. Triangles wind so that cross(b - a, c - a) points out of the mesh.

#include <vector>

#include <glm/glm.hpp>

namespace pel {

struct Mesh {
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;  // three indices per triangle
    // Closed meshes hide the faces turned away from the camera; open ones show both sides.
    bool closed = false;

    // Centred on the origin.
    static Mesh Box(glm::vec3 size = glm::vec3(1.f));
    // Axis along y, centred on the origin, capped.
    static Mesh Cylinder(float radius = 0.5f, float height = 1.f, int segments = 24);
    static Mesh Sphere(float radius = 0.5f, int segments = 16);
    // In the xy plane, facing -z (toward a default camera).
    static Mesh Quad(glm::vec2 size = glm::vec2(1.f));

    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

}  // namespace pel
