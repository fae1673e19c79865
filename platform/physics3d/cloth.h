#pragma once
// Cloth: a net of nodes joined by springs, simulated in world space.
//
// Two layouts, both in the entity's local space (scaled, rotated and placed with it):
//   Patch: `columns` x `rows` nodes over a `width` x `height` rectangle in the local x-y plane,
//          centred on the origin; row 0 is the top edge (local y = +height / 2).
//   Ring:  `rows` circles of `columns` nodes each, hanging down from the origin over `height`,
//          their radius going from `topRadius` to `bottomRadius`: a tube or cone net such as
//          the one under a basketball ring.
// The cloth is laid out at its entity's pose at the first physics step after it comes to life
// (or after Rebuild()). Pinned nodes stay where the layout puts them relative to the entity,
// so they follow the entity when it moves; the other nodes hang and swing.
//
// The cloth touches nothing but the spheres named in `sphereColliders` (a pair with the same
// sphere twice is that sphere; two different spheres make the tapered capsule between them).
// After every step each node inside one of them goes back to its surface and takes up the
// sphere's motion, so a net never ends a step inside a ball. The cloth never pushes back: the
// spheres move as their bodies or game code move them.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/physics3d/physics3d_link.h"

namespace pel {

class SphereCollider3D;

struct ClothSpherePair {
    Ref<SphereCollider3D> first;
    Ref<SphereCollider3D> second;
};

// Two node indices joined by a spring; the links are the lines a renderer draws.
struct ClothLink {
    int a = 0;
    int b = 0;
    bool around = false;  // a spring around a ring (ringStiffness)
};

class Cloth : public Component {
public:
    enum class Layout { Patch, Ring };
    enum class Pins { None, TopRow, Corners, TopCorners };

    Layout layout = Layout::Patch;
    int columns = 8;              // nodes across (around, for a ring); at least 2 (3 for a ring)
    int rows = 8;                 // nodes down; at least 2
    float width = 1.f;            // patch width
    float height = 1.f;           // patch height, or the length of a ring net
    float topRadius = 0.5f;       // ring only
    float bottomRadius = 0.3f;    // ring only
    Pins pins = Pins::TopRow;     // Corners and TopCorners mean the top row on a ring
    std::vector<int> pinnedNodes; // further pinned nodes, by index
    bool diagonalLinks = true;    // shear springs across each cell (a diamond net)
    float mass = 0.2f;            // of the whole cloth, read when it is laid out
    float stiffness = 0.8f;       // spring stiffness in [0, 1]
    float ringStiffness = 0.3f;   // ring only: the springs around each circle, softer so that
                                  // the net widens around a ball
    float damping = 0.05f;        // share of node velocity lost per step, [0, 1]
    float friction = 0.3f;        // against the spheres, [0, 1]
    int iterations = 4;           // position solver passes per step
    float collisionMargin = 0.02f;
    std::vector<ClothSpherePair> sphereColliders;

    // Nodes, by index row * Columns() + column.
    int Columns() const;
    int Rows() const;
    int NodeCount() const { return Columns() * Rows(); }
    int NodeIndex(int column, int row) const { return row * Columns() + column; }
    // World-space positions: simulated ones once the cloth runs, else the layout at the
    // entity's current pose.
    glm::vec3 NodePosition(int index) const;
    glm::vec3 NodePosition(int column, int row) const { return NodePosition(NodeIndex(column, row)); }
    const std::vector<glm::vec3>& NodePositions() const;
    const std::vector<ClothLink>& Links() const;
    // The links as flat index pairs (a0, b0, a1, b1, ...), the form a LineRenderer draws:
    //     lines.points = cloth.NodePositions();   // every frame
    //     lines.SetSegments(cloth.LinkPairs());   // once
    std::vector<int> LinkPairs() const;
    bool IsPinned(int index) const;
    // True while the cloth is in the simulation.
    bool Simulated() const { return simulated_; }
    // Lays the cloth out again from the entity's pose at the next physics step. A change of the
    // layout fields (layout, columns, rows, sizes, pins, links) does so by itself; a change of
    // mass needs this call.
    void Rebuild() { rebuildRequested_ = true; }

    // The node layout in the entity's local space.
    const std::vector<glm::vec3>& RestPositions() const;

    void OnCreate() override;
    void OnDestroy() override;
    void DumpFields(FieldSink& out) const override;

private:
    friend class Physics3DWorld;
    struct LayoutKey {
        Layout layout = Layout::Patch;
        int columns = 0, rows = 0;
        float width = 0.f, height = 0.f, topRadius = 0.f, bottomRadius = 0.f;
        Pins pins = Pins::None;
        std::vector<int> pinnedNodes;
        bool diagonalLinks = false;
        bool operator==(const LayoutKey&) const = default;
    };
    LayoutKey CurrentKey() const;
    void EnsureLayout() const;

    detail::PhysicsLink3D link_;
    mutable LayoutKey key_;
    mutable bool layoutValid_ = false;
    mutable uint32_t layoutVersion_ = 0;   // counts re-layouts
    mutable std::vector<glm::vec3> rest_;
    mutable std::vector<ClothLink> links_;
    mutable std::vector<uint8_t> pinned_;
    mutable std::vector<glm::vec3> nodes_;  // world positions
    bool simulated_ = false;
    bool rebuildRequested_ = false;
};

}  // namespace pel
